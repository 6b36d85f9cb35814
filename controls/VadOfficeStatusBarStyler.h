/*
 * Keeps bars and their colours in step. Bars register with a styler, which stores their pointers
 * in a list and can repaint them together, while a colour set reports edits through its OnChange
 * hook. In the office styler, choosing a preset by Style or through the component style calls ends
 * in ApplyStyleColors, with an application colour or clNone. Theme changes come in through a
 * separate hidden window, because a styler is a plain component and has no window to receive
 * messages.
 */
#pragma once
// The status bar's colours: two panel colour sets (light and dark) and a
// border colour, shared by every bar that registers with the styler; the
// office styler adds named presets and can follow the Office theme.
#include <functional>
#include <memory>
#include <vector>

#include "graphics/VadStyleIF.h"
#include "platform/classes/Component.h"
#include "platform/classes/Lists.h"
#include "platform/vcl/controls/Controls.h"
#include "platform/vcl/graphics/GraphicsTools.h"

// A panel colour set: normal, hot and pressed groups.
class TVistaBackground : public TPersistent {
  KES_CLASS(TVistaBackground, TPersistent)

 public:
  void Assign(const TPersistent& source) override;

// Pastes the name into a getter, a setter declaration and the F-prefixed field the getter reads. A
// new colour therefore needs three things: a line here, a field of the matching name below and a
// setter definition. The macro is undefined after the list so that it does not leak into files
// that include this one.
#define KES_VISTA_COLOR(Name)             \
  TColor Name() const { return F##Name; } \
  void Set##Name(TColor value);
  KES_VISTA_COLOR(Color)
  KES_VISTA_COLOR(ColorTo)
  KES_VISTA_COLOR(ColorMirror)
  KES_VISTA_COLOR(ColorMirrorTo)
  KES_VISTA_COLOR(BorderColor)
  KES_VISTA_COLOR(TextColor)
  KES_VISTA_COLOR(ColorHot)
  KES_VISTA_COLOR(ColorHotTo)
  KES_VISTA_COLOR(ColorMirrorHot)
  KES_VISTA_COLOR(ColorMirrorHotTo)
  KES_VISTA_COLOR(BorderColorHot)
  KES_VISTA_COLOR(TextColorHot)
  KES_VISTA_COLOR(ColorDown)
  KES_VISTA_COLOR(ColorDownTo)
  KES_VISTA_COLOR(ColorMirrorDown)
  KES_VISTA_COLOR(ColorMirrorDownTo)
  KES_VISTA_COLOR(BorderColorDown)
  KES_VISTA_COLOR(TextColorDown)
#undef KES_VISTA_COLOR
  TFontStyles TextStyle() const { return FTextStyle; }
  void SetTextStyle(TFontStyles value);
  int Steps() const { return FSteps; }
  void SetSteps(int value);

  // Holds one handler at a time: assigning a new one replaces the old, so code that takes it over
  // cuts off whoever was listening before.
  std::function<void(TPersistent* sender)> OnChange;

 private:
  // The field comes in by reference, so one routine can serve colour setters that differ only in
  // the member they write.
  void StoreAndNotify(TColor& field, TColor value);
  void Changed();

  // The three groups start with the same white and silver fill. They differ in the border: the
  // normal one starts at clNone, VCL's value for no colour, while the hot and pressed ones start
  // gray.
  TColor FColor = clWhite, FColorTo = clWhite, FColorMirror = clSilver, FColorMirrorTo = clWhite;
  TColor FBorderColor = clNone, FTextColor = clBlack;
  TColor FColorHot = clWhite, FColorHotTo = clWhite, FColorMirrorHot = clSilver, FColorMirrorHotTo = clWhite;
  TColor FBorderColorHot = clGray, FTextColorHot = clBlack;
  TColor FColorDown = clWhite, FColorDownTo = clWhite, FColorMirrorDown = clSilver, FColorMirrorDownTo = clWhite;
  TColor FBorderColorDown = clGray, FTextColorDown = clBlack;
  TFontStyles FTextStyle;
  int FSteps = 64;
};

// A list whose indexed access past its end raises an exception.
class TDbgList : public TList {
 public:
  // Entries are untyped, so the caller must cast back to exactly the pointer type that was stored.
  // With several base classes in play, storing one type and reading another would give a wrong
  // address.
  void* Item(int index) const;
  void SetItem(int index, void* value);
};

class TCustomVadOfficeStatusBarStyler : public TComponent {
  KES_CLASS(TCustomVadOfficeStatusBarStyler, TComponent)

 public:
  explicit TCustomVadOfficeStatusBarStyler(TComponent* owner);
  ~TCustomVadOfficeStatusBarStyler() override;

  void Assign(const TPersistent& source) override;
  void RegisterStatusBar(TControl* bar);
  void UnregisterStatusBar(TControl* bar);
  // Repaints every registered status bar.
  void NotifyStatusBars();
  int StatusBarCount() const { return FStatusBars.Count(); }

  TColor BorderColor() const { return FBorderColor; }
  void SetBorderColor(TColor value);
  TVistaBackground* PanelAppearanceLight() const { return FLight.get(); }
  // Copies the colours into the styler's own set instead of keeping the caller's object. Pointers
  // got earlier from PanelAppearanceLight stay good, the caller still owns what it passed, and
  // value must not be null because it is dereferenced.
  void SetPanelAppearanceLight(TVistaBackground* value) { FLight->Assign(*value); }
  TVistaBackground* PanelAppearanceDark() const { return FDark.get(); }
  void SetPanelAppearanceDark(TVistaBackground* value) { FDark->Assign(*value); }
  bool AutoThemeAdapt() const { return FAutoThemeAdapt; }
  // Virtual because the office styler overrides it; it also has a theme registration to keep in
  // step with the flag.
  virtual void SetAutoThemeAdapt(bool value);

 protected:
  // Does nothing at this level, since the base styler has no presets to switch between. The office
  // styler overrides it.
  virtual void ThemeChanged() {}
  // VCL calls this when another component is being removed, which is the chance to let go of plain
  // pointers such as those in FStatusBars.
  void Notification(TComponent* component, TOperation operation) override;

 private:
  TDbgList FStatusBars;
  // A TColor keeps red in its lowest byte, so 0x825A3B is red 59, green 90 and blue 130, a muted
  // blue.
  TColor FBorderColor = TColor(0x825A3B);
  // Owned here and handed out as plain pointers. Callers must not delete them or keep them beyond
  // the styler's life.
  std::unique_ptr<TVistaBackground> FLight;
  std::unique_ptr<TVistaBackground> FDark;
  bool FAutoThemeAdapt = false;
};

// The fill's picture size also has a value "psCustom", so that one value is
// written TOfficeStatusBarStyle::psCustom; the others stand alone.
namespace status_bar_styles {
// The numeric positions matter: SetComponentStyle casts a TVadStyle straight to this type, so
// inserting or reordering entries changes which preset a number selects. Value 8 is psCustom and
// value 12 is psTerminal.
enum TOfficeStatusBarStyle : uint8_t {
  psOffice2003Blue,
  psOffice2003Silver,
  psOffice2003Olive,
  psOffice2003Classic,
  psOffice2007Luna,
  psOffice2007Obsidian,
  psWindowsXP,
  psWhidbey,
  psCustom,
  psOffice2007Silver,
  psWindowsVista,
  psWindows7,
  psTerminal,
  psOffice2010Blue,
  psOffice2010Silver,
  psOffice2010Black,
  psWindows8,
  psOffice2013White,
  psOffice2013LightGray,
  psOffice2013Gray,
  psWindows10,
  psOffice2016White,
  psOffice2016Gray,
  psOffice2016Black
};
}  // namespace status_bar_styles
using status_bar_styles::psOffice2003Blue;
using status_bar_styles::psOffice2003Classic;
using status_bar_styles::psOffice2003Olive;
using status_bar_styles::psOffice2003Silver;
using status_bar_styles::psOffice2007Luna;
using status_bar_styles::psOffice2007Obsidian;
using status_bar_styles::psOffice2007Silver;
using status_bar_styles::psOffice2010Black;
using status_bar_styles::psOffice2010Blue;
using status_bar_styles::psOffice2010Silver;
using status_bar_styles::psOffice2013Gray;
using status_bar_styles::psOffice2013LightGray;
using status_bar_styles::psOffice2013White;
using status_bar_styles::psOffice2016Black;
using status_bar_styles::psOffice2016Gray;
using status_bar_styles::psOffice2016White;
using status_bar_styles::psTerminal;
using status_bar_styles::psWhidbey;
using status_bar_styles::psWindows10;
using status_bar_styles::psWindows7;
using status_bar_styles::psWindows8;
using status_bar_styles::psWindowsVista;
using status_bar_styles::psWindowsXP;
using status_bar_styles::TOfficeStatusBarStyle;
// The names stand in the same order as the enumerators, 24 of each. A new style has to be added at
// the same place in both lists, or names and values drift apart.
KES_ENUM(TOfficeStatusBarStyle, u"psOffice2003Blue", u"psOffice2003Silver", u"psOffice2003Olive",
         u"psOffice2003Classic", u"psOffice2007Luna", u"psOffice2007Obsidian", u"psWindowsXP", u"psWhidbey",
         u"psCustom", u"psOffice2007Silver", u"psWindowsVista", u"psWindows7", u"psTerminal", u"psOffice2010Blue",
         u"psOffice2010Silver", u"psOffice2010Black", u"psWindows8", u"psOffice2013White", u"psOffice2013LightGray",
         u"psOffice2013Gray", u"psWindows10", u"psOffice2016White", u"psOffice2016Gray", u"psOffice2016Black")

// A hidden window that reports theme changes.
class TNotifierWindow : public TWinControl {
  KES_CLASS(TNotifierWindow, TWinControl)

 public:
  explicit TNotifierWindow(TComponent* owner);
  std::function<void()> OnThemeChange;

 protected:
  void CreateParams(TCreateParams& params) override;
  // Windows announces theme changes as window messages, so a real window is needed to hear them
  // even though it shows nothing. OnThemeChange carries the news on to code that has no window.
  void WndProc(TMessage& message) override;
};

class TVadOfficeStatusBarOfficeStyler : public TCustomVadOfficeStatusBarStyler, public IVadStyleEx {
  KES_CLASS(TVadOfficeStatusBarOfficeStyler, TCustomVadOfficeStatusBarStyler)

 public:
  explicit TVadOfficeStatusBarOfficeStyler(TComponent* owner);
  ~TVadOfficeStatusBarOfficeStyler() override;

  TOfficeStatusBarStyle Style() const { return FStyle; }
  // Passes clNone as the application colour, meaning that none was given;
  // SetComponentStyleAndAppColor is the way to supply one.
  void SetStyle(TOfficeStatusBarStyle value) { ApplyStyleColors(value, clNone); }
  void SetAutoThemeAdapt(bool value) override;
  // Converts by number alone, without a lookup: a TVadStyle of 12 arrives as psTerminal. The two
  // enums must therefore agree position by position.
  void SetComponentStyle(TVadStyle style) override { SetStyle(TOfficeStatusBarStyle(style)); }
  void SetComponentStyleAndAppColor(TVadStyle style, TColor appColor) override {
    ApplyStyleColors(TOfficeStatusBarStyle(style), appColor);
  }
  TNotifierWindow* NotifierWindow() const { return FNotifier; }

 protected:
  void ThemeChanged() override;
  // VCL calls this once the stored properties have been read, so work that depends on several of
  // them together can wait until here.
  void Loaded() override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  // The common end of the three public style setters, so a change to how presets are applied
  // belongs here and not in them.
  void ApplyStyleColors(TOfficeStatusBarStyle value, TColor appColor);
  void UpdateThemeRegistration();

  TOfficeStatusBarStyle FStyle = psOffice2003Blue;
  // Starts at otUnknown, before a theme has been seen.
  TOfficeTheme FLastTheme = otUnknown;
  TNotifierWindow* FNotifier = nullptr;  // owned as a component; a hidden window of its own
};

void RegisterOfficeStatusBarStylerClasses();
