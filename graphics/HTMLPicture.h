#pragma once
// THTMLPicture: the picture of rich-text captions (raw image bytes with the
// frame bookkeeping of animated GIF files), the per-control URL cache and the
// download thread, which does nothing.
#include "graphics/RawBytesPicture.h"
#include "platform/classes/Lists.h"
#include "platform/win/Threads.h"

class THTMLPicture : public TRawBytesPicture {
  KES_CLASS(THTMLPicture, TRawBytesPicture)

 public:
  using TDownLoadProgressEvent = std::function<void(TPersistent* sender, uint32_t dwSize, uint32_t dwTotSize)>;
  using TDownLoadCancelEvent = std::function<void(TPersistent* sender, bool& cancel)>;
  using TDownLoadErrorEvent = std::function<void(TPersistent* sender, const String& err)>;

  THTMLPicture();
  ~THTMLPicture() override;

  void Assign(const TPersistent& source) override;
  void Assign(const TPersistent* source);  // nullptr clears the bytes

  int MaxWidth() const { return FWidth; }
  int MaxHeight() const { return FHeight; }

  // Failures leave the picture empty.
  void LoadFromFile(const String& fileName) override;
  using TRawBytesPicture::LoadFromStream;
  void LoadFromStream(TStream& stream) override;
  // "RES://name" and "FILE://path" load at once; other addresses are only
  // remembered, and with Asynch start the download thread once.
  void LoadFromURL(const String& url) override;

  void Draw(TCanvas* canvas, const TRect& rect) override;

  bool IsGIF() const;
  // The number of frames of a GIF (counted once per load), -1 for other bytes.
  int FrameCount();
  // The delay of frame i in hundredths of a second, -1 when there is none.
  int GetFrameTime(int i) const;
  int Frame() const { return FFrame; }
  void SetFrame(int value);
  void FrameNext();
  void FramePrev();
  // One animation tick; true when the frame advanced.
  bool Step();
  uint16_t FrameXPos() const { return FFrameXPos; }
  uint16_t FrameYPos() const { return FFrameYPos; }
  uint16_t FrameXSize() const { return FFrameXSize; }
  uint16_t FrameYSize() const { return FFrameYSize; }

  const String& URL() const { return FURL; }
  bool Stretch() const { return FStretched; }
  void SetStretch(bool value) { FStretched = value; }
  const String& ID() const { return FID; }
  void SetID(const String& value) { FID = value; }
  bool IsDB() const { return FIsDB; }
  void SetIsDB(bool value) { FIsDB = value; }
  bool Asynch() const { return FAsynch; }
  void SetAsynch(bool value) { FAsynch = value; }
  bool Busy() const { return FThreadBusy; }
  int32_t LogPixX() const { return FLogPixX; }
  int32_t LogPixY() const { return FLogPixY; }

  TNotifyEvent OnFrameChange;
  TDownLoadProgressEvent OnDownLoadProgress;
  TDownLoadCancelEvent OnDownLoadCancel;
  TNotifyEvent OnDownLoadComplete;
  TDownLoadErrorEvent OnDownLoadError;

 protected:
  void ReadData(TStream& stream) override;

 private:
  void TakeBytes(TStream& source);
  void PrepareImage();
  void ReadFramePlacement();
  // Byte positions of the frame markers, in frame order.
  std::vector<size_t> FrameMarkers() const;
  void AssignFromPicture(const THTMLPicture& source);

  bool FStretched = false;
  int32_t FLogPixX = 96;
  int32_t FLogPixY = 96;
  String FURL;
  String FID;
  bool FIsDB = false;
  bool FAsynch = true;
  bool FThreadBusy = false;
  int32_t FFrame = 1;
  int32_t FFrameCount = -1;
  uint16_t FFrameXPos = 0;
  uint16_t FFrameYPos = 0;
  uint16_t FFrameXSize = 0;
  uint16_t FFrameYSize = 0;
  int32_t FNextCount = -1;
  int32_t FTimerCount = -1;
};

// The pictures a control's captions name by URL; it owns them.
class THTMLPictureCache : public TList {
 public:
  THTMLPictureCache() = default;
  ~THTMLPictureCache() override;

  THTMLPicture* AddPicture();
  // The first picture whose ID equals ID exactly; nullptr when none.
  THTMLPicture* FindPicture(const String& id) const;
  THTMLPicture* GetPicture(int index) const;
  void SetPicture(int index, THTMLPicture* value);
  void ClearPictures();
  // Steps every picture; true when any of them advanced.
  bool Animate();
};

// Started for an asynchronous URL; it fetches nothing and frees itself.
class TDownLoadThread : public TThread {
 public:
  explicit TDownLoadThread(THTMLPicture* aHTMLPicture);
  // Starts a thread that frees itself when it ends.
  static void Launch(THTMLPicture* aHTMLPicture);
  THTMLPicture* HTMLPicture() const { return FHTMLPicture; }

 protected:
  void Execute() override {}

 private:
  THTMLPicture* FHTMLPicture;
};
