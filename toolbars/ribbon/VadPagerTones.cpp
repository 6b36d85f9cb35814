// The ribbon's colour tones: the flat look from one tone set, the Office looks
// from a set per part, and the styler change that leaves the flat look. The
// tones fill records of the pager's own, which the painters read instead of
// the styler's while the tones are in force.
#include "platform/gdi/Gdi.h"
#include "toolbarbase/VadToolBar.h"
#include "toolbarbase/VadToolBarPagerPrivate.h"
#include "toolbars/ribbon/VadPage.h"
#include "toolbars/ribbon/VadPagerInternal.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

namespace vad_toolbar {

namespace {

// Set for the length of one tone setter, so a setter reached from inside it does nothing.
class TSettingTones {
 public:
  // The destructor clears the flag on every way out, an exception included. It writes false
  // instead of the earlier value, so a guard may be made only while the flag is clear; the setters
  // make sure of that by asking TonesBlocked first.
  explicit TSettingTones(bool& Flag) : FFlag(Flag) { FFlag = true; }
  ~TSettingTones() { FFlag = false; }
  // A copy would clear the flag when it went away, while the first guard was still in force.
  TSettingTones(const TSettingTones&) = delete;
  TSettingTones& operator=(const TSettingTones&) = delete;

 private:
  bool& FFlag;
};

// Callers give just a fill and a border; the gradient and mirror colours are set to clNone so that
// none from an earlier fill stays behind.
void FillPage(TVistaBackground& Page, TColor Color, TColor Border) {
  Page.SetColor(Color);
  Page.SetBorderColor(Border);
  Page.SetColorTo(clNone);
  Page.SetColorMirror(clNone);
  Page.SetColorMirrorTo(clNone);
}

void FillToolBars(TToolBarAppearance& A, TColor Color, TColor Border) {
  A.Color()->SetColor(Color);
  A.Color()->SetColorTo(clNone);
  A.ColorHot()->SetColor(clNone);
  A.ColorHot()->SetColorTo(clNone);
  A.SetBorderColor(Border);
}

// Call this after the selected border colour is set, because the hot selected border is copied
// from it.
void FillTabStates(TTabAppearance& A, const TColorTones& T) {
  A.SetColorDisabled(T.Disabled.BrushColor);
  A.SetBorderColorDisabled(T.Disabled.BorderColor);
  A.SetTextColorDisabled(T.Disabled.TextColor);
  A.SetBorderColorSelectedHot(A.BorderColorSelected());
}

// Has to run before a caller sets its own tab colours, as it resets the record. The plain tab
// colour is taken from the background, so a tab that is neither hot nor selected blends into the
// row.
void ClearTabs(TTabAppearance& A, TColor Background) {
  A.ClearColors();
  A.BackGround()->SetColor(Background);
  A.BackGround()->SetColorTo(clNone);
  A.SetColor(A.BackGround()->Color());
}

// What a page's toolbars learn of its pager's tones.
class TPageTonesLink : public IVadToolBarTonesPager {
 public:
  explicit TPageTonesLink(const TVadPage& Page) : FPage(Page) {}
  bool UsesTones() const override { return Pager() != nullptr; }
  const TToolBarAppearance* ToneToolBarAppearance() const override {
    return Pager() ? Pager()->ToneToolBarAppearance() : nullptr;
  }
  TColor ToolBarCaptionTextColor() const override { return Pager() ? Pager()->ToolBarCaptionTextColor() : clNone; }

 private:
  // The page's pager while it uses tones.
  const TVadToolBarPager* Pager() const {
    // Looked up again on every call, with nothing cached, so the answers follow at once when the
    // page gets another pager or the pager stops using tones.
    const TVadToolBarPager* P = FPage.VadToolBarPager();
    return P && P->UsesTones() ? P : nullptr;
  }
  const TVadPage& FPage;
};

}  // namespace

// The link is made on first use and stays owned by the page; callers must not delete it or keep it
// longer than the page. It is never null, so whether tones are in force has to be asked through
// UsesTones.
IVadToolBarTonesPager* TVadPage::TonesPager() const {
  if (!FTonesLink) FTonesLink = std::make_unique<TPageTonesLink>(*this);
  return FTonesLink.get();
}

void TVadPage::ApplyToolBarTones() {
  for (int I = 0; I < VadToolBarCount(); ++I) VadToolBars(I)->ApplyPagerTones();
}

void TVadPage::ResetToolBarTones() {
  for (int I = 0; I < VadToolBarCount(); ++I) VadToolBars(I)->ResetPagerTones();
}

// Looks at direct children only and returns the first whose class name matches, or null, in which
// case SendToAppButton sends nothing.
TControl* FindAppButton(const TVadToolBarPager& Pager) {
  for (int I = 0; I < Pager.ControlCount(); ++I)
    if (Pager.Controls(I)->ClassName() == u"DOROREVUZODUDAV") return Pager.Controls(I);
  return nullptr;
}

// Both tone setters ask this first and do nothing when it is true: while a setter is already
// running, while loading, or while the parent form is applying its own flat look. The form is
// asked only when the parent is a TVadToolBarForm and the link is set.
bool TVadToolBarPager::TonesBlocked() const {
  if (FData->FItonesBeingSet || LoadingState()) return true;
  return dynamic_cast<TVadToolBarForm*>(Parent()) && TonesLinks.FormApplyingFlatLook &&
         TonesLinks.FormApplyingFlatLook();
}

// Records already there are kept and refilled, so pointers handed out earlier stay good when the
// tones change.
void TVadToolBarPager::MakeToneRecords() {
  if (!FData->FTonePageAppearance) FData->FTonePageAppearance = std::make_unique<TVistaBackground>();
  if (!FData->FToneCaptionAppearance) FData->FToneCaptionAppearance = std::make_unique<TCaptionAppearance>();
  if (!FData->FToneTabAppearance) FData->FToneTabAppearance = std::make_unique<TTabAppearance>();
  if (!FData->FToneToolBarAppearance) FData->FToneToolBarAppearance = std::make_unique<TToolBarAppearance>();
  if (!FData->FToneGlowButtonAppearance) FData->FToneGlowButtonAppearance = std::make_unique<TGlowButtonAppearance>();
  if (!FData->FTonePageGlowButtonAppearance)
    FData->FTonePageGlowButtonAppearance = std::make_unique<TGlowButtonAppearance>();
  if (!FData->FToneGroupAppearance) FData->FToneGroupAppearance = std::make_unique<TGroupAppearance>();
  // A plain pointer into a record that the unique_ptr owns; the record must not be replaced while
  // this points to it.
  FData->FTabAppearance = FData->FToneTabAppearance.get();
}

// Does nothing on a pager that is already flat: a second run would save the cleared glass flag
// over the real one, and RevertFlatLook could not bring the glass back.
void TVadToolBarPager::ApplyFlatLook() {
  if (FData->FMetro) return;
  FData->FOldAeroVista = FData->FIsAeroVista;
  FData->FIsAeroVista = false;
  FData->FMetro = FData->FItones = true;
  FData->FTabRoundEdges = FData->FShow3D = FData->FShadow = false;
  SetDoubleBuffered(true);
  FData->FUseCaptionLayer = false;
  if (TonesLinks.ShowCaptionLayer) TonesLinks.ShowCaptionLayer(false);
  // A null region takes away any cut shape, so the whole window rectangle shows again.
  if (HandleAllocated()) SetWindowRgn(Handle(), nullptr, TRUE);
  TControlStyle Style = ControlStyle();
  SetControlStyle(Style.Exclude(csParentBackground));
}

// Undoes ApplyFlatLook and does nothing unless FMetro is set. The glass state comes back from the
// saved value, while round edges, shadow and 3D are simply switched on.
void TVadToolBarPager::RevertFlatLook() {
  if (!FData->FMetro) return;
  FData->FIsAeroVista = FData->FOldAeroVista;
  FData->FUseCaptionLayer = true;
  if (TonesLinks.ShowCaptionLayer) TonesLinks.ShowCaptionLayer(true);
  FData->FItones = FData->FMetro = false;
  FData->FTabRoundEdges = FData->FShadow = FData->FShow3D = true;
  SetDoubleBuffered(true);
  if (FData->FIsAeroVista) {
    TControlStyle Style = ControlStyle();
    SetControlStyle(Style.Include(csParentBackground));
  }
  if (TonesLinks.RebuildSystemButtons) TonesLinks.RebuildSystemButtons(false);
  if (dynamic_cast<TVadToolBarForm*>(Parent()) && TonesLinks.FormLeaveTones) TonesLinks.FormLeaveTones();
  ApplyPageToolBarTones(false);
  SendToAppButton(WM_TBSETMETRO, 0);
  // Kept for last, so that the window is made again with the flags and control style already
  // restored.
  if (HandleAllocated()) RecreateWnd();
}

void TVadToolBarPager::SendToAppButton(uint16_t Message, WPARAM Param) {
  // Perform calls the control's message handling directly, without the message queue, so the
  // button has reacted by the time this returns.
  if (TControl* App = FindAppButton(*this)) App->Perform(Message, Param, 0);
}

void TVadToolBarPager::ApplyPageToolBarTones(bool Apply) {
  for (int I = 0; I < VadPageCount(); ++I) {
    if (Apply) VadPages(I)->ApplyToolBarTones();
    else VadPages(I)->ResetToolBarTones();
  }
}

// Narrowed by one pixel and widened back, so that everything is laid out again.
void TVadToolBarPager::ForceFullLayout() {
  Invalidate();
  if (TVadPage* Page = ActivePage()) Page->Invalidate();
  const int W = Width();
  SetWidth(W - 1);
  SetWidth(W);
}

// Hover colours come from W.Hover, and pressed ones from W.Selected. The flat look passes Checked
// as false, which leaves the checked colours as the clearing left them; the Office looks give them
// the selected tones.
void TVadToolBarPager::ToneGlowButtons(const TColorTones& W, TColor Color, TColor Mirror, bool Checked) {
  TGlowButtonAppearance& G = *FData->FToneGlowButtonAppearance;
  ClearGlowButtonColors(&G);
  G.SetColor(Color);
  G.SetColorTo(clNone);
  G.SetBorderColor(clNone);
  G.SetColorMirror(Mirror);
  G.SetColorMirrorTo(clNone);
  G.SetColorHot(W.Hover.BrushColor);
  G.SetColorMirrorHot(W.Hover.BrushColor);
  G.SetColorHotTo(clNone);
  G.SetColorMirrorHotTo(clNone);
  G.SetBorderColorHot(W.Hover.BorderColor);
  G.SetTextColorHot(W.Hover.TextColor);
  G.SetTextColorDown(W.Selected.TextColor);
  G.SetColorDown(W.Selected.BrushColor);
  G.SetColorMirrorDown(W.Selected.BrushColor);
  G.SetColorDownTo(clNone);
  G.SetColorMirrorDownTo(clNone);
  G.SetBorderColorDown(W.Selected.BorderColor);
  if (Checked) {
    G.SetColorChecked(W.Selected.BrushColor);
    G.SetColorCheckedTo(clNone);
    G.SetColorMirrorChecked(clNone);
    G.SetColorMirrorCheckedTo(clNone);
    G.SetBorderColorChecked(W.Selected.BorderColor);
  }
  ClearGlowButtonColors(FData->FTonePageGlowButtonAppearance.get());
  // The page's buttons get the same colours as a copy, so this has to follow the last change to G.
  FData->FTonePageGlowButtonAppearance->Assign(G);
}

// The order matters: the flat look first, then the records, which FillFlatTones dereferences
// without a check, and only then the form, page toolbars and application button, which are told
// once the new tones are in place.
void TVadToolBarPager::ApplyColorTones(const TColorTones& ATones) {
  if (TonesBlocked()) return;
  // The guard needs a name: an unnamed temporary would clear the flag at the end of this statement
  // instead of at the end of the method.
  TSettingTones Guard(FData->FItonesBeingSet);
  ApplyFlatLook();
  MakeToneRecords();
  FillFlatTones(ATones);
  ResizePages();
  if (TonesLinks.RebuildSystemButtons) TonesLinks.RebuildSystemButtons(true);
  if (dynamic_cast<TVadToolBarForm*>(Parent()) && TonesLinks.FormTones) TonesLinks.FormTones(ATones, nullptr);
  ApplyPageToolBarTones(true);
  SendToAppButton(WM_TBSETMETRO, 1);
  ForceFullLayout();
}

// The tab row is painted in the Selected tone and the selected tab in the Background tone, the
// same as the page, so the selected tab runs into its page.
void TVadToolBarPager::FillFlatTones(const TColorTones& T) {
  FillPage(*FData->FTonePageAppearance, T.Background.BrushColor, T.Foreground.BorderColor);
  SetColor(T.Background.BrushColor);
  if (FData->FQuickAccessToolBar && TonesLinks.QuickAccessTones)
    TonesLinks.QuickAccessTones(T.Background.BrushColor, T);
  FData->FToneCaptionAppearance->SetCaptionColor(T.Background.BrushColor);
  FData->FToneCaptionAppearance->SetCaptionTextColor(T.Background.TextColor);
  TTabAppearance& A = *FData->FToneTabAppearance;
  ClearTabs(A, T.Selected.BrushColor);
  A.SetTextColor(T.Background.TextColor);
  A.SetColorSelected(T.Background.BrushColor);
  A.SetBorderColorSelected(T.Background.BrushColor);
  A.SetTextColorSelected(T.Background.TextColor);
  A.SetColorHot(T.Hover.BrushColor);
  A.SetBorderColorHot(T.Hover.BorderColor);
  A.SetTextColorHot(T.Hover.TextColor);
  FillTabStates(A, T);
  FillToolBars(*FData->FToneToolBarAppearance, T.Background.BrushColor, T.Foreground.BorderColor);
  FData->FToolBarCaptionTextColor = T.Background.TextColor;
  // Fill and mirror get the same colour, so the button's face is one even tone.
  ToneGlowButtons(T, T.Background.BrushColor, T.Background.BrushColor, false);
  TGroupAppearance& G = *FData->FToneGroupAppearance;
  G.SetColor(T.Selected.BrushColor);
  G.SetColorTo(clNone);
  G.SetColorMirror(clNone);
  G.SetColorMirrorTo(clNone);
  G.SetTextColor(T.Selected.TextColor);
}

// Builds one tone set for the buttons, switches the look by Style, fills the records, then passes
// the tones on. Only gsOffice2013 goes through ApplyFlatLook; every other style, gsOffice2016
// included, leaves the flat look first and then turns the tones on again.
void TVadToolBarPager::SetOfficeTones(const TOfficeTones& Tones, TGroupStyle Style) {
  if (TonesBlocked()) return;
  TSettingTones Guard(FData->FItonesBeingSet);
  // Stands in when no application colours are given. App may refer to it, so it has to live as
  // long as App is used.
  const TAppColor Defaults;
  const TAppColor& App = Tones.App ? *Tones.App : Defaults;
  // A copy, so the caller's set stays unchanged: background and foreground remain those of the
  // buttons, while hover and selected are replaced by the application colours.
  TColorTones W = Tones.Buttons;
  W.Hover = {App.HoverColor(), App.HoverBorderColor(), App.HoverTextColor()};
  W.Selected = {App.SelectedColor(), App.SelectedBorderColor(), App.SelectedTextColor()};
  // Stored before the records are filled, because FillOfficeTones and ToneTabs read the tones from
  // this field and not from the parameter.
  FData->FOfficeTones = Tones;
  FData->FOffice2013 = true;
  FData->FGroupStyle = Style;
  if (Style == gsOffice2013) {
    // Run in full again, so an already flat pager saves its already cleared glass state.
    FData->FMetro = false;
    ApplyFlatLook();
  } else {
    RevertFlatLook();
    // Must follow RevertFlatLook, which clears FItones when the pager was flat and switches 3D and
    // shadow on; both are switched off again below.
    FData->FItones = true;
    SetWin7ScenicRibbon(true);
    FData->FShow3D = FData->FShadow = false;
    SetDoubleBuffered(true);
  }
  MakeToneRecords();
  FillOfficeTones(W, Style);
  ResizePages();
  if (TonesLinks.RebuildSystemButtons) TonesLinks.RebuildSystemButtons(true);
  // The form and the shared first tone set treat both styles alike, although gsOffice2016 did not
  // take the flat branch above.
  const bool Flat2013 = Style == gsOffice2013 || Style == gsOffice2016;
  if (Flat2013 && dynamic_cast<TVadToolBarForm*>(Parent()) && TonesLinks.FormTones) TonesLinks.FormTones(W, &App);
  if (Flat2013) {
    TColorTones& First = MetroTones();
    First.Background.BrushColor = First.Background.BorderColor = Tones.Tab.Background.BrushColor;
    First.Background.TextColor = TColor(0);
    First.Hover = W.Hover;
    First.Selected = W.Selected;
  }
  ApplyPageToolBarTones(true);
  // Filled for every style, and before the message to the application button goes out.
  TColorTones& Second = Office2013Tones();
  Second.Background.BrushColor = App.AppButtonColor();
  Second.Background.TextColor = App.TextColor();
  Second.Hover.BrushColor = App.AppButtonHoverColor();
  Second.Hover.BorderColor = App.HoverBorderColor();
  Second.Selected = {App.AppButtonColor(), App.SelectedBorderColor(), App.SelectedTextColor()};
  SendToAppButton(WM_TBSETOFFICE2013, 1);
  ForceFullLayout();
}

// The three sets are mixed: the page and toolbars take their fill from Tab and their border from
// Buttons, the caption and quick access toolbar take Pager's background. W is the buttons' set
// with the application's hover and selected colours already put in.
void TVadToolBarPager::FillOfficeTones(const TColorTones& W, TGroupStyle Style) {
  const TOfficeTones& O = FData->FOfficeTones;
  FillPage(*FData->FTonePageAppearance, O.Tab.Background.BrushColor, O.Buttons.Foreground.BorderColor);
  SetColor(O.Buttons.Background.BrushColor);
  if (FData->FQuickAccessToolBar && TonesLinks.QuickAccessTones)
    TonesLinks.QuickAccessTones(O.Pager.Background.BrushColor, W);
  FData->FToneCaptionAppearance->SetCaptionColor(O.Pager.Background.BrushColor);
  FData->FToneCaptionAppearance->SetCaptionTextColor(O.Pager.Background.TextColor);
  ToneTabs(O.Tab, O.Pager, Style);
  FillToolBars(*FData->FToneToolBarAppearance, O.Tab.Background.BrushColor, O.Buttons.Foreground.BorderColor);
  FData->FToolBarCaptionTextColor = clGray;
  ToneGlowButtons(W, O.Tab.Background.BrushColor, O.Buttons.Background.BrushColor, true);
}

void TVadToolBarPager::ToneTabs(const TColorTones& Tab, const TColorTones& Pager, TGroupStyle Style) {
  // Needed because RevertFlatLook may just have switched the round edges on.
  FData->FTabRoundEdges = false;
  TTabAppearance& A = *FData->FToneTabAppearance;
  ClearTabs(A, Pager.Background.BrushColor);
  A.SetTextColor(Tab.Background.TextColor);
  A.SetColorSelected(Tab.Background.BrushColor);
  A.SetBorderColorSelected(Tab.Selected.BorderColor);
  A.SetColorHot(Tab.Hover.BrushColor);
  A.SetColorHotTo(clNone);
  A.SetBorderColorHot(Tab.Hover.BorderColor);
  const TAppColor Defaults;
  const TAppColor& App = FData->FOfficeTones.App ? *FData->FOfficeTones.App : Defaults;
  A.SetTextColorHot(Style == gsOffice2013 ? App.AppButtonColor() : Tab.Hover.TextColor);
  // Reads the hot text colour, so it must come after the line that sets it. For gsOffice2013 both
  // hot and selected text end up in the application button's colour; only gsOffice2016 takes the
  // Tab set's own selected text.
  A.SetTextColorSelected(Style == gsOffice2016 ? Tab.Selected.TextColor : A.TextColorHot());
  FillTabStates(A, Tab);
}

// Nothing is repainted here: the next styler change leaves the flat look. The
// pages are placed again at once, as their inset depends on the tones.
void TVadToolBarPager::ClearOfficeTones() {
  FData->FOffice2013 = false;
  FData->FGroupStyle = gsClassic;
  // FMetro is left alone. With FItones off, the next StylerChanged calls RevertFlatLook, which
  // still finds FMetro set on a flat pager and undoes the look.
  FData->FItones = false;
  FData->FOfficeTones = TOfficeTones{};
  SendToAppButton(WM_TBSETOFFICE2013, 0);
  RibbonPagerBehaviour().Resized(*this);
}

// The pager's own record is used with tones on, except for gsOffice2013 and gsOffice2016, where
// the styler's is returned even if the record exists. Either way the caller does not own the
// result.
TGroupAppearance* TVadToolBarPager::DefaultGroupAppearance() const {
  const bool Own = FData->FItones && FData->FToneGroupAppearance && FData->FGroupStyle != gsOffice2013 &&
                   FData->FGroupStyle != gsOffice2016;
  return Own ? FData->FToneGroupAppearance.get() : CurrentStyler()->GroupAppearance();
}

void TVadToolBarPager::StylerChanged(int Kind) {
  Invalidate();
  // A detached pager repaints itself but passes nothing on and keeps its look.
  if (FData->FTonesDetached) return;
  if (TVadPage* Page = ActivePage()) Page->Invalidate();
  if (TonesLinks.SystemButtonsStylerChanged) TonesLinks.SystemButtonsStylerChanged(Kind);
  if (FData->FQuickAccessToolBar && TonesLinks.QuickAccessStylerChanged) TonesLinks.QuickAccessStylerChanged(Kind);
  // While tones are in force a styler change must not undo them; without them, a pager that is
  // still flat goes back here.
  if (!FData->FItones) RevertFlatLook();
}

}  // namespace vad_toolbar
