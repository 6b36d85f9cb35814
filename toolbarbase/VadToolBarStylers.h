/*
 * Stores looks in two ways: plain values, whose setters mostly compare, store and broadcast
 * through StoreKind, and owned appearance objects, whose setters copy content into the existing
 * object. For the latter, a broadcast comes from the hook placed on the object in the constructor.
 * Controls receive changes through TToolBarStylerClient, while TToolBarStylerPager is a separate
 * interface through which a styler pushes ribbon settings to a pager. Both are found by
 * dynamic_cast on the registered controls, so a control implements whichever it needs. A derived
 * preset styler writes the protected fields and can override the two virtual hooks.
 */
#pragma once
// The base toolbar styler: every colour, gradient, font and bitmap the toolbar
// family paints with. Controls register with it; each change is broadcast to
// them with a change kind (1 background and font, 2 general, 4 containers,
// 5 drag grip, 6 menu styler, 7 glow buttons, 10 ribbon tabs, pages and
// groups, 11 ribbon caption, 12 quick access toolbar).
#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/VadStyleIF.h"
#include "platform/classes/Component.h"
#include "platform/vcl/controls/Controls.h"
#include "platform/vcl/graphics/GraphicsPictures.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "toolbarbase/GlowButtonAppearance.h"
#include "toolbarbase/VadMenuStyler.h"
#include "toolbarbase/VadToolBarAppearance.h"
#include "toolbarbase/VadToolBarRecords.h"
#include "toolbarbase/VadToolBarRibbonAppearance.h"

namespace vad_toolbar {

enum TBackGroundDisplay : uint8_t { bdTile, bdCenter, bdStretch };
enum TDragGripStyle : uint8_t { dsDots, dsSingleLine, dsDoubleLine, dsFlatDots, dsNone };

class TCustomVadToolBarStyler;

// What the dock panel, the toolbar and the pager are to their styler: each
// handles a change kind, and the dock panel and pager let go of an assigned
// styler that is going away.
class TToolBarStylerClient {
 public:
  virtual ~TToolBarStylerClient() = default;
  // The number is the one handed to NotifyChange. An exception thrown from here is swallowed by
  // that walk, so a failing handler leaves no trace and the next control is still told.
  virtual void ToolBarStylerChanged(int kind) = 0;
  // FirstPager relies on this answer, whereas ApplyStyleToPagers looks for the TToolBarStylerPager
  // interface; a pager has to satisfy both to be found by both.
  virtual bool IsPager() const { return false; }
  // True when this control had Styler assigned and has dropped it now.
  virtual bool ReleaseToolBarStyler(TCustomVadToolBarStyler* /*styler*/) { return false; }
};

enum TGroupStyle : uint8_t { gsClassic, gsOffice2013, gsWindows8, gsOffice2016 };

// The tone set a tone preset of the office styler hands to the ribbon; App is
// the styler's own object, not a copy.
struct TOfficeTones {
  TColorTones Buttons;
  TColorTones Tab;
  TColorTones Pager;
  // Borrowed and null until filled in. Because tones stay in force until cleared, the styler that
  // owns the object has to outlive that use.
  TAppColor* App = nullptr;
};

// A pager as ApplyStyleToPagers, the office styler's presets and the tab groups drive it.
class TToolBarStylerPager {
 public:
  virtual ~TToolBarStylerPager() = default;
  // The styler every painter reads: the assigned one, else the pager's own.
  virtual TCustomVadToolBarStyler* CurrentStyler() const = 0;
  // Office tones: in force until cleared, which also restores the classic group style.
  virtual void SetOfficeTones(const TOfficeTones& tones, TGroupStyle style) = 0;
  virtual void ClearOfficeTones() = 0;
  // Lays the quick access toolbar out again.
  virtual void UpdateQAT() = 0;
  virtual void SetGlass(bool value) = 0;
  virtual void SetWin7ScenicRibbon(bool value) = 0;
  virtual void SetShadeTabBackground(bool value) = 0;
  // ApplyStyleToPagers sets this to true just before UpdateHelpButton, so the request is in place
  // when the button is refreshed.
  virtual void SetReloadHelpPictures(bool value) = 0;
  virtual void UpdateHelpButton() = 0;
};

// The appearance objects, fonts and bitmaps are created once in the constructor and not replaced
// afterwards. Pointers from the getters therefore stay valid for the styler's lifetime, and
// callers must not delete them.
class TCustomVadToolBarStyler : public TComponent {
  KES_CLASS(TCustomVadToolBarStyler, TComponent)

 public:
  explicit TCustomVadToolBarStyler(TComponent* owner);
  ~TCustomVadToolBarStyler() override;

  void Assign(const TPersistent& source) override;
  void AddControl(TCustomControl* control);
  void RemoveControl(TCustomControl* control);
  // Gives 0 once the list has been dropped, which makes the loops in FirstPager and
  // ApplyStyleToPagers end at once.
  int ControlCount() const { return FControlList ? FControlList->Count() : 0; }
  // Broadcasts without changing anything; useful after direct edits or a quiet batch.
  void UpdateStyle() { NotifyChange(2); }
  void NotifyChange(int kind);
  // While quiet, changes reach no control (a batch of changes told once after).
  void SetQuiet(bool value) { FQuiet = value; }
  void ApplyStyleToPagers(TVadStyle style);
  TCustomControl* FirstPager() const;
  void ReleaseControls();
  // The base only stores the flag; reacting to it is left to an override.
  virtual void SetAutoThemeAdapt(bool value) { FAutoThemeAdapt = value; }
  virtual void ReapplyStyle() {}

  TAppColor* AppColor() const { return FAppColor.get(); }
  // Copies into the existing object. The constructor puts no hook on FAppColor, so controls are
  // not told from here.
  void SetAppColor(TAppColor* value) { FAppColor->Assign(*value); }
  bool BackGroundTransparent() const { return FBackGroundTransparent; }
  void SetBackGroundTransparent(bool value);
  TBackGroundDisplay BackGroundDisplay() const { return FBackGroundDisplay; }
  void SetBackGroundDisplay(TBackGroundDisplay value);
  TBitmap* BackGround() const { return FBackGround.get(); }
  void SetBackGround(TBitmap* value);
  TVistaGradientBackground* Color() const { return FColor.get(); }
  // Dereferences value, so null is not allowed. Any broadcast comes from the hook on FColor with
  // kind 2, not from this setter; the other hooked objects work the same way.
  void SetColor(TVistaGradientBackground* value) { FColor->Assign(*value); }
  TGradientBackground* DockColor() const { return FDockColor.get(); }
  void SetDockColor(TGradientBackground* value) { FDockColor->Assign(*value); }
  // Null when none is assigned; painters that need a usable one should read CurrentVadMenuStyler,
  // which falls back to the built-in styler.
  TCustomVadMenuStyler* VadMenuStyler() const { return FVadMenuStyler; }
  void SetVadMenuStyler(TCustomVadMenuStyler* value);
  TCustomVadMenuStyler* CurrentVadMenuStyler() const { return FCurrentVadMenuStyler; }
  TDragGripStyle DragGripStyle() const { return FDragGripStyle; }
  void SetDragGripStyle(TDragGripStyle value);
  TBitmap* DragGripImage() const { return FDragGripImage.get(); }
  // Copies without a broadcast, unlike SetRightHandleImage; UpdateStyle tells the controls if they
  // need to know.
  void SetDragGripImage(TBitmap* value) { FDragGripImage->Assign(*value); }
  TBitmap* RightHandleImage() const { return FRightHandleImage.get(); }
  void SetRightHandleImage(TBitmap* value);
  TFont* Font() const { return FFont.get(); }
  void SetFont(TFont* value);
  bool Transparent() const { return FTransparent; }
  bool RoundEdges() const { return FRoundEdges; }
  void SetRoundEdges(bool value);

// One list, expanded twice: into accessor pairs here and into fields in the private part. The
// entry BorderColor yields BorderColor(), SetBorderColor() and a field FBorderColor that starts as
// clNone, so a new colour of kind 2 needs one added line.
#define KES_STYLER_KIND2_COLORS(X)               \
  X(RightHandleColor, TColor(0x9E9E9E))          \
  X(RightHandleColorHot, TColor(0xD2BDB6))       \
  X(RightHandleColorTo, clBlack)                 \
  X(RightHandleColorHotTo, clBlack)              \
  X(FloatingWindowBorderColor, TColor(0x6D6D6D)) \
  X(RightHandleColorDownTo, TColor(0x2DA0FF))    \
  X(RightHandleColorDown, TColor(0x76C1FF))      \
  X(BorderColorHot, clNone)                      \
  X(BorderColor, clNone)
// Initial is not used in this expansion, but the parameter must be there because the list passes
// two arguments to X.
#define KES_STYLER_COLOR_ACCESS(Name, Initial) \
  TColor Name() const { return F##Name; }      \
  void Set##Name(TColor value) { StoreKind(F##Name, value, 2); }
  KES_STYLER_KIND2_COLORS(KES_STYLER_COLOR_ACCESS)
#undef KES_STYLER_COLOR_ACCESS
  int FloatingWindowBorderWidth() const { return FFloatingWindowBorderWidth; }
  void SetFloatingWindowBorderWidth(int value) { StoreKind(FFloatingWindowBorderWidth, value, 2); }
  TButtonAppearance* ButtonAppearance() const { return FButtonAppearance.get(); }
  // FButtonAppearance has no hook from the constructor, so this copy alone sends no change kind.
  void SetButtonAppearance(TButtonAppearance* value) { FButtonAppearance->Assign(*value); }
  bool AutoThemeAdapt() const { return FAutoThemeAdapt; }
  TBevelCut Bevel() const { return FBevel; }
  void SetBevel(TBevelCut value) { StoreKind(FBevel, value, 2); }
  bool UseBevel() const { return FUseBevel; }
  void SetUseBevel(bool value) { StoreKind(FUseBevel, value, 2); }
  TVistaGradientBackground* ColorHot() const { return FColorHot.get(); }
  void SetColorHot(TVistaGradientBackground* value) { FColorHot->Assign(*value); }
  TFont* CaptionFont() const { return FCaptionFont.get(); }
  void SetCaptionFont(TFont* value);
  TVadStyle VadStyle() const { return FVadStyle; }
  TContainerAppearance* ContainerAppearance() const { return FContainerAppearance.get(); }
  void SetContainerAppearance(TContainerAppearance* value) { FContainerAppearance->Assign(*value); }
  TGlowButtonAppearance* GlowButtonAppearance() const { return FGlowButtonAppearance.get(); }
  void SetGlowButtonAppearance(TGlowButtonAppearance* value) { FGlowButtonAppearance->Assign(*value); }
  TVistaTextBackground* PagerCaption() const { return FPagerCaption.get(); }
  void SetPagerCaption(TVistaTextBackground* value) { FPagerCaption->Assign(*value); }
  TTabAppearance* TabAppearance() const { return FTabAppearance.get(); }
  void SetTabAppearance(TTabAppearance* value) { FTabAppearance->Assign(*value); }
  TVistaPageBackground* PageAppearance() const { return FPageAppearance.get(); }
  void SetPageAppearance(TVistaPageBackground* value) { FPageAppearance->Assign(*value); }
  TCaptionAppearance* CaptionAppearance() const { return FCaptionAppearance.get(); }
  void SetCaptionAppearance(TCaptionAppearance* value) { FCaptionAppearance->Assign(*value); }
  TGroupAppearance* GroupAppearance() const { return FGroupAppearance.get(); }
  void SetGroupAppearance(TGroupAppearance* value) { FGroupAppearance->Assign(*value); }
  TGlowButtonAppearance* CompactGlowButtonAppearance() const { return FCompactGlowButtonAppearance.get(); }
  void SetCompactGlowButtonAppearance(TGlowButtonAppearance* value) { FCompactGlowButtonAppearance->Assign(*value); }
  TQATAppearance* QATAppearance() const { return FQATAppearance.get(); }
  void SetQATAppearance(TQATAppearance* value) { FQATAppearance->Assign(*value); }
  bool SystemFont() const { return FSystemFont; }
  void SetSystemFont(bool value);
  bool QatSharpCurve() const { return FQatSharpCurve; }
  TColor FormBorderColor() const { return FFormBorderColor; }
  // Stores without a broadcast, unlike the colours that go through StoreKind.
  void SetFormBorderColor(TColor value) { FFormBorderColor = value; }
  TColor SysButtonColor() const { return FSysButtonColor; }
  // Sent as kind 11, so controls treat it as a ribbon caption change and not as a general one.
  void SetSysButtonColor(TColor value) { StoreKind(FSysButtonColor, value, 11); }
  TVadStyle NewVURStyle() const { return FNewVURStyle; }
  bool ShowShadow() const { return FShowShadow; }
  void SetShowShadow(bool value) { StoreKind(FShowShadow, value, 2); }
  bool Show3D() const { return FShow3D; }
  void SetShow3D(bool value) { StoreKind(FShow3D, value, 2); }

 protected:
  void Notification(TComponent* component, TOperation operation) override;

  // Written by the preset styler.
  bool FAutoThemeAdapt = false;
  TVadStyle FVadStyle = tsOffice2003Blue;
  // The style last passed to ApplyStyleToPagers, stored before any pager is touched so that pagers
  // can read it while they restyle.
  TVadStyle FNewVURStyle = tsOffice2003Blue;
  TBevelCut FBevel = bvNone;
  bool FQatSharpCurve = false;

 private:
  // T is deduced from both the field and the value, so the two must have exactly the same type.
  template <class T>
  void StoreKind(T& field, T value, int kind) {
    // Storing an equal value is silent. On a new styler SetShowShadow(true) does nothing, because
    // the field already starts as true, while SetShowShadow(false) broadcasts kind 2.
    if (field == value) return;
    field = value;
    NotifyChange(kind);
  }
  // The body is in the .cpp, so this can only be instantiated there.
  template <class R>
  std::unique_ptr<R> Hooked(int kind);
  void SetDefaultFonts();

  std::unique_ptr<TAppColor> FAppColor;
  bool FBackGroundTransparent = true;
  TBackGroundDisplay FBackGroundDisplay = bdTile;
  std::unique_ptr<TBitmap> FBackGround;
  std::unique_ptr<TVistaGradientBackground> FColor;
  std::unique_ptr<TGradientBackground> FDockColor;
  // Owned through the component tree, since the constructor passes this as its owner; it must not
  // be deleted by hand.
  TCustomVadMenuStyler* FInternalVadMenuStyler = nullptr;
  // Borrowed. Notification clears it when the assigned styler is destroyed first.
  TCustomVadMenuStyler* FVadMenuStyler = nullptr;
  // From the constructor on, points to the assigned menu styler or, without one, to the built-in
  // one. SetVadMenuStyler keeps it in step with FVadMenuStyler.
  TCustomVadMenuStyler* FCurrentVadMenuStyler = nullptr;
  TDragGripStyle FDragGripStyle = dsDots;
  std::unique_ptr<TBitmap> FDragGripImage;
  std::unique_ptr<TBitmap> FRightHandleImage;
  std::unique_ptr<TFont> FFont;
  bool FTransparent = false;
  // Holds plain pointers to controls it does not own. The destructor resets it ahead of the other
  // members, so a null list means the styler is going away, and code using it checks for that.
  std::unique_ptr<TDbgList> FControlList;
  // Changes made while this is set are dropped, not queued. Whoever clears it has to call
  // UpdateStyle or NotifyChange to have the controls catch up.
  bool FQuiet = false;
  bool FRoundEdges = true;
// Second expansion of the colour list; here Initial becomes the field's starting value.
#define KES_STYLER_COLOR_FIELD(Name, Initial) TColor F##Name = Initial;
  KES_STYLER_KIND2_COLORS(KES_STYLER_COLOR_FIELD)
#undef KES_STYLER_COLOR_FIELD
  int FFloatingWindowBorderWidth = 2;
  std::unique_ptr<TButtonAppearance> FButtonAppearance;
  bool FUseBevel = false;
  std::unique_ptr<TVistaGradientBackground> FColorHot;
  std::unique_ptr<TFont> FCaptionFont;
  std::unique_ptr<TContainerAppearance> FContainerAppearance;
  // Shares kind 7 with FCompactGlowButtonAppearance, so a receiver cannot tell from the kind which
  // of the two changed and should refresh both.
  std::unique_ptr<TGlowButtonAppearance> FGlowButtonAppearance;
  std::unique_ptr<TVistaTextBackground> FPagerCaption;
  std::unique_ptr<TTabAppearance> FTabAppearance;
  std::unique_ptr<TVistaPageBackground> FPageAppearance;
  std::unique_ptr<TCaptionAppearance> FCaptionAppearance;
  std::unique_ptr<TGroupAppearance> FGroupAppearance;
  std::unique_ptr<TGlowButtonAppearance> FCompactGlowButtonAppearance;
  std::unique_ptr<TQATAppearance> FQATAppearance;
  // Starts as true because the constructor already applies the default fonts. SetSystemFont(true)
  // on a new styler therefore returns early.
  bool FSystemFont = true;
  TColor FFormBorderColor = clGray;
  TColor FSysButtonColor = clBlack;
  bool FShowShadow = true;
  bool FShow3D = true;
};

}  // namespace vad_toolbar

// The names are listed in the order of the enumerators, so a value added or moved in the enum
// needs the same change here.
KES_ENUM(vad_toolbar::TBackGroundDisplay, u"bdTile", u"bdCenter", u"bdStretch")
KES_ENUM(vad_toolbar::TDragGripStyle, u"dsDots", u"dsSingleLine", u"dsDoubleLine", u"dsFlatDots", u"dsNone")
