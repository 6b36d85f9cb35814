#pragma once
// The ready-made toolbar styler: 25 presets behind Style, tracking of the
// user's Office theme through a hidden notifier window, the component-style
// interface and the style file with the preset on its first line.
#include "graphics/VadStyleIF.h"
#include "platform/classes/TypInfo.h"
#include "platform/vcl/controls/Controls.h"
#include "toolbarbase/VadToolBarStylers.h"
#include "toolbarbase/VadToolBarStylers.h"
#include "toolbars/styling/StyleFile.h"

namespace vad_toolbar {

constexpr UINT WM_THEMECHANGED_MSG = 794;

// Hears the system and the Office theme messages; a hidden window of its own.
class TNotifierWindow : public TWinControl {
  KES_CLASS(TNotifierWindow, TWinControl)

 public:
  explicit TNotifierWindow(TComponent* owner) : TWinControl(owner) {}
  TNotifyEvent OnThemeChange;

 protected:
  void CreateParams(TCreateParams& params) override;
  void WndProc(TMessage& message) override;
};

// Component style to preset and back; bsCustom and tsCustom map to each other.
TToolBarStyle PresetOfComponentStyle(TVadStyle style);
TVadStyle ComponentStyleOfPreset(TToolBarStyle style);
TToolBarStyle PresetOfOfficeTheme(TOfficeTheme theme, bool& known);
// Red and blue exchanged, the top byte cleared.
TColor SwapRedBlue(TColor color);

class TVadToolBarOfficeStyler : public TCustomVadToolBarStyler, public IVadStyleEx {
  KES_CLASS(TVadToolBarOfficeStyler, TCustomVadToolBarStyler)

 public:
  explicit TVadToolBarOfficeStyler(TComponent* owner);
  // Leaves the theme notifier, which would post to the freed window otherwise.
  ~TVadToolBarOfficeStyler() override;

  TToolBarStyle Style() const { return FToolBarStyle; }
  virtual void SetStyle(TToolBarStyle value);
  void SetAutoThemeAdapt(bool value) override;
  void ReapplyStyle() override;
  void SetComponentStyle(TVadStyle style) override;
  void SetComponentStyleAndAppColor(TVadStyle style, TColor appColor) override;
  void UpdateAppColors();
  void ThemeChanged(TPersistent* sender);
  // Raise EFCreateError "Cannot Create " / EFOpenError "Cannot open file " with the name; nothing
  // changes then.
  void SaveToFile(const String& fileName);
  void LoadFromFile(const String& fileName);
  TNotifierWindow* NotifierWindow() const { return FNotifierWnd; }
  // The theme notifier the notifier window is registered with while AutoThemeAdapt is set.
  TThemeNotifier* RegisteredNotifier() const { return FRegisteredWith; }
  // The ribbon this styler paints: the first registered pager, or `nullptr`.
  TToolBarStylerPager* FindPager() const;

 protected:
  void Loaded() override;
  // The theme's preset and a tone preset again, now the ribbon is read.
  void ApplyLoadedPresets(TToolBarStyle readStyle);
  void Notification(TComponent* component, TOperation operation) override;

 private:
  // Every style-file value but the fonts and AutoThemeAdapt back to a new styler's.
  void ResetToDefaults();
  void CommonResets(TToolBarStyle value);
  void WarmHoverSet();
  void ApplyPreset(TToolBarStyle value);
  void RegisterNotifier(bool theRegister);

  TOfficeTheme FOldOfficeTheme = otUnknown;
  TNotifierWindow* FNotifierWnd = nullptr;
  TToolBarStyle FToolBarStyle = bsCustom;
  TThemeNotifier* FRegisteredWith = nullptr;
};

// The preset's own values (the office styler's Style setter, step 6). Answers
// whether it is a tone preset (those skip the classic closing step). `ribbon` is
// the attached ribbon or `nullptr`.
bool ApplyOfficePreset(TCustomVadToolBarStyler& styler, TToolBarStyle style, TToolBarStylerPager* ribbon);
// The tone presets' colour tones, adjusted AppColor and group style, handed to the ribbon.
void HandOfficeTones(TCustomVadToolBarStyler& styler, TToolBarStyle style, TToolBarStylerPager& ribbon);

}  // namespace vad_toolbar

KES_ENUM(vad_toolbar::TToolBarStyle, u"bsOffice2003Blue", u"bsOffice2003Silver", u"bsOffice2003Olive",
         u"bsOffice2003Classic", u"bsOffice2007Luna", u"bsOffice2007Obsidian", u"bsWindowsXP", u"bsWhidbeyStyle",
         u"bsCustom", u"bsOffice2007Silver", u"bsOfficeXP", u"bsWindowsVista", u"bsWindows7", u"bsTerminal",
         u"bsOffice2010Blue", u"bsOffice2010Silver", u"bsOffice2010Black", u"bsWindows8", u"bsOffice2013White",
         u"bsOffice2013LightGray", u"bsOffice2013Gray", u"bsWindows10", u"bsOffice2016White", u"bsOffice2016Gray",
         u"bsOffice2016Black")
