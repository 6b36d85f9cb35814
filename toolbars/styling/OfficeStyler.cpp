/*
 * Turns one preset value into a full set of toolbar, button and ribbon colours and keeps it in
 * step with the user's Office theme. The Style property, the component-style calls, the theme
 * watch and LoadFromFile meet in SetStyle, which passes the style to the pagers and then has
 * ApplyPreset reset the styler, write the shared values and call ApplyOfficePreset. A hidden
 * window, registered only outside design mode and after loading, passes theme messages to
 * ThemeChanged, which skips repeats by way of FOldOfficeTheme. After a form is read, Loaded may
 * run presets again and then puts the values read back on top. Resets and restores use the
 * style-file lines as their snapshot format.
 */
#include "toolbars/styling/OfficeStyler.h"

#include "platform/classes/Published.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/graphics/IntegerIdents.h"
#include "toolbarbase/VadToolBarUtils.h"
#include "platform/rtl/Fire.h"

namespace vad_toolbar {

// No window's child, so it takes no place among the controls of the styler's window.
void TNotifierWindow::CreateParams(TCreateParams& params) {
  // The base call fills in its own style bits first; assigning WS_POPUP after it drops them,
  // WS_CHILD included, so the window can get a handle without a parent.
  TWinControl::CreateParams(params);
  params.Style = WS_POPUP;
}

void TNotifierWindow::WndProc(TMessage& message) {
  // When Fire answers false, nothing of this object is touched again, not even for the base
  // handling.
  if ((message.Msg == WM_THEMECHANGED_MSG || message.Msg == ::WM_OFFICETHEMECHANGED) && !Fire(OnThemeChange, this))
    return;
  TWinControl::WndProc(message);
}

// Component styles have no slot for bsOfficeXP (10), so values past tsOffice2007Silver move up by
// one to step over it: component value 10 becomes preset 11, bsWindowsVista. Both enums must keep
// their order, since the mapping is a plain cast.
TToolBarStyle PresetOfComponentStyle(TVadStyle style) {
  if (style <= tsOffice2007Silver) return static_cast<TToolBarStyle>(style);
  return static_cast<TToolBarStyle>(style + 1);
}

TVadStyle ComponentStyleOfPreset(TToolBarStyle style) {
  if (style <= bsOffice2007Silver) return static_cast<TVadStyle>(style);
  // bsOfficeXP borrows tsWindowsXP, so it does not survive a round trip. The presets after it move
  // down by one: bsWindows8 (17) becomes 16 and comes back as 17.
  if (style == bsOfficeXP) return tsWindowsXP;
  return static_cast<TVadStyle>(style - 1);
}

// The theme's number is the index, so the table must follow the order of TOfficeTheme, with one
// entry for each theme below otUnknown. That is not the presets' own order: bsOffice2007Silver
// stands before bsOffice2007Obsidian here.
TToolBarStyle PresetOfOfficeTheme(TOfficeTheme theme, bool& known) {
  static constexpr TToolBarStyle kPresets[] = {
      bsOffice2003Blue,   bsOffice2003Silver, bsOffice2003Olive,    bsOffice2003Classic,
      bsOffice2007Luna,   bsOffice2007Silver, bsOffice2007Obsidian, bsOffice2010Blue,
      bsOffice2010Silver, bsOffice2010Black,  bsOffice2013White,    bsOffice2013LightGray,
      bsOffice2013Gray,   bsOffice2016White,  bsOffice2016Gray,     bsOffice2016Black};
  known = theme < otUnknown;
  return known ? kPresets[theme] : bsCustom;
}

// 0x112233 becomes 0x332211. A special value such as clNone loses its top byte and turns into an
// ordinary colour, so this suits plain RGB values only.
TColor SwapRedBlue(TColor color) {
  const uint32_t c = static_cast<uint32_t>(color);
  return TColor(((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF));
}

TVadToolBarOfficeStyler::TVadToolBarOfficeStyler(TComponent* aAOwner) : TCustomVadToolBarStyler(aAOwner) {
  // The styler is the owner, so the window goes with the styler's other components and needs no
  // delete here. Its handler can hold a bare this for the same reason.
  FNotifierWnd = new TNotifierWindow(this);
  FNotifierWnd->SetVisible(false);
  FNotifierWnd->OnThemeChange = [this](TPersistent* sender) { ThemeChanged(sender); };
}

// Runs before the base destructor frees the owned window, so the handle is still there to be
// unregistered.
TVadToolBarOfficeStyler::~TVadToolBarOfficeStyler() { RegisterNotifier(false); }

namespace {

TWinControl* WindowedOwner(TComponent* component) {
  // Follows owners rather than parents, starting above the component itself, and takes the nearest
  // window control. A component without an owner gives nullptr.
  for (TComponent* owner = component->Owner(); owner; owner = owner->Owner())
    if (auto* window = dynamic_cast<TWinControl*>(owner)) return window;
  return nullptr;
}

}  // namespace

// FRegisteredWith doubles as the registered flag: a second registration, or an unregistration
// without one, does nothing, so callers need not check.
void TVadToolBarOfficeStyler::RegisterNotifier(bool theRegister) {
  if (theRegister && !FRegisteredWith && FNotifierWnd) {
    FRegisteredWith = GetThemeNotifier(WindowedOwner(this));
    // Asks to hear of the notifier's destruction, so that Notification can clear the pointer; a
    // later unregistration would otherwise reach a freed object.
    FRegisteredWith->FreeNotification(this);
    FRegisteredWith->RegisterWindow(FNotifierWnd->Handle());
  } else if (!theRegister && FRegisteredWith) {
    // Handle() creates the window when there is none, so HandleAllocated is asked first to avoid
    // making one just to unregister it.
    if (FNotifierWnd && FNotifierWnd->HandleAllocated()) FRegisteredWith->UnRegisterWindow(FNotifierWnd->Handle());
    FRegisteredWith->RemoveFreeNotification(this);
    FRegisteredWith = nullptr;
  }
}

// A first pager of another type gives nullptr too; the pagers after it are not searched.
TToolBarStylerPager* TVadToolBarOfficeStyler::FindPager() const {
  return dynamic_cast<TToolBarStylerPager*>(FirstPager());
}

void TVadToolBarOfficeStyler::Notification(TComponent* component, TOperation operation) {
  TCustomVadToolBarStyler::Notification(component, operation);
  if (operation == opRemove && component == FRegisteredWith) FRegisteredWith = nullptr;
}

// The presets go first, to the ribbon and pagers read since; the values the
// text holds go over them, so what the person set stays.
void TVadToolBarOfficeStyler::Loaded() {
  // The base call ends the csLoading state, and only then do ThemeChanged and ResetToDefaults do
  // their work in the steps below.
  TCustomVadToolBarStyler::Loaded();
  // Values are copied out before any preset runs, since presets overwrite them. The glow
  // appearances, edges, bevel and extended caption colour are kept beside the lines and put back
  // after them, so they return whatever the lines carry.
  const std::vector<String> read = SaveStyleLines(*this);
  const TToolBarStyle readStyle = FToolBarStyle;
  TGlowButtonAppearance glow, compactGlow;
  glow.Assign(*GlowButtonAppearance());
  compactGlow.Assign(*CompactGlowButtonAppearance());
  const bool roundEdges = RoundEdges(), useBevel = UseBevel();
  const TColor extended = PagerCaption()->TextColorExtended();
  ApplyLoadedPresets(readStyle);
  LoadStyleLines(*this, read);
  // Written to the field directly: SetStyle would apply the preset again over the values just
  // restored.
  FToolBarStyle = readStyle;
  GlowButtonAppearance()->Assign(glow);
  CompactGlowButtonAppearance()->Assign(compactGlow);
  SetRoundEdges(roundEdges);
  SetUseBevel(useBevel);
  PagerCaption()->SetTextColorExtended(extended);
}

void TVadToolBarOfficeStyler::ApplyLoadedPresets(TToolBarStyle readStyle) {
  if (!ComponentState().Contains(csDesigning)) {
    ThemeChanged(this);
    // SetAutoThemeAdapt does not register while a form loads, so the registration is made up for
    // here.
    if (FAutoThemeAdapt) RegisterNotifier(true);
  }
  // Covers bsWindows8 (17) to bsOffice2013Gray (20), whose tones need a ribbon that may not have
  // been there when Style was read.
  if (readStyle >= bsWindows8 && readStyle <= bsOffice2013Gray) {
    FToolBarStyle = bsCustom;
    SetStyle(readStyle);
  }
}

// A preset applied at run time starts from the defaults, so its look does not
// depend on the preset before it; one read from a text form keeps the values
// read with it.
void TVadToolBarOfficeStyler::ResetToDefaults() {
  if (ComponentState().Contains(csLoading)) return;
  std::vector<String> lines = SaveStyleLines(TCustomVadToolBarStyler(nullptr));
  const std::vector<String> current = SaveStyleLines(*this);
  const std::vector<TStyleLineInfo>& layout = StyleLineLayout();
  lines[0] = current[0];
  for (std::size_t i = 0; i < layout.size(); ++i) {
    const TStyleValueKind kind = layout[i].Kind;
    if (kind == svFontStyle || kind == svFontSize || kind == svFontName) lines[i + 1] = current[i + 1];
  }
  // The preset's own values, written next, tell the controls.
  SetQuiet(true);
  // Ends the quiet state even when LoadStyleLines raises.
  TScopeExit endQuiet([this] { SetQuiet(false); });
  LoadStyleLines(*this, lines);
}

// Runs before ApplyOfficePreset, so a preset's own values win over these. It also runs while a
// form loads, when ResetToDefaults does nothing.
void TVadToolBarOfficeStyler::CommonResets(TToolBarStyle value) {
  SetSysButtonColor(clBlack);
  PagerCaption()->SetTextColor(TColor(0x808080));
  PagerCaption()->SetTextColorExtended(TColor(0xFF0000));
  PagerCaption()->Font()->SetSize(10);
  FQatSharpCurve = false;
  const String face = IsVistaOrLater() ? u"Segoe UI" : u"Tahoma";
  // Only fonts marked as system fonts take the new face; a font chosen by hand keeps its name.
  if (TabAppearance()->SystemFont()) TabAppearance()->Font()->SetName(face);
  if (PagerCaption()->SystemFont()) PagerCaption()->Font()->SetName(face);
  if (GroupAppearance()->SystemFont()) GroupAppearance()->Font()->SetName(face);
  if (ButtonAppearance()->SystemFont()) ButtonAppearance()->CaptionFont()->SetName(face);
  if (SystemFont()) {
    Font()->SetName(face);
    CaptionFont()->SetName(face);
  }
  TGlowButtonAppearance& glow = *GlowButtonAppearance();
  const int v = value;
  // The numbers are positions in TToolBarStyle: 14 to 16 are the Office 2010 presets, 18 to 20
  // Office 2013, 22 and up Office 2016. bsWindows8 (17) and bsWindows10 (21) fall in the gaps and
  // get false twice; bsOffice2010Blue (14) gets true here and false on the next line. A preset
  // inserted into the enum would shift these ranges.
  glow.SetTranspHover((v >= 14 && v <= 16) || (v >= 18 && v <= 20) || v >= 22);
  glow.SetNoBorderDefault((v >= 18 && v <= 20) || v >= 22);
  glow.SetTextColor(clNone);
  glow.SetSystemFont(true);
  CompactGlowButtonAppearance()->SetSystemFont(true);
  // Tones of an earlier preset would otherwise stay on the ribbon; HandOfficeTones is what gives
  // it new ones.
  if (TToolBarStylerPager* ribbon = FindPager()) ribbon->ClearOfficeTones();
  glow.SetTextColorChecked(clBlack);
  glow.SetTextColorHot(clBlack);
  glow.SetTextColorDown(clBlack);
}

// TColor keeps red in the low byte, so 0x76AFF1 is red F1, green AF and blue 76, an orange.
void TVadToolBarOfficeStyler::WarmHoverSet() {
  TGlowButtonAppearance& g = *GlowButtonAppearance();
  g.SetColorHot(TColor(0xEBFDFF));
  g.SetColorHotTo(TColor(0xACECFF));
  g.SetColorMirrorHot(TColor(0x59DAFF));
  g.SetColorMirrorHotTo(TColor(0xA4E9FF));
  g.SetBorderColorHot(TColor(0x99CEDB));
  g.SetColorDown(TColor(0x76AFF1));
  g.SetColorDownTo(TColor(0x4190F3));
  g.SetColorMirrorDown(TColor(0x0E72F1));
  g.SetColorMirrorDownTo(TColor(0x4C9FFD));
  g.SetBorderColorDown(TColor(0x45667B));
  g.SetColorChecked(TColor(0xB5DBFB));
  g.SetColorCheckedTo(TColor(0x78C7FE));
  g.SetColorMirrorChecked(TColor(0x9FEBFD));
  g.SetColorMirrorCheckedTo(TColor(0x56B4FE));
  for (auto setter : {&TGlowButtonAppearance::SetGradientHot, &TGlowButtonAppearance::SetGradientMirrorHot,
                      &TGlowButtonAppearance::SetGradientDown, &TGlowButtonAppearance::SetGradientMirrorDown,
                      &TGlowButtonAppearance::SetGradientChecked, &TGlowButtonAppearance::SetGradientMirrorChecked})
    (g.*setter)(ggVertical);
  // Comes last because the compact appearance takes the values as they stand at this moment.
  CompactGlowButtonAppearance()->Assign(g);
}

// Each step may overwrite the one before it: defaults, shared values, warm hover colours, then the
// preset's own values.
void TVadToolBarOfficeStyler::ApplyPreset(TToolBarStyle value) {
  ResetToDefaults();
  CommonResets(value);
  if (value == bsOffice2003Blue || value == bsOffice2003Silver || value == bsOffice2003Olive || value == bsWhidbeyStyle)
    WarmHoverSet();
  const bool tone = ApplyOfficePreset(*this, value, FindPager());
  // Every preset ends with its own component style, but Windows 10 with Windows 8's.
  FVadStyle = value == bsWindows10 ? tsWindows8 : ComponentStyleOfPreset(value);
  FQatSharpCurve = value == bsOffice2007Obsidian;
  if (!tone) NotifyChange(2);
}

// There is no test for an unchanged value, so setting the same style again rewrites the whole
// preset, which ReapplyStyle relies on. bsCustom reaches the pagers and FVadStyle but leaves the
// colours as they are; a value past bsOffice2016Black is only stored.
void TVadToolBarOfficeStyler::SetStyle(TToolBarStyle value) {
  FToolBarStyle = value;
  if (value <= bsOffice2016Black) {
    ApplyStyleToPagers(ComponentStyleOfPreset(value));
    FVadStyle = FNewVURStyle;
  }
  if (value == bsCustom || value > bsOffice2016Black) return;
  ApplyPreset(value);
}

void TVadToolBarOfficeStyler::SetAutoThemeAdapt(bool value) {
  if (value == FAutoThemeAdapt) return;
  TCustomVadToolBarStyler::SetAutoThemeAdapt(value);
  if (value) {
    // Forgetting the last theme lets ThemeChanged apply a known theme again, even one seen when
    // tracking was last on. The base call comes first because ThemeChanged looks at
    // FAutoThemeAdapt.
    FOldOfficeTheme = otUnknown;
    ThemeChanged(this);
  }
  const TComponentState state = ComponentState();
  if (!state.Contains(csDesigning) && !state.Contains(csLoading)) RegisterNotifier(value);
}

void TVadToolBarOfficeStyler::ThemeChanged(TPersistent*) {
  if (!FAutoThemeAdapt || ComponentState().Contains(csDesigning) || ComponentState().Contains(csLoading)) return;
  const TOfficeTheme theme = GetOfficeTheme();
  if (theme == FOldOfficeTheme) return;
  // A theme without a preset leaves the style at bsCustom with the present colours. It is
  // remembered below like a known one, so a repeated message does nothing.
  FToolBarStyle = bsCustom;
  bool known = false;
  const TToolBarStyle preset = PresetOfOfficeTheme(theme, known);
  if (known) SetStyle(preset);
  FOldOfficeTheme = theme;
}

void TVadToolBarOfficeStyler::ReapplyStyle() {
  TCustomVadToolBarStyler::ReapplyStyle();
  SetStyle(FToolBarStyle);
}

void TVadToolBarOfficeStyler::UpdateAppColors() {
  const TToolBarStyle current = FToolBarStyle;
  FToolBarStyle = bsCustom;
  SetStyle(current);
}

void TVadToolBarOfficeStyler::SetComponentStyle(TVadStyle style) { SetComponentStyleAndAppColor(style, clNone); }

// clNone leaves the application colours alone and tsCustom leaves the style alone, so either half
// works by itself. The colour goes in first, since tones marked kAppButton take AppButtonColor
// when they are resolved.
void TVadToolBarOfficeStyler::SetComponentStyleAndAppColor(TVadStyle style, TColor appColor) {
  if (appColor != clNone) {
    AppColor()->SetAppButtonColor(appColor);
    AppColor()->SetAppButtonHoverColor(AdjustColorBrightness(appColor, 10));
  }
  if (style == tsCustom) return;
  SetStyle(PresetOfComponentStyle(style));
}

// Only a failure to create the file gets the short message; other exceptions pass through with
// their own.
void TVadToolBarOfficeStyler::SaveToFile(const String& fileName) {
  try {
    SaveStyleFile(*this, FToolBarStyle, fileName);
  } catch (const EFCreateError&) {
    throw EFCreateError(u"Cannot Create " + fileName);
  }
}

void TVadToolBarOfficeStyler::LoadFromFile(const String& fileName) {
  try {
    LoadStyleFile(*this, fileName, [this](TToolBarStyle style) { SetStyle(style); });
  } catch (const EFOpenError&) {
    throw EFOpenError(u"Cannot open file " + fileName);
  }
}

}  // namespace vad_toolbar

using vad_toolbar::TNotifierWindow;
using vad_toolbar::TVadToolBarOfficeStyler;

KES_PUBLISHED_CPP(TNotifierWindow) {}
// Streaming leaves out a property that equals its Default, so each default must match what a new
// styler starts with; otherwise a saved form would read back differently.
KES_PUBLISHED_CPP(TVadToolBarOfficeStyler) {
  using T = TVadToolBarOfficeStyler;
  auto color = [&b](const char16_t* name, TColor (T::*getter)() const, void (T::*setter)(TColor), TColor initial) {
    b.Property(name, getter, setter).AsNamedInteger(ColorTypeInfo()).Default(static_cast<int32_t>(initial));
  };
  b.Property(u"AppColor", &T::AppColor, &T::SetAppColor);
  // With bsCustom as the default, a form without a Style entry sets off no preset through this
  // property.
  b.Property(u"Style", &T::Style, &T::SetStyle).Default(bsCustom);
  b.Property(u"VadMenuStyler", &T::VadMenuStyler, &T::SetVadMenuStyler);
  b.Property(u"AutoThemeAdapt", &T::AutoThemeAdapt, &T::SetAutoThemeAdapt).Default(false);
  b.Property(u"BackGround", &T::BackGround, &T::SetBackGround);
  b.Property(u"BackGroundTransparent", &T::BackGroundTransparent, &T::SetBackGroundTransparent).Default(true);
  b.Property(u"BackGroundDisplay", &T::BackGroundDisplay, &T::SetBackGroundDisplay).Default(bdTile);
  color(u"BorderColor", &T::BorderColor, &T::SetBorderColor, clNone);
  color(u"BorderColorHot", &T::BorderColorHot, &T::SetBorderColorHot, clNone);
  b.Property(u"ButtonAppearance", &T::ButtonAppearance, &T::SetButtonAppearance);
  b.Property(u"CaptionAppearance", &T::CaptionAppearance, &T::SetCaptionAppearance);
  b.Property(u"CaptionFont", &T::CaptionFont, &T::SetCaptionFont);
  b.Property(u"ContainerAppearance", &T::ContainerAppearance, &T::SetContainerAppearance);
  b.Property(u"Color", &T::Color, &T::SetColor);
  b.Property(u"ColorHot", &T::ColorHot, &T::SetColorHot);
  b.Property(u"CompactGlowButtonAppearance", &T::CompactGlowButtonAppearance, &T::SetCompactGlowButtonAppearance);
  b.Property(u"DockColor", &T::DockColor, &T::SetDockColor);
  b.Property(u"DragGripStyle", &T::DragGripStyle, &T::SetDragGripStyle).Default(dsDots);
  b.Property(u"DragGripImage", &T::DragGripImage, &T::SetDragGripImage);
  color(u"FloatingWindowBorderColor", &T::FloatingWindowBorderColor, &T::SetFloatingWindowBorderColor,
        TColor(0x6D6D6D));
  b.Property(u"FloatingWindowBorderWidth", &T::FloatingWindowBorderWidth, &T::SetFloatingWindowBorderWidth).Default(2);
  b.Property(u"Font", &T::Font, &T::SetFont);
  b.Property(u"GlowButtonAppearance", &T::GlowButtonAppearance, &T::SetGlowButtonAppearance);
  b.Property(u"GroupAppearance", &T::GroupAppearance, &T::SetGroupAppearance);
  b.Property(u"PageAppearance", &T::PageAppearance, &T::SetPageAppearance);
  b.Property(u"PagerCaption", &T::PagerCaption, &T::SetPagerCaption);
  b.Property(u"QATAppearance", &T::QATAppearance, &T::SetQATAppearance);
  b.Property(u"RightHandleImage", &T::RightHandleImage, &T::SetRightHandleImage);
  color(u"RightHandleColor", &T::RightHandleColor, &T::SetRightHandleColor, TColor(0x9E9E9E));
  color(u"RightHandleColorTo", &T::RightHandleColorTo, &T::SetRightHandleColorTo, clBlack);
  color(u"RightHandleColorHot", &T::RightHandleColorHot, &T::SetRightHandleColorHot, TColor(0xD2BDB6));
  color(u"RightHandleColorHotTo", &T::RightHandleColorHotTo, &T::SetRightHandleColorHotTo, clBlack);
  color(u"RightHandleColorDown", &T::RightHandleColorDown, &T::SetRightHandleColorDown, TColor(0x76C1FF));
  color(u"RightHandleColorDownTo", &T::RightHandleColorDownTo, &T::SetRightHandleColorDownTo, TColor(0x2DA0FF));
  b.Property(u"TabAppearance", &T::TabAppearance, &T::SetTabAppearance);
  b.Property(u"SystemFont", &T::SystemFont, &T::SetSystemFont).Default(true);
  b.Property(u"UseBevel", &T::UseBevel, &T::SetUseBevel).Default(false);
  color(u"FormBorderColor", &T::FormBorderColor, &T::SetFormBorderColor, clGray);
  b.Property(u"RoundEdges", &T::RoundEdges, &T::SetRoundEdges).Default(true);
}
