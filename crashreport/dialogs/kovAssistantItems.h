/*
 * Models the controls of a form as a small class family over TNVItem, which holds the state they
 * share: name, enabling, rectangle, output settings and window handle. A form drives them through
 * virtual calls: ApplyProperty takes over the description, PlaceItem stacks the item, MakeWindow
 * creates a control if WindowClass names one, and PaintOnForm or DrawOwnerItem draws the rest.
 * AllowsContinue lets an item hold back the continue button. Index and neighbour links are set
 * from outside, and main buttons take their own route through SizeMainButton, SetPlace and
 * MakeMainWindow.
 */
#pragma once
// The items of an assistant form: buttons, labels, edit fields, check boxes and
// pictures. Each sizes itself on the form, makes its control and paints what
// the form draws for it.
#include <array>
#include <functional>
#include <memory>

#include "crashreport/delivery/kovNVBitmap.h"
#include "platform/gdi/Gdi.h"
#include "platform/vcl/menus/Menus.h"
#include "platform/win/Window.h"

class TNVForm;
class TNVItem;
using INVItem = std::shared_ptr<TNVItem>;

// In a description, a value containing "ownsection" in any case selects otOwnSection; other values
// give otHeader.
enum TOutputType { otHeader, otOwnSection };
// Content items are measured in Tahoma11, owner-drawn main buttons in Arial15.
enum class TNVFont { Tahoma11, Arial15, Arial15Bold };

// Text measurement, injected so that layout figures do not depend on fonts.
struct TNVMetrics {
  // Both functions may be left empty: the items test them before the call and use fixed sizes
  // instead.
  std::function<SIZE(const String& text, TNVFont font)> text;       // {0, 0} when it fails
  std::function<int(const String& text, int width)> wrappedHeight;  // word-wrapped in Tahoma 11
  int menuCheckWidth = 13;                                          // SM_CXMENUCHECK
  int menuCheckHeight = 13;                                         // SM_CYMENUCHECK
  // Pictures are limited to a third of this height.
  int screenHeight = 768;
};

// Items are held by shared pointers, but the parent and neighbour links are raw and own nothing.
// The form must therefore outlive its items' use of it, and links to an item that goes away have
// to be cleared.
class TNVItem : public std::enable_shared_from_this<TNVItem> {
 public:
  TNVItem(TNVForm* parent, const String& name, bool tabStop) : FParent(parent), FName(name), FTabStop(tabStop) {}
  virtual ~TNVItem() = default;

  const String& Name() const { return FName; }
  HWND Handle() const { return FHandle; }
  bool TabStop() const { return FTabStop; }
  int32_t Spacing() const { return FSpacing; }
  bool Enabled() const { return FEnabled; }
  bool EnabledNow() const { return FEnabled && !FForceDisabled; }  // as its control shows
  void SetEnabled(bool value);
  // Lays a temporary block over Enabled without changing it; EnabledNow combines the two.
  void ForceDisable(bool value);
  void TakeFocus();
  TNVForm* Form() const { return FParent; }
  const RECT& Rect() const { return FRect; }
  TOutputType OutputType() const { return FOutputType; }
  const String& OutputName() const { return FOutputName; }
  void SetOutputName(const String& value) { FOutputName = value; }
  virtual void SetOutputType(TOutputType value) { FOutputType = value; }

  virtual void ApplyProperty(const String& name, const String& value);
  // Sizes the item at x, y; y comes back as its bottom.
  virtual void PlaceItem(int x, int& y, const TNVMetrics& metrics) = 0;
  virtual void MakeWindow(HWND form, HFONT font);
  virtual void PaintOnForm(HDC) {}
  virtual void DrawOwnerItem(HDC, UINT, const RECT&) {}
  // Not const, because the edit's version reads its control and stores the text on the way.
  virtual bool AllowsContinue() { return true; }
  // Drops the handle without destroying the window, for use when the window goes away by other
  // means.
  void ForgetWindow() { FHandle = nullptr; }

  // The item's place among its form's items, and its neighbours in the circular tab order.
  int32_t Index() const { return FIndex; }
  void SetIndex(int32_t value) { FIndex = value; }
  TNVItem* Next(bool forward) const { return FNext[forward ? 1 : 0]; }
  void SetNext(bool forward, TNVItem* item) { FNext[forward ? 1 : 0] = item; }
  // Clears this item's own two links; the neighbours still point here until they are relinked.
  void Unlink() { FNext = {}; }

 protected:
  // Null means that the item has no control of its own.
  virtual const char16_t* WindowClass() const { return nullptr; }
  virtual DWORD WindowStyle() const { return 0; }
  virtual String WindowText() const { return {}; }
  virtual RECT WindowRect() const { return FRect; }
  void UpdateWindowEnabled();
  int ContentWidth() const;

  TNVForm* FParent;
  String FName;
  HWND FHandle = nullptr;
  bool FTabStop;
  bool FEnabled = true;
  bool FForceDisabled = false;
  int32_t FSpacing = 0;
  // All zero until PlaceItem or SizeMainButton has run; TNVImage::SetBitmap relies on this to tell
  // whether it was placed.
  RECT FRect{0, 0, 0, 0};
  TOutputType FOutputType = otHeader;
  String FOutputName;
  std::array<TNVItem*, 2> FNext{};  // [0] previous, [1] next
  // Also fixes the control identifier and, for a button, whether it is a main one and which
  // colours it gets.
  int32_t FIndex = 0;
};

// One class serves two roles, told apart by the index: main buttons at 0 to 2 and content buttons
// from 3 on.
class TNVButton : public TNVItem {
 public:
  TNVButton(TNVForm* parent, const String& name, const String& caption = {})
      : TNVItem(parent, name, true), FCaption(caption) {}
  String Caption() const { return FCaption.empty() ? FName : FCaption; }
  void SetCaption(const String& value);
  int32_t MinWidth() const { return FMinWidth; }
  bool NoOwnerDraw() const { return FNoOwnerDraw; }
  bool Invisible() const { return FInvisible; }
  void ApplyProperty(const String& name, const String& value) override;
  void PlaceItem(int x, int& y, const TNVMetrics& metrics) override;
  void DrawOwnerItem(HDC dc, UINT state, const RECT& rect) override;
  // Main buttons: sized by SizeMainButton, placed by the form.
  void SizeMainButton(const TNVMetrics& metrics);
  // Moves the button and keeps its size, since the new rectangle is worked out in full from the
  // old one before it is assigned.
  void SetPlace(int x, int y) { FRect = {x, y, x + FRect.right - FRect.left, y + FRect.bottom - FRect.top}; }
  void MakeMainWindow(HWND form, HFONT font);

 protected:
  const char16_t* WindowClass() const override { return u"Button"; }
  DWORD WindowStyle() const override;
  String WindowText() const override { return Caption(); }

 private:
  int32_t FMinWidth = 0;
  String FCaption;
  bool FNoOwnerDraw = false;
  bool FInvisible = false;
};

class TNVLabel : public TNVItem {
 public:
  TNVLabel(TNVForm* parent, const String& name) : TNVItem(parent, name, false) {}
  String Caption() const { return FCaption.empty() ? FName : FCaption; }
  void SetCaption(const String& value);
  // Ends with ":" or "?" and fits on one line.
  bool IsCaptionLabel(const TNVMetrics& metrics) const;
  void ApplyProperty(const String& name, const String& value) override;
  void PlaceItem(int x, int& y, const TNVMetrics& metrics) override;

 protected:
  const char16_t* WindowClass() const override { return u"Static"; }
  String WindowText() const override { return Caption(); }

 private:
  String FCaption;
};

// The text lives in the control while there is one and in FText otherwise. Being empty, optional
// or invalid decides whether the form may continue, so the setters for these report to the form.
class TNVEdit : public TNVItem {
 public:
  TNVEdit(TNVForm* parent, const String& name) : TNVItem(parent, name, true) {}
  int32_t Lines() const { return FLines; }
  bool Optional() const { return FOptional; }
  void SetOptional(bool value);
  String Text();
  void SetText(const String& value);
  bool Colored() const { return !FNColored; }
  void SetColored(bool value);
  bool Valid() const { return !FNValid; }
  void SetValid(bool value);
  void SetOutputType(TOutputType value) override;
  void StoreText();  // the control's text kept, the control forgotten
  COLORREF TextColor() const;
  void ApplyProperty(const String& name, const String& value) override;
  void PlaceItem(int x, int& y, const TNVMetrics& metrics) override;
  void PaintOnForm(HDC dc) override;
  bool AllowsContinue() override;

 protected:
  const char16_t* WindowClass() const override { return u"Edit"; }
  DWORD WindowStyle() const override;
  String WindowText() const override { return FText; }
  RECT WindowRect() const override;

 private:
  int32_t FLines = 1;
  bool FOptional = false;
  String FText;
  // Both flags are stored negated, so a new edit starts out coloured and valid.
  bool FNColored = false;
  bool FNValid = false;
};

class TNVCheckBox : public TNVItem {
 public:
  TNVCheckBox(TNVForm* parent, const String& name) : TNVItem(parent, name, true) {}
  String Caption() const { return FCaption.empty() ? FName : FCaption; }
  void SetCaption(const String& value);
  bool Checked() const { return FChecked; }
  void SetChecked(bool value);
  void ApplyProperty(const String& name, const String& value) override;
  void PlaceItem(int x, int& y, const TNVMetrics& metrics) override;
  void DrawOwnerItem(HDC dc, UINT state, const RECT& rect) override;

 protected:
  const char16_t* WindowClass() const override { return u"Button"; }
  DWORD WindowStyle() const override;
  String WindowText() const override { return Caption(); }

 private:
  String FCaption;
  bool FChecked = false;
};

// Has no control, so the form calls PaintOnForm for it. The bitmap may be replaced by a zoomed
// copy when the item is placed, and the full-size picture is then no longer held here.
class TNVImage : public TNVItem {
 public:
  TNVImage(TNVForm* parent, const String& name) : TNVItem(parent, name, false) {}
  const String& ImageFile() const { return FFile; }
  const INVBitmap& Bitmap() const { return FBitmap; }
  void SetBitmap(const INVBitmap& bitmap);
  bool Clickable() const { return FClickable; }
  bool Border() const { return FBorder; }
  // Includes the frame, so the room for the picture is Width() - Frame().
  int Width() const { return FRect.right - FRect.left; }
  int Height() const { return FRect.bottom - FRect.top; }
  void ApplyProperty(const String& name, const String& value) override;
  void PlaceItem(int x, int& y, const TNVMetrics& metrics) override;
  void PaintOnForm(HDC dc) override;

 private:
  // Counts both sides: 3 pixels each for clickable and 1 each for the border, 8 with both.
  // PaintOnForm insets by the same amounts, and the two must be changed together.
  int Frame() const { return (FClickable ? 6 : 0) + (FBorder ? 2 : 0); }
  String FFile;
  INVBitmap FBitmap;
  bool FClickable = false;
  bool FBorder = false;
  // Zero takes the size from the picture, or 32 when there is none.
  int FWidthProp = 0;
  int FHeightProp = 0;
};

// "yes", "true" (any case) or "1".
bool NVBoolValue(const String& value);
// Text that is not a number gives 0, which several properties treat as not set.
int32_t NVIntValue(const String& value);
