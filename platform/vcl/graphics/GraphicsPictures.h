#pragma once
// Pictures: TGraphic and its kinds (TBitmap, TIcon, TPngImage, TJPEGImage)
// and TPicture, which holds one of them and streams it in a window's data.
#include <functional>
#include <memory>

#include "platform/classes/Resources.h"
#include "platform/classes/TypInfo.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/graphics/GraphicsCanvas.h"

KES_DECLARE_EXCEPTION(EInvalidGraphic, Exception)
KES_DECLARE_EXCEPTION(EInvalidGraphicOperation, Exception)

class TGraphic : public TPersistent {
  KES_CLASS(TGraphic, TPersistent)

 public:
  TGraphic() = default;
  TGraphic(const TGraphic&) = delete;
  TGraphic& operator=(const TGraphic&) = delete;

  virtual bool Empty() const = 0;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual void SetSize(int width, int height);  // refused by kinds of a fixed size
  bool Transparent() const { return FTransparent; }
  virtual void SetTransparent(bool value);
  bool Modified() const { return FModified; }
  void SetModified(bool value) { FModified = value; }

  // Reads one picture from the stream's position; EInvalidGraphic when it is not one.
  virtual void LoadFromStream(TStream& stream) = 0;
  virtual void SaveToStream(TStream& stream) const = 0;
  void LoadFromFile(const String& fileName);
  void SaveToFile(const String& fileName) const;

  TNotifyEvent OnChange;

 protected:
  friend class TCanvas;
  friend class TPicture;
  virtual void Draw(TCanvas* canvas, const TRect& rect) = 0;
  // The form of the picture inside a window's data.
  virtual void ReadData(TStream& stream) { LoadFromStream(stream); }
  virtual void WriteData(TStream& stream) const { SaveToStream(stream); }
  void DefineProperties(TFiler& filer) override;
  void Changed();
  // Runs steps that each change the picture and tells OnChange once, as the last thing done:
  // its handler may free the picture.
  void ChangeOnce(const std::function<void()>& steps);

 private:
  bool FTransparent = false;
  bool FModified = false;
  bool FHoldingChanges = false;
  bool FChangeHeld = false;
};

enum TPixelFormat : uint8_t { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };
enum TTransparentMode : uint8_t { tmAuto, tmFixed };
enum TAlphaFormat : uint8_t { afIgnored, afDefined, afPremultiplied };

class TBitmapCanvas;

// Pixels live in a 32-bit section; PixelFormat says how the bitmap is saved
// and what its pixels mean (pf32bit keeps an alpha channel).
class TBitmap : public TGraphic {
  KES_CLASS(TBitmap, TGraphic)

 public:
  TBitmap();
  TBitmap(int width, int height);
  ~TBitmap() override;
  void Assign(const TPersistent& source) override;

  bool Empty() const override { return FHandle == nullptr; }
  int Width() const override { return FWidth; }
  int Height() const override { return FHeight; }
  void SetWidth(int value) { SetSize(value, FHeight); }
  void SetHeight(int value) { SetSize(FWidth, value); }
  // Keeps the pixels the old and new sizes share; new pixels are white (transparent in pf32bit).
  void SetSize(int width, int height) override;
  TCanvas* Canvas();
  HBITMAP Handle() const { return FHandle; }
  // Takes a bitmap handle; the bitmap owns it from now on.
  void SetHandle(HBITMAP value);
  HBITMAP ReleaseHandle();

  TPixelFormat PixelFormat() const { return FPixelFormat; }
  void SetPixelFormat(TPixelFormat value);
  TAlphaFormat AlphaFormat() const { return FAlphaFormat; }
  void SetAlphaFormat(TAlphaFormat value);
  // 32-bit rows, top row 0; EInvalidGraphicOperation outside 0 .. Height - 1.
  void* ScanLine(int row);
  TTransparentMode TransparentMode() const { return FTransparentMode; }
  void SetTransparentMode(TTransparentMode value);
  // With tmAuto, the colour of the bottom-left pixel.
  TColor TransparentColor() const;
  void SetTransparentColor(TColor value);

  void LoadFromStream(TStream& stream) override;
  void SaveToStream(TStream& stream) const override;
  // A BITMAP resource of the module (nullptr: this program); EResNotFound when it has none.
  void LoadFromResourceName(HINSTANCE instance, const String& name);
  void LoadFromResourceID(HINSTANCE instance, int id);

 protected:
  void Draw(TCanvas* canvas, const TRect& rect) override;
  void ReadData(TStream& stream) override;
  void WriteData(TStream& stream) const override;

 private:
  void ReleaseCanvasContext();
  void Replace(HBITMAP handle);

  HBITMAP FHandle = nullptr;
  int FWidth = 0;
  int FHeight = 0;
  TPixelFormat FPixelFormat = pfDevice;
  TAlphaFormat FAlphaFormat = afIgnored;
  TTransparentMode FTransparentMode = tmAuto;
  TColor FTransparentColor = clDefault;
  std::unique_ptr<TBitmapCanvas> FCanvas;
};

class TIcon : public TGraphic {
  KES_CLASS(TIcon, TGraphic)

 public:
  TIcon();
  ~TIcon() override;
  void Assign(const TPersistent& source) override;

  bool Empty() const override { return FHandle == nullptr; }
  int Width() const override;
  int Height() const override;
  HICON Handle() const { return FHandle; }
  // Takes an icon handle; the icon owns it from now on.
  void SetHandle(HICON value);

  void LoadFromStream(TStream& stream) override;
  void SaveToStream(TStream& stream) const override;

 protected:
  void Draw(TCanvas* canvas, const TRect& rect) override;

 private:
  HICON FHandle = nullptr;
};

// A decoded picture kept as 32-bit pixels with straight alpha, drawn blended.
class TImageGraphic : public TGraphic {
  KES_CLASS(TImageGraphic, TGraphic)

 public:
  ~TImageGraphic() override;
  void Assign(const TPersistent& source) override;
  bool Empty() const override { return FPixels == nullptr; }
  int Width() const override;
  int Height() const override;

 protected:
  TImageGraphic() = default;
  void Draw(TCanvas* canvas, const TRect& rect) override;
  // Decodes bytes of the given format ("PNG", "JPG"); EInvalidGraphic when they are not one.
  void Decode(TStream& stream, const char* format);
  void Encode(TStream& stream, const char* format, int quality) const;

 private:
  HBITMAP FPixels = nullptr;
};

class TPngImage : public TImageGraphic {
  KES_CLASS(TPngImage, TImageGraphic)

 public:
  TPngImage() = default;
  void LoadFromStream(TStream& stream) override { Decode(stream, "PNG"); }
  void SaveToStream(TStream& stream) const override { Encode(stream, "PNG", -1); }
};

class TJPEGImage : public TImageGraphic {
  KES_CLASS(TJPEGImage, TImageGraphic)

 public:
  TJPEGImage() = default;
  int CompressionQuality() const { return FCompressionQuality; }
  void SetCompressionQuality(int value) { FCompressionQuality = std::clamp(value, 1, 100); }
  void LoadFromStream(TStream& stream) override { Decode(stream, "JPG"); }
  void SaveToStream(TStream& stream) const override { Encode(stream, "JPG", FCompressionQuality); }

 private:
  int FCompressionQuality = 90;
};

class TPicture : public TPersistent {
  KES_CLASS(TPicture, TPersistent)

 public:
  TPicture() = default;
  ~TPicture() override;
  TPicture(const TPicture&) = delete;
  TPicture& operator=(const TPicture&) = delete;
  void Assign(const TPersistent& source) override;

  TGraphic* Graphic() const { return FGraphic.get(); }
  // Keeps a copy of value; nullptr empties the picture.
  void SetGraphic(TGraphic* value);
  // The picture's bitmap (icon); a picture of another kind is replaced by an empty one.
  TBitmap* Bitmap();
  TIcon* Icon();
  int Width() const { return FGraphic ? FGraphic->Width() : 0; }
  int Height() const { return FGraphic ? FGraphic->Height() : 0; }

  // The kind comes from the extension (.bmp, .ico, .png, .jpg, .jpeg).
  void LoadFromFile(const String& fileName);
  void SaveToFile(const String& fileName) const;
  // The kind comes from the first bytes.
  void LoadFromStream(TStream& stream);
  void SaveToStream(TStream& stream) const;

  TNotifyEvent OnChange;

 protected:
  void DefineProperties(TFiler& filer) override;

 private:
  template <class T>
  T* Kind();
  void Take(std::unique_ptr<TGraphic> graphic);
  void ReadData(TStream& stream);
  void WriteData(TStream& stream) const;

  std::unique_ptr<TGraphic> FGraphic;
};
