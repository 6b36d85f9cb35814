#pragma once
// Private: what the ribbon pager's units share inside toolbars/ribbon/pager.
#include "toolbars/ribbon/pager/VadPagerLinks.h"
#include "toolbars/ribbon/pager/VadToolBarPager.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/glow/GlowButtonTypes.h"

namespace vad_toolbar {

// A small bitmap's canvas that measures tab and group captions.
TCanvas* MeasuringCanvas();

// ---- tab glow (VadPagerTabGlow.cpp) ----
// Starts (or turns) the glow of a page's tab, as the pager's mouse handling
// does on hover (+20, gsHover), on leaving (-20, gsHover) and on a click (+20,
// gsPush); no new glow while tones are in force or the glow interval is 0.
void StartTabGlow(TVadToolBarPager& pager, int pageIndex, int timeInc, TGlowState state);
// ---- quick access toolbar (VadPagerQuickAccess.cpp) ----
// The pager's quick access toolbar, `nullptr` without one.
IVadPagerQuickAccess* QuickAccessOf(const TVadToolBarPager& pager);
// The pager has a quick access toolbar and it is in full size (a band below the ribbon).
bool QuickAccessFullSize(const TVadToolBarPager& pager);
// The quick access toolbar, if any, takes a tone look's colour and tones.
void ToneQuickAccess(const TVadToolBarPager& pager, TColor color, const TColorTones& tones);
// ---- colour tones ----
// The ribbon-style window the pager lies on, `nullptr` on another parent.
IVadPagerForm* RibbonFormOf(const TVadToolBarPager& pager);
// The application button among the pager's children (found by its class name), or `nullptr`.
TControl* FindAppButton(const TVadToolBarPager& pager);
// ---- minimised ribbon, help and MDI buttons ----
enum TPagerButtonGlyph : uint8_t { pgPin, pgDown, pgUp, pgHelp };
// The small buttons' pictures, drawn at the DPI factor; `flat` for the flat group styles.
void LoadPagerButtonPicture(TGDIPPicture& picture, TPagerButtonGlyph glyph, bool flat);
// A small transparent glow button at the right end of the tab row, owned and parented by the pager.
TVadGlowButton* CreatePagerButton(TVadToolBarPager& pager);
// The pager's tone glow appearance when it paints with tones, else its styler's.
void ApplyPagerButtonAppearance(TVadToolBarPager& pager, TVadGlowButton& button);
// The DPI factor x 20, rounded: the side of the help and expand/collapse buttons.
int PagerButtonSize();
// What the glass region's corner cut depends on, and the cut's width and height.
struct TGlassCutInput {
  bool Glass = false;
  bool Win7 = false;
  bool Win10 = false;
  bool Designing = false;
  // The pager sits on a ribbon-style window and has its handle: the cut follows the DPI.
  bool InRibbonForm = false;
  int Dpi = 96;
  bool ShadedMaximized = false;
  float Factor = 1.0f;
};
TSize GlassCut(const TGlassCutInput& in);

}  // namespace vad_toolbar
