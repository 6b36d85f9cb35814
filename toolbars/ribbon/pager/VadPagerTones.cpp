// The ribbon's colour tones: the flat look from one tone set, the Office looks
// from a set per part, and the styler change that leaves the flat look. The
// tones fill records of the pager's own, which the painters read instead of
// the styler's while the tones are in force.
#include "platform/gdi/Gdi.h"
#include "toolbars/glow/GlowButtonTones.h"
#include "toolbars/ribbon/pager/VadToolBarPagerPrivate.h"
#include "toolbarbase/VadToolBarUtils.h"
#include "toolbars/ribbon/pager/VadPage.h"
#include "toolbars/ribbon/pager/VadPagerInternal.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

namespace vad_toolbar {

namespace {

using TPagerFields = TVadToolBarPager::TFields;

// The caption, help, expand/collapse and MDI buttons take the look in force;
// withGlyphs paints the caption buttons' glyphs again too.
void RebuildSystemButtons(TVadToolBarPager& pager, bool withGlyphs) {
  pager.UpdateCaptionButtons(withGlyphs);
  pager.UpdateHelpButton();
  pager.UpdateExpandCollapseButton();
  pager.UpdateMDIButtons(true);
}

// Set for the length of one tone setter, so a setter reached from inside it does nothing.
class TSettingTones {
 public:
  // The flag is a reference into the pager's fields, and TonesBlocked reads it. The destructor
  // clears it on every way out, an early return or an exception included. It writes false rather
  // than the earlier value, so a setter must test TonesBlocked before making one: a nested guard
  // would unlock the outer setter too early.
  explicit TSettingTones(bool& flag) : FFlag(flag) { FFlag = true; }
  ~TSettingTones() { FFlag = false; }
  TSettingTones(const TSettingTones&) = delete;
  TSettingTones& operator=(const TSettingTones&) = delete;

 private:
  bool& FFlag;
};

// The tone records are reused from one tone set to the next, so the three further colours are
// emptied each time; otherwise a colour left there would still mix into the flat face.
void FillPage(TVistaBackground& page, TColor color, TColor border) {
  page.SetColor(color);
  page.SetBorderColor(border);
  page.SetColorTo(clNone);
  page.SetColorMirror(clNone);
  page.SetColorMirrorTo(clNone);
}

void FillToolBars(TToolBarAppearance& a, TColor color, TColor border) {
  a.Color()->SetColor(color);
  a.Color()->SetColorTo(clNone);
  a.ColorHot()->SetColor(clNone);
  a.ColorHot()->SetColorTo(clNone);
  a.SetBorderColor(border);
}

// Call this last when filling tabs: the border of the selected tab under the mouse is copied from
// BorderColorSelected as it stands, so that one must be set before.
void FillTabStates(TTabAppearance& a, const TColorTones& t) {
  a.SetColorDisabled(t.Disabled.BrushColor);
  a.SetBorderColorDisabled(t.Disabled.BorderColor);
  a.SetTextColorDisabled(t.Disabled.TextColor);
  a.SetBorderColorSelectedHot(a.BorderColorSelected());
}

// Comes before the other tab setters, since clearing the colours afterwards would undo them. The
// plain tab colour is read back from the background just set, so an unselected tab has the colour
// of the strip behind it.
void ClearTabs(TTabAppearance& a, TColor background) {
  a.ClearColors();
  a.BackGround()->SetColor(background);
  a.BackGround()->SetColorTo(clNone);
  a.SetColor(a.BackGround()->Color());
}

// The tone records, made on first use; the tab painters read the tone tab record from now on.
void MakeToneRecords(TPagerFields& f) {
  // A record that exists is kept, not made anew, so a pointer to it stays good when the tones
  // change. The price is that its old colours stay too, and the fill functions have to overwrite
  // them.
  if (!f.FTonePageAppearance) f.FTonePageAppearance = std::make_unique<TVistaBackground>();
  if (!f.FToneCaptionAppearance) f.FToneCaptionAppearance = std::make_unique<TCaptionAppearance>();
  if (!f.FToneTabAppearance) f.FToneTabAppearance = std::make_unique<TTabAppearance>();
  if (!f.FToneToolBarAppearance) f.FToneToolBarAppearance = std::make_unique<TToolBarAppearance>();
  if (!f.FToneGlowButtonAppearance) f.FToneGlowButtonAppearance = std::make_unique<TGlowButtonAppearance>();
  if (!f.FTonePageGlowButtonAppearance) f.FTonePageGlowButtonAppearance = std::make_unique<TGlowButtonAppearance>();
  if (!f.FToneGroupAppearance) f.FToneGroupAppearance = std::make_unique<TGroupAppearance>();
  f.FTabAppearance = f.FToneTabAppearance.get();
}

// The tab set colours the tabs and the pager set only the strip behind them. The style decides
// where the hover and selected text colours come from.
void ToneTabs(TPagerFields& f, const TColorTones& tab, const TColorTones& pager, TGroupStyle style) {
  f.FTabRoundEdges = false;
  TTabAppearance& a = *f.FToneTabAppearance;
  ClearTabs(a, pager.Background.BrushColor);
  a.SetTextColor(tab.Background.TextColor);
  a.SetColorSelected(tab.Background.BrushColor);
  a.SetBorderColorSelected(tab.Selected.BorderColor);
  a.SetColorHot(tab.Hover.BrushColor);
  a.SetColorHotTo(clNone);
  a.SetBorderColorHot(tab.Hover.BorderColor);
  // Stands in when no app colours were given. It is a named local because app may refer to it
  // until the function ends.
  const TAppColor defaults;
  const TAppColor& app = f.FOfficeTones.App ? *f.FOfficeTones.App : defaults;
  a.SetTextColorHot(style == gsOffice2013 ? app.AppButtonColor() : tab.Hover.TextColor);
  // The app colour marks the selected tab where it reads on the tab's face.
  const bool unreadable = style == gsOffice2013 && ColorContrast(a.TextColorHot(), tab.Background.BrushColor) < 3;
  // With gsOffice2013 and a contrast of 2.5 between the app colour and the tab face, unreadable is
  // true and the tab set's own selected text colour is taken; at 3 or more the app colour stays.
  // gsOffice2016 takes the tab set's colour whatever the contrast, and the other styles repeat
  // their hover text colour.
  a.SetTextColorSelected(style == gsOffice2016 || unreadable ? tab.Selected.TextColor : a.TextColorHot());
  FillTabStates(a, tab);
}

// The first record is filled and then assigned whole to the page's one, so both hold the same
// colours. Neither pointer is tested, so MakeToneRecords must have run before.
void ToneGlowButtons(TPagerFields& f, const TColorTones& w, TColor color, TColor mirror, bool checked) {
  TGlowButtonAppearance& g = *f.FToneGlowButtonAppearance;
  ClearGlowButtonColors(&g);
  FillGlowToneColors(g, w, {color, mirror, clNone}, checked);
  ClearGlowButtonColors(f.FTonePageGlowButtonAppearance.get());
  f.FTonePageGlowButtonAppearance->Assign(g);
}

// Perform calls the button's message handling directly, not through the queue, so the button has
// taken the message before the caller's next step. Without an application button nothing happens.
void SendToAppButton(TVadToolBarPager& p, uint16_t message, WPARAM param) {
  if (TControl* app = FindAppButton(p)) app->Perform(message, param, 0);
}

// When applying, run this after the tone records are filled: no colours are passed along, only the
// request to take them.
void ApplyPageToolBarTones(TVadToolBarPager& p, bool apply) {
  for (int i = 0; i < p.VadPageCount(); ++i) {
    if (apply) p.VadPages(i)->ApplyToolBarTones();
    else p.VadPages(i)->ResetToolBarTones();
  }
}

// Narrowed by one pixel and widened back, so that everything is laid out again.
void ForceFullLayout(TVadToolBarPager& p) {
  p.Invalidate();
  if (TVadPage* page = p.ActivePage()) page->Invalidate();
  // At a width of 800 the calls ask for 799 and then 800. The width is saved first because Width()
  // has already changed by the second call.
  const int w = p.Width();
  p.SetWidth(w - 1);
  p.SetWidth(w);
}

// What a page's toolbars learn of its pager's tones.
class TPageTonesLink : public IVadToolBarTonesPager {
 public:
  // The page owns its link, so the reference holds for as long as the link lives. The pager is not
  // stored but looked up on each call, so a page that changes pagers, or whose pager drops its
  // tones, gives the right answer at once.
  explicit TPageTonesLink(const TVadPage& page) : FPage(page) {}
  bool UsesTones() const override { return Pager() != nullptr; }
  const TToolBarAppearance* ToneToolBarAppearance() const override {
    return Pager() ? Pager()->ToneToolBarAppearance() : nullptr;
  }
  TColor ToolBarCaptionTextColor() const override { return Pager() ? Pager()->ToolBarCaptionTextColor() : clNone; }

 private:
  // The page's pager while it uses tones.
  const TVadToolBarPager* Pager() const {
    // A page without a pager and a pager without tones both give null, which is why the methods
    // above need a single test.
    const TVadToolBarPager* p = FPage.VadToolBarPager();
    return p && p->UsesTones() ? p : nullptr;
  }
  const TVadPage& FPage;
};

}  // namespace

// Null both when the pager has no parent and when the parent does not implement IVadPagerForm, so
// callers test the result before using it.
IVadPagerForm* RibbonFormOf(const TVadToolBarPager& pager) { return dynamic_cast<IVadPagerForm*>(pager.Parent()); }

// Made at the first call and then kept, so later calls return the same pointer, which the page
// goes on owning. It is not null even for a page without a pager; ask UsesTones whether there are
// tones to take.
IVadToolBarTonesPager* TVadPage::TonesPager() const {
  if (!FTonesLink) FTonesLink = std::make_unique<TPageTonesLink>(*this);
  return FTonesLink.get();
}

void TVadPage::ApplyToolBarTones() {
  for (int i = 0; i < VadToolBarCount(); ++i) VadToolBars(i)->ApplyPagerTones();
}

// RevertFlatLook gets here after it has cleared FItones and FMetro, so toolbars that ask about the
// pager's state while resetting find the flat look already gone.
void TVadPage::ResetToolBarTones() {
  for (int i = 0; i < VadToolBarCount(); ++i) VadToolBars(i)->ResetPagerTones();
}

// Looks only at the pager's direct children and compares class names; the first match wins. Null
// when there is none.
TControl* FindAppButton(const TVadToolBarPager& pager) {
  for (int i = 0; i < pager.ControlCount(); ++i)
    if (pager.Controls(i)->ClassName() == u"DOROREVUZODUDAV") return pager.Controls(i);
  return nullptr;
}

// A setter that finds this true drops its tones; they are not kept for later. The form is asked
// because the setters themselves hand tones to it, and a form busy with its own flat look must not
// start another round through the pager.
bool TVadToolBarPager::TonesBlocked() const {
  if (FData->FItonesBeingSet || LoadingState()) return true;
  const IVadPagerForm* form = RibbonFormOf(*this);
  return form && form->ApplyingFlatLook();
}

void TVadToolBarPager::ApplyFlatLook() {
  // Without this test a second call would save the FIsAeroVista that the first one cleared, and a
  // saved true would be lost to RevertFlatLook.
  if (FData->FMetro) return;
  FData->FOldAeroVista = FData->FIsAeroVista;
  FData->FIsAeroVista = false;
  FData->FMetro = FData->FItones = true;
  FData->FTabRoundEdges = FData->FShow3D = FData->FShadow = false;
  SetDoubleBuffered(true);
  FData->FUseCaptionLayer = false;
  // A null region gives the window back its full rectangle. HandleAllocated is tested first
  // because asking for Handle() would create the window.
  if (HandleAllocated()) SetWindowRgn(Handle(), nullptr, TRUE);
  TControlStyle style = ControlStyle();
  SetControlStyle(style.Exclude(csParentBackground));
}

// Undoes ApplyFlatLook, and does nothing when the pager is not flat. Only the glass state comes
// back from a saved value; round edges, shadow and 3D are set to true whatever they were before.
void TVadToolBarPager::RevertFlatLook() {
  if (!FData->FMetro) return;
  FData->FIsAeroVista = FData->FOldAeroVista;
  FData->FUseCaptionLayer = true;
  FData->FItones = FData->FMetro = false;
  FData->FTabRoundEdges = FData->FShadow = FData->FShow3D = true;
  SetDoubleBuffered(true);
  if (FData->FIsAeroVista) {
    TControlStyle style = ControlStyle();
    SetControlStyle(style.Include(csParentBackground));
  }
  // Runs after the flags above are set back, since the buttons take the look in force at the time
  // of the call.
  RebuildSystemButtons(*this, false);
  if (IVadPagerForm* form = RibbonFormOf(*this)) form->LeaveTones();
  ApplyPageToolBarTones(*this, false);
  SendToAppButton(*this, WM_TBSETMETRO, 0);
  // Last, because it replaces the window: a handle read before RevertFlatLook is stale afterwards.
  if (HandleAllocated()) RecreateWnd();
}

// Works from data to readers: flags, records and colours first, then the pages, buttons, form,
// toolbars and application button that read them, and the full layout at the end. Moving a reader
// up would show it the colours of the previous tones.
void TVadToolBarPager::ApplyColorTones(const TColorTones& tones) {
  if (TonesBlocked()) return;
  TSettingTones guard(FData->FItonesBeingSet);
  ApplyFlatLook();
  MakeToneRecords(*FData);
  FillFlatTones(tones);
  ResizePages();
  RebuildSystemButtons(*this, true);
  if (IVadPagerForm* form = RibbonFormOf(*this)) form->TakePagerTones(tones, nullptr);
  ApplyPageToolBarTones(*this, true);
  SendToAppButton(*this, WM_TBSETMETRO, 1);
  ForceFullLayout(*this);
}

// Background colours the page, the caption and the selected tab alike, border of that tab
// included, so the selected tab runs into its page without a line. Selected colours the tab strip
// and the groups instead.
void TVadToolBarPager::FillFlatTones(const TColorTones& t) {
  FillPage(*FData->FTonePageAppearance, t.Background.BrushColor, t.Foreground.BorderColor);
  SetColor(t.Background.BrushColor);
  ToneQuickAccess(*this, t.Background.BrushColor, t);
  FData->FToneCaptionAppearance->SetCaptionColor(t.Background.BrushColor);
  FData->FToneCaptionAppearance->SetCaptionTextColor(t.Background.TextColor);
  TTabAppearance& a = *FData->FToneTabAppearance;
  ClearTabs(a, t.Selected.BrushColor);
  a.SetTextColor(t.Background.TextColor);
  a.SetColorSelected(t.Background.BrushColor);
  a.SetBorderColorSelected(t.Background.BrushColor);
  a.SetTextColorSelected(t.Background.TextColor);
  a.SetColorHot(t.Hover.BrushColor);
  a.SetBorderColorHot(t.Hover.BorderColor);
  a.SetTextColorHot(t.Hover.TextColor);
  FillTabStates(a, t);
  FillToolBars(*FData->FToneToolBarAppearance, t.Background.BrushColor, t.Foreground.BorderColor);
  FData->FToolBarCaptionTextColor = t.Background.TextColor;
  ToneGlowButtons(*FData, t, t.Background.BrushColor, t.Background.BrushColor, false);
  TGroupAppearance& g = *FData->FToneGroupAppearance;
  g.SetColor(t.Selected.BrushColor);
  g.SetColorTo(clNone);
  g.SetColorMirror(clNone);
  g.SetColorMirrorTo(clNone);
  g.SetTextColor(t.Selected.TextColor);
}

void TVadToolBarPager::SetOfficeTones(const TOfficeTones& tones, TGroupStyle style) {
  if (TonesBlocked()) return;
  TSettingTones guard(FData->FItonesBeingSet);
  const TAppColor defaults;
  const TAppColor& app = tones.App ? *tones.App : defaults;
  // A copy of the button tones whose hover and selected parts are replaced by the app colours. The
  // caller's own button hover and selected tones therefore show up nowhere in the glow buttons.
  TColorTones w = tones.Buttons;
  w.Hover = {app.HoverColor(), app.HoverBorderColor(), app.HoverTextColor()};
  w.Selected = {app.SelectedColor(), app.SelectedBorderColor(), app.SelectedTextColor()};
  // Stored before the fill, because FillOfficeTones and ToneTabs read the tones from here and not
  // from a parameter.
  FData->FOfficeTones = tones;
  FData->FOffice2013 = true;
  FData->FGroupStyle = style;
  if (style == gsOffice2013) {
    // Run in full again, so an already flat pager saves its already cleared glass state.
    FData->FMetro = false;
    ApplyFlatLook();
  } else {
    // On a flat pager this clears FItones and switches shadow and 3D on, so the lines below set
    // all three again. On a pager that is not flat it returns at once.
    RevertFlatLook();
    FData->FItones = true;
    SetWin7ScenicRibbon(true);
    FData->FShow3D = FData->FShadow = false;
    SetDoubleBuffered(true);
  }
  MakeToneRecords(*FData);
  FillOfficeTones(w, style);
  ResizePages();
  RebuildSystemButtons(*this, true);
  // gsOffice2016 took the second branch above, with the flat look reverted, yet it shares this
  // hand-over to the form and to MetroTones with gsOffice2013.
  const bool flat2013 = style == gsOffice2013 || style == gsOffice2016;
  if (IVadPagerForm* form = RibbonFormOf(*this); form && flat2013) form->TakePagerTones(w, &app);
  if (flat2013) {
    // Written in place through the reference: parts not assigned here, such as Foreground, keep
    // what they held.
    TColorTones& first = MetroTones();
    first.Background.BrushColor = first.Background.BorderColor = tones.Tab.Background.BrushColor;
    first.Background.TextColor = TColor(0);
    first.Hover = w.Hover;
    first.Selected = w.Selected;
  }
  ApplyPageToolBarTones(*this, true);
  TColorTones& second = Office2013Tones();
  second.Background.BrushColor = app.AppButtonColor();
  second.Background.TextColor = app.TextColor();
  second.Hover.BrushColor = app.AppButtonHoverColor();
  second.Hover.BorderColor = app.HoverBorderColor();
  second.Selected = {app.AppButtonColor(), app.SelectedBorderColor(), app.SelectedTextColor()};
  SendToAppButton(*this, WM_TBSETOFFICE2013, 1);
  ForceFullLayout(*this);
}

// The page takes the same face colour as the selected tab, so the two join, while the strip,
// caption and quick access bar take the pager set. Hover and selected colours come from w, which
// carries the app colours, not from the stored button tones.
void TVadToolBarPager::FillOfficeTones(const TColorTones& w, TGroupStyle style) {
  const TOfficeTones& o = FData->FOfficeTones;
  FillPage(*FData->FTonePageAppearance, o.Tab.Background.BrushColor, o.Buttons.Foreground.BorderColor);
  SetColor(o.Buttons.Background.BrushColor);
  ToneQuickAccess(*this, o.Pager.Background.BrushColor, w);
  FData->FToneCaptionAppearance->SetCaptionColor(o.Pager.Background.BrushColor);
  FData->FToneCaptionAppearance->SetCaptionTextColor(o.Pager.Background.TextColor);
  ToneTabs(*FData, o.Tab, o.Pager, style);
  FillToolBars(*FData->FToneToolBarAppearance, o.Tab.Background.BrushColor, o.Buttons.Foreground.BorderColor);
  // Grey captions under the groups, darker or lighter where grey would not read.
  const TColor face = o.Tab.Background.BrushColor;
  // A contrast of exactly 3 keeps grey. At a contrast of 2, a face with luminance 0.3 gets the
  // dark 0x424242 and one with 0.1 the light 0xC8C8C8.
  FData->FToolBarCaptionTextColor = ColorContrast(clGray, face) >= 3 ? clGray
                                    : RelativeLuminance(face) > 0.18 ? TColor(0x424242)
                                                                     : TColor(0xC8C8C8);
  ToneGlowButtons(*FData, w, o.Tab.Background.BrushColor, o.Buttons.Background.BrushColor, true);
}

// Nothing is repainted here: the next styler change leaves the flat look. The
// pages are placed again at once, as their inset depends on the tones.
void TVadToolBarPager::ClearOfficeTones() {
  FData->FOffice2013 = false;
  FData->FGroupStyle = gsClassic;
  // FMetro is left as it is. StylerChanged sees FItones false and calls RevertFlatLook, which
  // still finds FMetro set on a flat pager and so does its work.
  FData->FItones = false;
  FData->FOfficeTones = TOfficeTones{};
  SendToAppButton(*this, WM_TBSETOFFICE2013, 0);
  TPagerLife::Resized(*this);
}

TGroupAppearance* TVadToolBarPager::DefaultGroupAppearance() const {
  // FItones is tested as well as the pointer, because the record outlives the tones it was made
  // for. The result is borrowed from the pager or its styler; the caller must not free it.
  const bool own = FData->FItones && FData->FToneGroupAppearance && FData->FGroupStyle != gsOffice2013 &&
                   FData->FGroupStyle != gsOffice2016;
  return own ? FData->FToneGroupAppearance.get() : CurrentStyler()->GroupAppearance();
}

void TVadToolBarPager::StylerChanged(int kind) {
  Invalidate();
  // A detached pager only repaints itself; its buttons, quick access bar and look stay as they
  // are.
  if (FData->FTonesDetached) return;
  if (TVadPage* page = ActivePage()) page->Invalidate();
  // The scenic switch (kind 11) changes the caption buttons' glyphs; other changes only the buttons' looks.
  UpdateCaptionButtons(kind == 11);
  // The application button paints in the styler's colours, which just changed.
  if (TControl* app = FindAppButton(*this)) app->Invalidate();
  UpdateHelpButton();
  UpdateExpandCollapseButton();
  if (IVadPagerQuickAccess* bar = QuickAccessOf(*this)) bar->StylerChanged(kind);
  // Tones in force survive a styler change. This comes last because leaving the flat look may
  // recreate the window.
  if (!FData->FItones) RevertFlatLook();
}

}  // namespace vad_toolbar
