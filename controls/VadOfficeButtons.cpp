/*
 * Implements a check box that paints itself and raises its own clicks. Mouse, space key and
 * accelerator all go through Toggle(), which changes the state before the click handler runs, so
 * the handler reads the new value. Paint() lays down the parent's background, then the glyph, then
 * the caption, which CaptionPass() measures, hit-tests or draws with the same text engine. Since
 * handlers may free the control, a TGuard is taken before they run and tested before members are
 * touched again. FFocused, FDown and FHot link the input code to the painting.
 */
#include "controls/VadOfficeButtons.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "controls/VOBXPVS.h"
#include "controls/VadVersion.h"
#include "graphics/HTMLText.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Published.h"
#include "platform/classes/VersionInfo.h"
#include "platform/gdi/Gdi.h"
#include "platform/rtl/Guard.h"
#include "platform/rtl/StrUtils.h"
#include "platform/vcl/controls/ActnList.h"
#include "platform/vcl/controls/VirtualKeys.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/win/Environment.h"
#include "platform/win/MessageLoop.h"
#include "platform/rtl/Fire.h"

namespace {

// Width of the column kept for the glyph; the caption gets the rest. The 13 pixel bitmap glyph
// fits in it with room to spare.
constexpr int kGlyphStrip = 16;
constexpr int kGlyphSize = 13;
constexpr TColor kGlyphKey = 0xFF00FF;  // the transparent colour, found in the bottom-left pixel

// Lowers A to Z alone, so an accelerator outside ASCII matches in the exact case typed in the
// caption.
String ToLowerAscii(char16_t c) { return String(1, c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c); }

// The glyph pictures, drawn here in place of stored resources: a 13 x 13 box
// with cut corners in the key colour.
std::unique_ptr<TBitmap> MakeGlyph(TCheckBoxState state, bool down, bool hot) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetSize(kGlyphSize, kGlyphSize);
  TCanvas& c = *bitmap->Canvas();
  // The whole square starts in the key colour. The later fill and edges leave the four corner
  // pixels untouched, and the bottom-left one must stay that way, because tmAuto reads the
  // transparent colour there.
  c.Brush()->SetColor(kGlyphKey);
  c.FillRect(Rect(0, 0, kGlyphSize, kGlyphSize));
  c.Brush()->SetColor(down ? TColor(0xE0C8A0) : hot ? TColor(0xFFF0E0) : clWhite);
  c.FillRect(Rect(1, 1, kGlyphSize - 1, kGlyphSize - 1));
  c.Pen()->SetColor(hot || down ? TColor(0xC07830) : TColor(0x707070));
  // LineTo() leaves out its end point, so this edge covers x from 1 to 11 and spares both corners.
  // The other three edges work the same way.
  c.MoveTo(1, 0), c.LineTo(kGlyphSize - 1, 0);
  c.MoveTo(1, kGlyphSize - 1), c.LineTo(kGlyphSize - 1, kGlyphSize - 1);
  c.MoveTo(0, 1), c.LineTo(0, kGlyphSize - 1);
  c.MoveTo(kGlyphSize - 1, 1), c.LineTo(kGlyphSize - 1, kGlyphSize - 1);
  c.Pen()->SetColor(TColor(0x202020));
  if (state == cbChecked) {
    // Two strokes one pixel apart make the tick two pixels thick: the first runs from (3,6) by
    // (5,8) towards (10,3), the second lies one row lower.
    for (int i = 0; i < 2; ++i) {
      c.MoveTo(3, 6 + i), c.LineTo(5, 8 + i), c.LineTo(10, 3 + i);
    }
  } else if (state == cbGrayed) {
    c.Brush()->SetColor(TColor(0x909090));
    c.FillRect(Rect(3, 3, kGlyphSize - 3, kGlyphSize - 3));
  }
  bitmap->SetTransparentMode(tmAuto);
  bitmap->SetTransparent(true);
  return bitmap;
}

}  // namespace

// Keeps scanning after a hit, so the last marker wins: "&File &Open" gives "o", and "A&&B &Save"
// gives "s". The loop stops one short of the end, so a lone "&" in last place, or an empty
// caption, marks nothing.
char16_t CaptionAccelerator(const String& caption) {
  char16_t found = 0;
  for (size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != u'&') continue;
    if (caption[i + 1] == u'&') {
      ++i;  // a doubled "&" is a plain ampersand
      continue;
    }
    found = ToLowerAscii(caption[i + 1])[0];
  }
  return found;
}

// Each check state owns four numbers in the order normal, hot, pressed, disabled, starting at 1, 5
// and 9. Disabled outranks pressed, which outranks hot: checked and hot is 5 + 1 = 6, and grayed
// and disabled is 9 + 3 = 12 whatever the mouse does.
int ThemedCheckStateNumber(TCheckBoxState state, bool enabled, bool down, bool hot) {
  const int base = state == cbChecked ? 5 : state == cbGrayed ? 9 : 1;
  if (!enabled) return base + 3;
  if (down) return base + 2;
  return hot ? base + 1 : base;
}

// A pressed look outranks a hot one, and the normal look adds no letter: checked and pressed gives
// "VADOFCCD", unchecked at rest gives "VADOFCU".
String CheckGlyphName(TCheckBoxState state, bool down, bool hot) {
  const String byState = state == cbChecked ? u"C" : state == cbGrayed ? u"G" : u"U";
  const String look = down ? u"D" : hot ? u"H" : u"";
  return u"VADOFC" + byState + look;
}

TCustomVadOfficeCheckBox::TCustomVadOfficeCheckBox(TComponent* owner)
    : TCustomControl(owner), FImageCache(std::make_unique<THTMLPictureCache>()), FBkgBmp(std::make_unique<TBitmap>()) {
  SetBounds(Left(), Top(), 120, 20);
  // While the owner is being read from a stream, the caption comes from there; the class name is a
  // starting caption just for a box newly placed in the designer.
  const bool ownerReading =
      owner && (owner->ComponentState().Contains(csReading) || owner->ComponentState().Contains(csLoading));
  if (ComponentState().Contains(csDesigning) && !ownerReading) SetCaption(ClassName());
  // True for Windows 6.1 and everything later. DrawCaption() uses it to leave out the white offset
  // copy behind disabled text.
  FIsWin7 = CheckWin32Version(6, 1);
  // The box fires its clicks itself.
  FControlStyle.Exclude(csClickEvents);
  // Capture brings the mouse up to the box even when the button is released outside it, so FDown
  // and FGotClick get cleared.
  FControlStyle.Include(csCaptureMouse);
}

TCustomVadOfficeCheckBox::~TCustomVadOfficeCheckBox() = default;

String TCustomVadOfficeCheckBox::Version() const { return VersionString(GetVersionNr()); }

void TCustomVadOfficeCheckBox::SetImagesComponent(TComponent* value) {
  // A component of another type casts to null, which leaves the box without an image list. The box
  // does not take ownership.
  FImages = dynamic_cast<TCustomImageList*>(value);
  Invalidate();
}

void TCustomVadOfficeCheckBox::SetPictureContainerComponent(TComponent* value) {
  FContainer = dynamic_cast<TPictureContainer*>(value);
  Invalidate();
}

void TCustomVadOfficeCheckBox::Notification(TComponent* component, TOperation operation) {
  TCustomControl::Notification(component, operation);
  if (operation != opRemove) return;
  // Drops the pointer to a component that is going away, as the next caption pass would hand it to
  // the text engine. Both tests run on each removal.
  if (component == FImages) FImages = nullptr;
  if (component == FContainer) FContainer = nullptr;
}

void TCustomVadOfficeCheckBox::Loaded() {
  TCustomControl::Loaded();
  // The streamed cursor is known from here on. MouseMove() puts it back after the hand shown over
  // a link; a box created in code keeps the crDefault initial value.
  FOldCursor = Cursor();
}

void TCustomVadOfficeCheckBox::SetBounds(int left, int top, int width, int height) {
  TCustomControl::SetBounds(left, top, width, height);
  // The cached background shows the parent at the old position and size, so a move alone makes it
  // stale as well.
  FBkgCache = false;
  Invalidate();
}

// ---- state ----

void TCustomVadOfficeCheckBox::SetState(TCheckBoxState value) {
  if (FState == value) return;
  FState = value;
  // Before a window exists there is nothing to repaint. Afterwards a 20 pixel strip at the glyph's
  // side is enough, since the caption does not depend on the state.
  if (HandleAllocated() && Parent()) {
    const TRect client = ClientRect();
    RECT strip = FAlignment == lrLeftJustify ? Rect(client.Left, client.Top, 20, client.Bottom)
                                             : Rect(client.Right - 20, client.Top, client.Right, client.Bottom);
    InvalidateRect(Handle(), &strip, TRUE);
  }
}

void TCustomVadOfficeCheckBox::SetChecked(bool value) {
  // GetChecked() is true for cbChecked alone, so setting false on a grayed box returns here and
  // leaves it grayed. Use SetState() to clear it.
  if (value == GetChecked()) return;
  SetState(value ? cbChecked : cbUnchecked);
  Invalidate();
}

void TCustomVadOfficeCheckBox::Toggle() {
  // Stops the state change but not the event: callers raise the click after Toggle() whether or
  // not it did anything.
  if (FReadOnly) return;
  // With two states, a box that was grayed from code goes to checked, as grayed counts as not
  // checked. With three, the cycle runs unchecked, grayed, checked, unchecked.
  if (!FAllowGrayed) {
    SetChecked(!GetChecked());
    return;
  }
  switch (FState) {
    case cbUnchecked: SetState(cbGrayed); break;
    case cbGrayed: SetState(cbChecked); break;
    case cbChecked: SetState(cbUnchecked); break;
  }
}

void TCustomVadOfficeCheckBox::Dispatch(TMessage& message) {
  // WParam 0 clears, 1 checks and 2 grays. The first two also raise a click, even when the state
  // was already right; graying does not. The message then goes on to the base class.
  if (message.Msg == BM_SETCHECK && message.WParam < 3) {
    if (message.WParam == 2) {
      SetState(cbGrayed);
    } else {
      SetChecked(message.WParam == 1);
      const TGuard<TCustomVadOfficeCheckBox> self(this);
      TCustomControl::Click();
      if (!self) return;  // its OnClick freed it
    }
  }
  TCustomControl::Dispatch(message);
}

void TCustomVadOfficeCheckBox::ActionChange(TBasicAction* sender, bool checkDefaults) {
  TCustomControl::ActionChange(sender, checkDefaults);
  // Caption, checked and enabled are taken from any TCustomAction regardless of checkDefaults; a
  // sender of another kind changes nothing here.
  auto* action = dynamic_cast<TCustomAction*>(sender);
  if (!action) return;
  SetCaption(action->Caption());
  SetChecked(action->Checked());
  SetEnabled(action->Enabled());
}

// ---- mouse ----

bool TCustomVadOfficeCheckBox::GlyphOnRight() const {
  return FAlignment == lrRightJustify || UseRightToLeftAlignment();
}

void TCustomVadOfficeCheckBox::InvalidateGlyphStrip() {
  // InvalidateRect() with a null window would repaint every window on the desktop, so no handle
  // means no call.
  if (!HandleAllocated()) return;
  const TRect client = ClientRect();
  RECT strip = GlyphOnRight() ? Rect(client.Right - kGlyphStrip, client.Top, client.Right, client.Bottom)
                              : Rect(client.Left, client.Top, client.Left + kGlyphStrip, client.Bottom);
  InvalidateRect(Handle(), &strip, TRUE);
}

void TCustomVadOfficeCheckBox::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (button != mbLeft) {
    TCustomControl::MouseDown(button, shift, x, y);
    return;
  }
  // Marks that the press began on this box. MouseUp() toggles on this mark alone, so a release
  // that follows a press elsewhere does nothing.
  FGotClick = true;
  // The link's handler, the focused control's OnExit, the box's OnEnter and OnMouseDown may free
  // the box, its parent or the form.
  const TGuard<TCustomVadOfficeCheckBox> self(this);
  String anchor;
  // Links react in a box that already has the focus. The first press on an unfocused box takes the
  // focus and counts as an ordinary press, even over a link.
  if (FFocused) {
    anchor = AnchorAt(x, y);
    if (!anchor.empty())
      FollowHTMLLink(anchor, [this](const String& reference) { Fire(OnAnchorClick, this, reference); });
  } else if (CanFocus() && !ComponentState().Contains(csDesigning)) {
    SetFocus();
    if (self) FFocused = true;
  }
  if (!self) return;
  // A press on a link skips OnMouseDown and the pressed look. The anchor string is a local, so it
  // may be read after the handlers ran, but members may not until self is tested.
  if (anchor.empty()) {
    TCustomControl::MouseDown(button, shift, x, y);
    if (!self) return;
    FDown = true;
  }
  InvalidateGlyphStrip();
}

void TCustomVadOfficeCheckBox::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  FDown = false;
  const bool inside = x >= 0 && x <= Width() && y >= 0 && y <= Height();
  // OnClick and OnMouseUp may free the box, its parent or the form.
  const TGuard<TCustomVadOfficeCheckBox> self(this);
  if (inside && FFocused && FGotClick) {
    // Toggle first, then click, so that OnClick sees the new state. FFocused is part of the
    // condition because the press normally sets it; in the designer it stays false and nothing
    // toggles.
    Toggle();
    TCustomControl::Click();
    if (!self) return;
  }
  TCustomControl::MouseUp(button, shift, x, y);
  if (!self) return;
  // A handler can hide the box or start its destruction without freeing it yet, so the object
  // being alive is not enough to repaint it.
  if (HandleAllocated() && !ComponentState().Contains(csDestroying) && Visible()) InvalidateGlyphStrip();
  FGotClick = false;
}

void TCustomVadOfficeCheckBox::MouseMove(TShiftState shift, int x, int y) {
  const TGuard<TCustomVadOfficeCheckBox> self(this);  // the link handlers may free it
  // With the button held, leaving the box lifts the pressed state and coming back restores it.
  if (GetCaptureControl() == this) FDown = x >= 0 && x <= Width() && y >= 0 && y <= Height();
  const String anchor = FFocused ? AnchorAt(x, y) : String();
  if (!anchor.empty()) {
    // Raises the enter event once per link: on coming from plain text, where the cursor is still
    // the default, or on passing straight from one link to another. FAnchor and the cursor are set
    // before the event because its handler may free the box.
    if (Cursor() == crDefault || anchor != FAnchor) {
      FAnchor = anchor;
      SetCursor(crHandPoint);
      Fire(OnAnchorEnter, this, anchor);
    }
  } else if (Cursor() == crHandPoint) {
    SetCursor(FOldCursor);
    Fire(OnAnchorExit, this, String());
  }
  if (self) TCustomControl::MouseMove(shift, x, y);
}

void TCustomVadOfficeCheckBox::CMMouseEnter(TMessage& message) {
  FHot = true;
  Invalidate();
  TCustomControl::CMMouseEnter(message);
}

void TCustomVadOfficeCheckBox::CMMouseLeave(TMessage& message) {
  FHot = false;
  Invalidate();
  TCustomControl::CMMouseLeave(message);
}

// ---- keyboard and focus ----

void TCustomVadOfficeCheckBox::KeyDown(WORD& key, TShiftState shift) {
  if (key == VK_RETURN && FReturnIsTab) {
    key = VK_TAB;
    // Posts a fresh Tab key press so that the message loop sees it and can move the focus;
    // changing key alone affects just the handlers further down this call.
    PostMessage(Handle(), WM_KEYDOWN, VK_TAB, 0);
  }
  if (key == VK_SPACE) FDown = true;
  TCustomControl::KeyDown(key, shift);
}

void TCustomVadOfficeCheckBox::KeyUp(WORD& key, TShiftState shift) {
  if (key == VK_SPACE) {
    const TGuard<TCustomVadOfficeCheckBox> self(this);
    FDown = false;
    // The space key toggles on release, as the mouse button does, and in the same order: state
    // first, click second.
    Toggle();
    TCustomControl::Click();
    if (!self) return;  // its OnClick freed it, its parent or the form
  }
  TCustomControl::KeyUp(key, shift);
}

void TCustomVadOfficeCheckBox::CMDialogChar(TMessage& message) {
  const char16_t accelerator = CaptionAccelerator(Caption());
  const char16_t typed = ToLowerAscii(char16_t(message.WParam))[0];
  if (accelerator != 0 && typed == accelerator && CanFocus()) {
    // Set before the handler runs and read by the sender, it marks the character as used up, so
    // the search for a matching control ends here.
    message.Result = 1;
    const TGuard<TCustomVadOfficeCheckBox> self(this);
    Toggle();
    Fire(OnClick, this);
    if (self && TabStop() && !ComponentState().Contains(csDesigning)) SetFocus();  // OnClick may free it
    return;
  }
  TCustomControl::CMDialogChar(message);
}

void TCustomVadOfficeCheckBox::CMEnabledChanged(TMessage& message) {
  TCustomControl::CMEnabledChanged(message);
  Invalidate();
}

void TCustomVadOfficeCheckBox::CMEnter(TMessage& message) {
  const TGuard<TCustomVadOfficeCheckBox> self(this);
  TCustomControl::CMEnter(message);  // its OnEnter may free it
  if (!self) return;
  // Set after OnEnter has run. From now on AnchorAt() is consulted on mouse moves and presses, and
  // DrawCaption() may show the focus frame.
  FFocused = true;
  Invalidate();
}

void TCustomVadOfficeCheckBox::CMExit(TMessage& message) {
  const TGuard<TCustomVadOfficeCheckBox> self(this);
  TCustomControl::CMExit(message);  // its OnExit may free it
  if (!self) return;
  FFocused = false;
  Invalidate();
}

// ---- painting ----

void TCustomVadOfficeCheckBox::WMEraseBkgnd(TMessage& message) { message.Result = 1; }

// What the parent shows there: its erase and its paint, for parents (tab pages) that fill
// themselves in their paint and leave the erase empty.
void TCustomVadOfficeCheckBox::DrawParentBackground(TCanvas& canvas) {
  TWinControl* parent = Parent();
  if (!parent) return;
  HDC dc = canvas.Handle();
  // Saving and restoring the context undoes the shifted origin and whatever drawing settings the
  // parent leaves behind; glyph and caption are drawn on the same context next.
  const int saved = SaveDC(dc);
  // Moves the origin so that the parent paints in its own coordinates: for a box at (30,10), the
  // parent's point (30,10) lands on (0,0) of this canvas.
  OffsetWindowOrgEx(dc, Left(), Top(), nullptr);
  parent->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  parent->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
  RestoreDC(dc, saved);
}

void TCustomVadOfficeCheckBox::PaintBackground(TCanvas& canvas) {
  if (!FTransparentCaching) {
    DrawParentBackground(canvas);
    return;
  }
  // The first paint after a change of bounds fills the bitmap, and later ones just copy it without
  // asking the parent again.
  if (!FBkgCache) {
    FBkgBmp->SetSize(Width(), Height());
    DrawParentBackground(*FBkgBmp->Canvas());
    FBkgCache = true;
  }
  canvas.Draw(0, 0, FBkgBmp.get());
}

void TCustomVadOfficeCheckBox::Paint() {
  TCanvas& canvas = *Canvas();
  // Must come before any TextHeight() call, since glyph and caption are placed by the height of
  // this font. It also undoes the colours that DrawCaption() set on the canvas font for a disabled
  // box.
  canvas.SetFont(Font());
  PaintBackground(canvas);
  DrawGlyph();
  TRect r = ClientRect();
  if (GlyphOnRight()) {
    r.Left = 0;
    r.Right -= kGlyphStrip;
  } else {
    r.Left += kGlyphStrip;
  }
  // Without ellipsis the caption starts 4 pixels down and DrawCaption() aligns it. With ellipsis
  // the top follows the 16 pixel themed glyph box: a text height of 20 gives (20 - 16) / 2 + 4 =
  // 6, and a centred box 20 high gives 10 - 8 = 2.
  if (!FEllipsis) {
    r.Top += 4;
  } else if (FBtnVAlign == tlTop) {
    r.Top = (canvas.TextHeight(u"gh") - 16) / 2 + 4;
  } else {
    r.Top = FBtnVAlign == tlCenter ? ClientHeight() / 2 - 8 : ClientRect().Bottom - 16;
  }
  DrawCaption(r);
}

// The single gateway to the text engine, so measuring, hit-testing and drawing share the same
// caption, images and wrapping. The result tells whether (x,y) lies on a link and anchor receives
// its reference; w and h receive the text size. The other outputs the engine demands are dropped.
bool TCustomVadOfficeCheckBox::CaptionPass(TCanvas& canvas, const TRect& r, TColor linkColor, bool hitTest,
                                           bool measure, TBiDiMode biDi, int x, int y, String& anchor, int& w, int& h) {
  String plain, focusTitle;
  int links = 0, hitIndex = 0;
  TRect hitRect;
  return DrawHTMLText(&canvas, Caption(), r, FImages, x, y, -1, -1, FShadowOffset, hitTest, measure, false, false,
                      false, false, !FEllipsis, 1.0, linkColor, clNone, clNone, FShadowColor, anchor, plain, focusTitle,
                      w, h, links, hitIndex, hitRect, FImageCache.get(), FContainer, 0, biDi);
}

void TCustomVadOfficeCheckBox::DrawCaption(TRect r) {
  TCanvas& canvas = *Canvas();
  // Right-to-left captions without a closing tag go to plain DrawText(), right aligned; everything
  // else takes the rich path.
  const bool rich = !UseRightToLeftAlignment() || Caption().find(u"</") != String::npos;
  int w = 0, h = 0;
  String anchor;
  if (!rich) {
    canvas.Brush()->SetStyle(bsClear);
    if (!Enabled()) {
      // Disabled text looks engraved: a white copy one pixel right and down, then the real text
      // over it.
      RECT shifted = Rect(r.Left + 1, r.Top + 1, r.Right + 1, r.Bottom + 1);
      canvas.Font()->SetColor(clWhite);
      DrawText(canvas.Handle(), Caption().c_str(), int(Caption().size()), &shifted, DT_RIGHT);
      canvas.Font()->SetColor(FDisabledFontColor);
    }
    RECT area = r;
    DrawText(canvas.Handle(), Caption().c_str(), int(Caption().size()), &area, DT_RIGHT);
    return;
  }
  // Draws nothing; it fills w, which the right-to-left case needs to push the text against the
  // right edge: a right side of 104 and a width of 60 start it at 104 - 60 - 3 = 41.
  CaptionPass(canvas, r, FURLColor, true, false, bdLeftToRight, 0, 0, anchor, w, h);
  if (UseRightToLeftAlignment()) r.Left = r.Right - w - 3;
  if (FBtnVAlign != tlTop) {
    // Measures again because the rectangle may have become narrower. With top 4, bottom 40 and a
    // height of 16, centring gives 4 - 3 + 10 = 11 and bottom alignment 40 - 16 - 3 = 21.
    CaptionPass(canvas, r, FURLColor, false, true, BiDiMode(), 0, 0, anchor, w, h);
    r.Top = FBtnVAlign == tlCenter ? r.Top - 3 + (r.Bottom - r.Top - h) / 2 : r.Bottom - h - 3;
  }
  if (Enabled()) {
    CaptionPass(canvas, r, FURLColor, false, false, bdLeftToRight, 0, 0, anchor, w, h);
  } else {
    if (!FIsWin7) {
      const TRect shifted = Rect(r.Left + 1, r.Top + 1, r.Right + 1, r.Bottom + 1);
      canvas.Font()->SetColor(clWhite);
      CaptionPass(canvas, shifted, clWhite, false, false, bdLeftToRight, 0, 0, anchor, w, h);
    }
    canvas.Font()->SetColor(FDisabledFontColor);
    CaptionPass(canvas, r, clGray, false, false, bdLeftToRight, 0, 0, anchor, w, h);
  }
  // Uses the size from the last drawing pass, so the frame hugs the text and not the whole box.
  if (FFocused && TabStop() && FShowFocus) DrawFocusFrame(Rect(r.Left, r.Top, r.Left + w + 3, r.Top + h));
}

void TCustomVadOfficeCheckBox::DrawFocusFrame(const TRect& frame) {
  HDC dc = Canvas()->Handle();
  LOGBRUSH brush{BS_SOLID, ColorToRGB(Canvas()->Font()->Color()), 0};
  // PS_ALTERNATE sets every other pixel and works with cosmetic pens alone, whose width must be 1.
  HPEN pen = ExtCreatePen(PS_COSMETIC | PS_ALTERNATE, 1, &brush, 0, nullptr);
  HGDIOBJ old = SelectObject(dc, AsObject(pen));
  MoveToEx(dc, frame.Left, frame.Top, nullptr);
  LineTo(dc, frame.Right, frame.Top);
  LineTo(dc, frame.Right, frame.Bottom);
  LineTo(dc, frame.Left, frame.Bottom);
  LineTo(dc, frame.Left, frame.Top);
  // The pen has to leave the context before DeleteObject(), as GDI does not delete a selected
  // object properly.
  SelectObject(dc, old);
  DeleteObject(AsObject(pen));
}

String TCustomVadOfficeCheckBox::AnchorAt(int x, int y) {
  TRect r = ClientRect();
  r.Left += 17;
  r.Top += 4;
  String anchor;
  int w = 0, h = 0;
  // Hit-testing measures only; a canvas of our own gives it a context outside painting.
  TBitmap measure;
  // At least one pixel each way, so that a box without size still yields a bitmap to measure on.
  // The font below must be the one Paint() uses, or links would be found in the wrong places.
  measure.SetSize(std::max(1, Width()), std::max(1, Height()));
  measure.Canvas()->SetFont(Font());
  return CaptionPass(*measure.Canvas(), r, FURLColor, true, false, bdLeftToRight, x, y, anchor, w, h) ? anchor
                                                                                                      : String();
}

void TCustomVadOfficeCheckBox::DrawGlyph() {
  if (!DrawThemedGlyph()) DrawBitmapGlyph();
}

namespace {

// The common controls' major version as their file version gives it; all ones when unreadable.
DWORD CommonControlsFileMajor() {
  DWORD handle = 0;
  // The size is 0 when the file cannot be queried, which leaves the block empty and leads to the
  // all-ones result below.
  std::vector<uint8_t> block(GetFileVersionInfoSizeW(u"COMCTL32.DLL", &handle));
  const void* value = nullptr;
  UINT length = 0;
  if (block.empty() || !GetFileVersionInfoW(u"COMCTL32.DLL", handle, DWORD(block.size()), block.data()) ||
      !VerQueryValueW(block.data(), u"\\", &value, &length) || length < sizeof(VS_FIXEDFILEINFO))
    return 0xFFFFFFFF;
  VS_FIXEDFILEINFO fixed;
  // Copied out, so the structure is read with proper alignment from the byte block.
  std::memcpy(&fixed, value, sizeof fixed);
  return fixed.dwSignature == kFixedFileInfoSignature ? fixed.dwFileVersionMS >> 16 : 0xFFFFFFFF;
}

bool ThemedLookAvailable() {
  // The cheap tests come first and the file read last. Version 5.82 gives 5 and fails, 6.10 gives
  // 6 and passes; an unreadable version gives 0xFF after the mask and passes too.
  return CheckWin32Version(5, 1) && VisualStylesBound() && VisualStyles().IsThemeActive() &&
         (CommonControlsFileMajor() & 0xFF) > 5;
}

}  // namespace

// Returns false before anything is drawn, so DrawGlyph() can fall back to the bitmap on an
// untouched background.
bool TCustomVadOfficeCheckBox::DrawThemedGlyph() {
  if (!FThemed || !ThemedLookAvailable()) return false;
  HTHEME theme = VisualStyles().OpenThemeData(Handle(), u"button");
  if (!theme) return false;
  int top = 0;
  // The same sums as in Paint() for an ellipsis caption; change both together to keep glyph and
  // text on one line.
  if (FBtnVAlign == tlTop) top = (Canvas()->TextHeight(u"gh") - 16) / 2 + 4;
  else top = FBtnVAlign == tlCenter ? ClientHeight() / 2 - 8 : ClientRect().Bottom - 16;
  const int left = GlyphOnRight() ? ClientRect().Right - 17 : 0;
  const RECT box = Rect(left, top, left + 16, top + 16);
  VisualStyles().DrawThemeBackground(theme, Canvas()->Handle(), 3,
                                     ThemedCheckStateNumber(FState, Enabled(), FDown, FHot), &box, nullptr);
  VisualStyles().CloseThemeData(theme);
  return true;
}

void TCustomVadOfficeCheckBox::DrawBitmapGlyph() {
  std::unique_ptr<TBitmap> glyph = MakeGlyph(FState, FDown, FHot);
  const int h = glyph->Height();
  int top = 0;
  // As for the themed box but with the bitmap's own height: a text height of 13 gives (13 - 13) /
  // 2 + 4 = 4, and centring in 20 gives 10 - 6 = 4.
  if (FBtnVAlign == tlTop) top = (Canvas()->TextHeight(u"gh") - h) / 2 + 4;
  else top = FBtnVAlign == tlCenter ? ClientHeight() / 2 - h / 2 : ClientRect().Bottom - h;
  const int left = GlyphOnRight() ? ClientRect().Right - glyph->Width() - 1 : 0;
  Canvas()->Draw(left, top, glyph.get());
}

void RegisterOfficeButtonClasses() { RegisterClasses<TVadOfficeCheckBox>(); }

// The base class publishes nothing itself, leaving descendants to choose what the designer and
// streams see.
KES_PUBLISHED_CPP(TCustomVadOfficeCheckBox) {}

// Each Default() repeats the initial value of its field. Streaming leaves out a property that
// equals its default, so a mismatch would bring a saved box back with another value.
KES_PUBLISHED_CPP(TVadOfficeCheckBox) {
  using C = TVadOfficeCheckBox;
  b.Property(u"Alignment", &C::Alignment, &C::SetAlignment).Default(lrLeftJustify);
  b.Property(u"ButtonVertAlign", &C::ButtonVertAlign, &C::SetButtonVertAlign).Default(tlTop);
  b.Property(u"Checked", &C::Checked, &C::SetChecked).Default(false);
  b.Property(u"DisabledFontColor", &C::DisabledFontColor, &C::SetDisabledFontColor).Default(clGray);
  b.Property(u"Down", &C::Down, &C::SetDown).Default(false);
  b.Property(u"Ellipsis", &C::Ellipsis, &C::SetEllipsis).Default(false);
  b.Property(u"Images", &C::ImagesComponent, &C::SetImagesComponent);
  b.Property(u"PictureContainer", &C::PictureContainerComponent, &C::SetPictureContainerComponent);
  b.Property(u"ReadOnly", &C::ReadOnly, &C::SetReadOnly).Default(false);
  b.Property(u"ReturnIsTab", &C::ReturnIsTab, &C::SetReturnIsTab).Default(false);
  b.Property(u"ShadowColor", &C::ShadowColor, &C::SetShadowColor).Default(clGray);
  b.Property(u"ShadowOffset", &C::ShadowOffset, &C::SetShadowOffset).Default(1);
  b.Property(u"ShowFocus", &C::ShowFocus, &C::SetShowFocus).Default(true);
  // State and Checked describe the same field; State alone can express grayed.
  b.Property(u"State", &C::State, &C::SetState).Default(cbUnchecked);
  b.Property(u"Themed", &C::Themed, &C::SetThemed).Default(false);
  b.Property(u"URLColor", &C::URLColor, &C::SetURLColor).Default(clBlue);
  b.Property(u"Version", &C::Version, &C::SetVersion);
  b.Property(u"OnAnchorClick", &C::OnAnchorClick, &C::OnAnchorClick);
  b.Property(u"OnAnchorEnter", &C::OnAnchorEnter, &C::OnAnchorEnter);
  b.Property(u"OnAnchorExit", &C::OnAnchorExit, &C::OnAnchorExit);
}
