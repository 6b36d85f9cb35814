// Every name the toolbar family's classes publish, set to a value other than
// its default in a window's text form: the window reads, a handler the text
// names is bound, and the window written back to text carries the value.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Published.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/forms/Forms.h"
#include "platform/vcl/graphics/Graphics.h"
#include "platform/vcl/graphics/GraphicsImageList.h"
#include "platform/vcl/menus/Menus.h"
#include "tests/toolbars/support/ToolBarsFixture.h"
#include "toolbars/customizer/VadToolBarCustomizer.h"
#include "toolbarbase/VadMenuStyler.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/menus/VadMenus.h"
#include "toolbars/ribbon/parts/VadCaptionLayer.h"
#include "toolbars/ribbon/pager/VadPage.h"
#include "toolbars/ribbon/quickaccess/VadQuickAccessToolBar.h"
#include "toolbars/ribbon/parts/VadToolBarContainer.h"
#include "toolbars/ribbon/form/VadToolBarForm.h"
#include "toolbars/ribbon/pager/VadToolBarPager.h"
#include "toolbars/styling/OfficeStyler.h"
#include "toolbars/toolbar/VadCustomToolBar.h"
#include "toolbars/popup/VadOptionSelector.h"
#include "toolbars/popup/VadPopupMenuItem.h"
#include "toolbars/popup/VadPopupPanel.h"
#include "toolbars/buttons/VadToolBarButton.h"
#include "tests/support/FormText.h"

using namespace vad_toolbar;

// A window with one handler for each event shape the family publishes.
class TPublishedNamesForm : public TForm {
  KES_CLASS(TPublishedNamesForm, TForm)

 public:
  // The tests pass null as the owner, so each window is a plain local that goes away at the end of
  // the scope that declares it, taking no other window's state with it.
  explicit TPublishedNamesForm(TComponent* owner) : TForm(owner) {}
  // The one handler with an effect. The binding test reads this count before and after a change to
  // a record, so anything else added here would have to leave one call equal to one count.
  void Notify(TPersistent*) { ++Notified; }
  // The handlers with empty bodies are there to be bound by name, and their parameter lists must
  // match the events the cases put them on. This one serves events that pass a flag by reference,
  // such as OnCanFloat and OnCompactCloseQuery, and leaves the flag as the caller set it.
  void Allow(TPersistent*, bool&) {}
  void Changing(TPersistent*, int, int, bool&) {}
  // One shape serves several events: OnTabClick, OnTabDblClick and OnTabGroupClick of the pager
  // are all set to this method.
  void TabClick(TPersistent*, int) {}
  void HintHelp(TPersistent*, TControl*) {}
  void Option(TPersistent*, TPoint, TPoint) {}
  void Docked(TPersistent*, TComponent*) {}
  // Text, rectangle and alignment come by reference, so a handler could change what is drawn. The
  // empty body hands them back as they came.
  void TextPaint(TPersistent*, String&, TRect&, TAlignment&) {}
  void DoubleClick(TPersistent*, int, int) {}
  void Mouse(TPersistent*, TMouseButton, TShiftState, int, int) {}
  void CanShow(TPersistent*, int&, int&, bool&) {}

  // Starts at zero for each window, but is compared by difference, since reading a window may
  // already have raised it.
  int Notified = 0;
};

// A window's text names its handlers by these strings, so "OnChange = Notify" can be bound because
// "Notify" is listed here. A handler used by a new case needs both a method above and an entry
// here with the same spelling as in the case.
KES_PUBLISHED(TPublishedNamesForm) {
  using T = TPublishedNamesForm;
  b.Method(u"Notify", &T::Notify);
  b.Method(u"Allow", &T::Allow);
  b.Method(u"Changing", &T::Changing);
  b.Method(u"TabClick", &T::TabClick);
  b.Method(u"HintHelp", &T::HintHelp);
  b.Method(u"Option", &T::Option);
  b.Method(u"Docked", &T::Docked);
  b.Method(u"TextPaint", &T::TextPaint);
  b.Method(u"DoubleClick", &T::DoubleClick);
  b.Method(u"Mouse", &T::Mouse);
  b.Method(u"CanShow", &T::CanShow);
}

namespace {

// Where an object of a class stands in a window: the lines before its own
// property lines, their indent, and the lines after.
struct THost {
  // Must end with a line break and leave the object under test open, so that the next line of text
  // falls among that object's own properties. Other objects may be opened and closed on the way.
  const char* Before;
  // Two spaces for each level below the window's own line: four for an object placed directly in
  // the window, six for one inside another object.
  const char* Indent;
  // Closes what Before left open, innermost first, and nothing more. The window's own "end" is
  // added by WindowText, so one too many here would close the window early.
  const char* After;
};

// The pages come after the property lines, since an object's properties precede its children in
// the text. "ActivePage = Page2" therefore names a page that is still to come, and the reader can
// settle the name only once that page exists.
const THost kPager{"  object Ribbon: TVadToolBarPager\n", "    ",
                   "    object Page1: TVadPage\n    end\n    object Page2: TVadPage\n    end\n  end\n"};
// Page1 is closed but Page2 is left open, so the tested line belongs to the second page. That
// makes "PageIndex = 0" a real change: by its place in the text Page2 would stand at index 1.
const THost kPage{
    "  object Ribbon: TVadToolBarPager\n    object Page1: TVadPage\n    end\n    object Page2: TVadPage\n", "      ",
    "    end\n  end\n"};
const THost kQuickAccess{"  object Ribbon: TVadToolBarPager\n    object Qat: TVadQuickAccessToolBar\n", "      ",
                         "    end\n  end\n"};
// The container is read as a child of a toolbar, so After has two objects to close: Box, then Bar.
const THost kContainer{"  object Bar: TVadToolBar\n    object Box: TVadToolBarContainer\n", "      ",
                       "    end\n  end\n"};
const THost kLayer{"  object Layer: TCaptionLayer\n", "    ", "  end\n"};
const THost kToolBar{"  object Bar: TVadToolBar\n", "    ", "  end\n"};
const THost kButton{"  object Bar: TVadToolBar\n    object Button: TVadToolBarButton\n", "      ", "    end\n  end\n"};
// Other is a complete toolbar beside the popup window, there for the line "VadToolBar = Other" to
// refer to. The option window and the customizer hosts carry one for the same reason.
const THost kPopupWindow{"  object Other: TVadToolBar\n  end\n  object Popup: TVTBPopupWindow\n", "    ", "  end\n"};
const THost kOptionWindow{"  object Other: TVadToolBar\n  end\n  object Options: TOptionSelectorWindow\n", "    ",
                          "  end\n"};
const THost kStyler{"  object Styler: TVadToolBarOfficeStyler\n", "    ", "  end\n"};
const THost kMainMenu{"  object Bar: TVadMainMenu\n", "    ", "  end\n"};
const THost kPopupMenu{"  object Popup: TVadPopupMenu\n", "    ", "  end\n"};
const THost kCustomizer{"  object Other: TVadToolBar\n  end\n  object Customizer: TVadToolBarCustomizer\n", "    ",
                        "  end\n"};

// Objects the lines may name.
const char* const kNamed =
    "  object Icons: TImageList\n  end\n"
    "  object Menu: TPopupMenu\n  end\n"
    "  object MainMenu: TMainMenu\n  end\n"
    "  object OtherStyler: TVadToolBarOfficeStyler\n  end\n"
    "  object MenuLook: TVadMenuStyler\n  end\n";

struct TCase {
  // Points at one of the constants above, which many cases share. Hosts are also told apart by
  // address in the binding test, so a copy of kPager would not count as kPager there.
  const THost* Host;
  // Gets the host's indent on its first line only. A case that needs several properties writes the
  // indent of the later ones itself, as the one with "Menu = MainMenu" does with four spaces for
  // kToolBar, and then names in Written the line to look for.
  const char* Line;
  // What the written text holds for it, when not the line itself ("": nothing checked).
  const char* Written = nullptr;
};

// "{picture}" stands for a small picture's bytes.
const TCase kCases[] = {
    // The ribbon pager.
    {&kPager, "ActivePage = Page2"},
    {&kPager, "AntiAlias = aaNone"},
    {&kPager, "AutoMDIButtons = True"},
    {&kPager, "CanMove = False"},
    {&kPager, "Caption.Caption = 'Ribbon'"},
    {&kPager, "CaptionButtons = [cbClose]"},
    {&kPager, "Images = Icons"},
    {&kPager, "DisabledImages = Icons"},
    {&kPager, "HidePagesOnDblClick = False"},
    {&kPager, "Hints.HelpBtnHint = 'Help'"},
    {&kPager, "EnableWheel = False"},
    {&kPager, "TabSettings.StartMargin = 80"},
    {&kPager, "Persistence.Section = 'Ribbon'"},
    // The stream keeps no handler bound inside a nested record, so these are only read.
    {&kPager, "Persistence.OnChange = Notify", ""},
    {&kPager, "Hints.OnChange = Notify", ""},
    {&kPager, "PopupMenu = Menu"},
    {&kPager, "ToolBarStyler = OtherStyler"},
    {&kPager, "ShowDisabledControlsHint = True"},
    {&kPager, "ShowHelpButton = False"},
    {&kPager, "ShowExpandCollapsButton = True"},
    {&kPager, "ShowNonSelectedTabs = True"},
    {&kPager, "ShowTabHint = True"},
    {&kPager, "OfficeHint.Title = 'Ribbon'"},
    {&kPager, "PageLeftMargin = 5"},
    {&kPager, "PageRightMargin = 6"},
    {&kPager, "HelpButtonPicture.Data = {picture}", "HelpButtonPicture.Data = {"},
    {&kPager, "OptionPicture.Data = {picture}", "OptionPicture.Data = {"},
    {&kPager, "OptionDisabledPicture.Data = {picture}", "OptionDisabledPicture.Data = {"},
    {&kPager, "BrandingPicture.Data = {picture}", "BrandingPicture.Data = {"},
    {&kPager, "OnCloseButtonClick = Notify"},
    {&kPager, "OnMinButtonClick = Notify"},
    {&kPager, "OnMaxButtonClick = Notify"},
    {&kPager, "OnChange = Notify"},
    {&kPager, "OnTabChanged = Notify"},
    {&kPager, "OnExpand = Notify"},
    {&kPager, "OnCollaps = Notify"},
    {&kPager, "OnHelpClick = Notify"},
    {&kPager, "OnMouseEnter = Notify"},
    {&kPager, "OnMouseLeave = Notify"},
    {&kPager, "OnChanging = Changing"},
    {&kPager, "OnTabClick = TabClick"},
    {&kPager, "OnTabDblClick = TabClick"},
    {&kPager, "OnTabGroupClick = TabClick"},
    {&kPager, "OnFloatingRibbonHide = Allow"},
    {&kPager, "OnHintHelpF1 = HintHelp"},
    // The page.
    {&kPage, "Caption = 'Insert'"},
    {&kPage, "WideCaption = 'Insert'"},
    {&kPage, "TabVisible = False"},
    {&kPage, "TabEnabled = False"},
    {&kPage, "ImageIndex = 2"},
    {&kPage, "AutoPosition = False"},
    {&kPage, "TabHint = 'Insert things'"},
    {&kPage, "OfficeHint.Title = 'Insert'"},
    {&kPage, "PageIndex = 0"},
    {&kPage, "ShortCutHint = 'N'"},
    {&kPage, "ShortCutHintPos = shpTop"},
    {&kPage, "OnDblClick = Notify"},
    // The quick access toolbar.
    {&kQuickAccess, "ShowCustomizeOption = True"},
    {&kQuickAccess, "DisabledImages = Icons"},
    {&kQuickAccess, "Images = Icons"},
    {&kQuickAccess, "DropDownPopupMenu = Menu"},
    {&kQuickAccess, "CustomizeHint = 'Customize'"},
    {&kQuickAccess, "OnCustomizeClick = Notify"},
    {&kQuickAccess, "AppIconAlphaBlended = True"},
    // The toolbar container.
    {&kContainer, "Caption = 'Font'"},
    {&kContainer, "LineColor = clRed"},
    {&kContainer, "Line3D = False"},
    {&kContainer, "ParentStyler = False"},
    {&kContainer, "Margins = 4"},
    {&kContainer, "OfficeHint.Title = 'Font'"},
    {&kContainer, "AutoSize = True"},
    // The caption layer.
    {&kLayer, "OnTextPaint = TextPaint"},
    {&kLayer, "BackColor = clRed"},
    {&kLayer, "OnDoubleClick = DoubleClick"},
    {&kLayer, "OnMouseDown = Mouse"},
    // The toolbar.
    {&kToolBar, "AllowFloating = False"},
    {&kToolBar, "AntiAlias = aaAntiAlias"},
    {&kToolBar, "AutoArrangeButtons = False"},
    {&kToolBar, "AutoDockOnClose = True"},
    {&kToolBar, "Menu = MainMenu\n    FullSize = True\n    AutoMDIButtons = True", "AutoMDIButtons = True"},
    {&kToolBar, "AutoOptionMenu = True"},
    {&kToolBar, "AutoPositionMultiRow = True"},
    {&kToolBar, "Locked = True"},
    {&kToolBar, "Caption = 'Standard'"},
    {&kToolBar, "CaptionFont.Height = -15"},
    {&kToolBar, "CaptionHeight = 20"},
    {&kToolBar, "CaptionPosition = cpBottom"},
    {&kToolBar, "CaptionAlignment = taCenter"},
    {&kToolBar, "CompactCaption = 'Standard'"},
    {&kToolBar, "CompactPicture.Data = {picture}", "CompactPicture.Data = {"},
    {&kToolBar, "CompactImageIndex = 3"},
    {&kToolBar, "CompactShortCutHint = 'S'"},
    {&kToolBar, "ShowCaption = True"},
    {&kToolBar, "HintOptionButton = 'Options'"},
    {&kToolBar, "HintCloseButton = 'Close'"},
    {&kToolBar, "ShowRightHandle = False"},
    {&kToolBar, "ShowClose = False"},
    {&kToolBar, "ShowOptionIndicator = False"},
    {&kToolBar, "DockableTo = [daTop, daBottom]"},
    {&kToolBar, "DockMode = dmParentDockPanelOnly"},
    {&kToolBar, "FullSize = True"},
    {&kToolBar, "TextAutoOptionMenu = 'Buttons'"},
    {&kToolBar, "TextOptionMenu = 'More'"},
    {&kToolBar, "ParentStyler = False"},
    {&kToolBar, "ToolBarStyler = OtherStyler"},
    {&kToolBar, "Images = Icons"},
    {&kToolBar, "DisabledImages = Icons"},
    {&kToolBar, "Menu = MainMenu"},
    {&kToolBar, "OptionMenu = Menu"},
    {&kToolBar, "OptionPicture.Data = {picture}", "OptionPicture.Data = {"},
    {&kToolBar, "OptionDisabledPicture.Data = {picture}", "OptionDisabledPicture.Data = {"},
    {&kToolBar, "ParentOptionPicture = False"},
    {&kToolBar, "ShowHint = False"},
    {&kToolBar, "OfficeHint.Title = 'Standard'"},
    {&kToolBar, "Enabled = False"},
    {&kToolBar, "HideOnEmpty = True"},
    {&kToolBar, "OnClose = Notify"},
    {&kToolBar, "OnCompactShow = Notify"},
    {&kToolBar, "OnCompactCloseQuery = Allow"},
    {&kToolBar, "OnOptionClick = Option"},
    {&kToolBar, "OnCanFloat = Allow"},
    {&kToolBar, "OnDocked = Docked"},
    {&kToolBar, "OnUnDocked = Notify"},
    {&kToolBar, "OnClick = Notify"},
    // The toolbar button and its draw position.
    {&kButton, "AllowAllUp = True"},
    {&kButton, "AutoSize = False"},
    {&kButton, "CanRotate = False"},
    {&kButton, "GlyphPosition = gpTop"},
    {&kButton, "GroupIndex = 2"},
    {&kButton, "DropDownButton = True"},
    {&kButton, "DropDownSplit = False"},
    {&kButton, "Caption = 'Open'"},
    {&kButton, "DrawPosition.Enabled = True"},
    {&kButton, "DrawPosition.TextX = 7"},
    // The stream keeps no handler bound inside a nested record, so this one is only read.
    {&kButton, "DrawPosition.OnChange = Notify", ""},
    {&kButton, "ImageIndex = 1"},
    {&kButton, "ParentStyler = False"},
    {&kButton, "Shaded = False"},
    {&kButton, "ShowCaption = True"},
    {&kButton, "OfficeHint.Title = 'Open'"},
    {&kButton, "RotateDirection = rdReverse"},
    {&kButton, "Style = tasCheck"},
    {&kButton, "Transparent = False"},
    {&kButton, "OnMouseEnter = Notify"},
    {&kButton, "OnMouseLeave = Notify"},
    {&kButton, "OnDropDown = Notify"},
    // The popup windows.
    {&kPopupWindow, "VadToolBar = Other"},
    {&kPopupWindow, "OnDeActivateHide = Notify"},
    {&kOptionWindow, "VadToolBar = Other"},
    // The office styler.
    {&kStyler, "Style = bsOffice2007Luna"},
    {&kStyler, "AppColor.AppButtonColor = clRed"},
    {&kStyler, "AppColor.OnChange = Notify", ""},
    {&kStyler, "AutoThemeAdapt = True"},
    {&kStyler, "BackGroundTransparent = False"},
    {&kStyler, "BackGroundDisplay = bdStretch"},
    {&kStyler, "BorderColor = clRed"},
    {&kStyler, "BorderColorHot = clBlue"},
    {&kStyler, "ButtonAppearance.Color = clRed"},
    {&kStyler, "CaptionAppearance.CaptionTextColor = clRed"},
    {&kStyler, "CaptionFont.Height = -15"},
    {&kStyler, "ContainerAppearance.LineColor = clRed"},
    {&kStyler, "Color.Color = clRed"},
    {&kStyler, "ColorHot.Color = clRed"},
    {&kStyler, "CompactGlowButtonAppearance.Color = clRed"},
    {&kStyler, "DockColor.Color = clRed"},
    {&kStyler, "DragGripStyle = dsNone"},
    {&kStyler, "FloatingWindowBorderColor = clRed"},
    {&kStyler, "FloatingWindowBorderWidth = 3"},
    {&kStyler, "Font.Height = -15"},
    {&kStyler, "GlowButtonAppearance.Color = clRed"},
    {&kStyler, "GlowButtonAppearance.BorderColorCheckedHot = clRed"},
    {&kStyler, "GlowButtonAppearance.BorderColorFocused = clRed"},
    {&kStyler, "GlowButtonAppearance.TranspHover = True"},
    {&kStyler, "GlowButtonAppearance.NoBorderDefault = True"},
    {&kStyler, "GroupAppearance.TextColor = clRed"},
    {&kStyler, "PageAppearance.ShadowColor = clRed"},
    {&kStyler, "PageAppearance.OnChange = Notify", ""},
    {&kStyler, "PagerCaption.TextColor = clRed"},
    {&kStyler, "PagerCaption.OnChange = Notify", ""},
    {&kStyler, "QATAppearance.FullSizeColor = clRed"},
    {&kStyler, "RightHandleColor = clRed"},
    {&kStyler, "RightHandleColorTo = clRed"},
    {&kStyler, "RightHandleColorHot = clRed"},
    {&kStyler, "RightHandleColorHotTo = clRed"},
    {&kStyler, "RightHandleColorDown = clRed"},
    {&kStyler, "RightHandleColorDownTo = clRed"},
    {&kStyler, "TabAppearance.BackGround.Color = clRed"},
    {&kStyler, "SystemFont = False"},
    {&kStyler, "UseBevel = True"},
    {&kStyler, "FormBorderColor = clRed"},
    {&kStyler, "RoundEdges = False"},
    // The owner-drawn menus.
    {&kMainMenu, "DisabledImages = Icons"},
    {&kMainMenu, "MenuStyler = MenuLook"},
    {&kMainMenu, "IntlKeybShortCuts = True"},
    {&kMainMenu, "ShowNotes = False"},
    {&kMainMenu, "DirectUpdate = True"},
    {&kPopupMenu, "DisabledImages = Icons"},
    {&kPopupMenu, "MenuStyler = MenuLook"},
    {&kPopupMenu, "IntlKeybShortCuts = True"},
    {&kPopupMenu, "ShowNotes = False"},
    {&kPopupMenu, "DirectUpdate = True"},
    {&kPopupMenu, "OnClose = Notify"},
    // The customizer and its dialog texts.
    {&kCustomizer, "VadToolBar = Other"},
    {&kCustomizer, "DialogSettings.Caption = 'Arrange'"},
    {&kCustomizer, "DialogSettings.OKButtonHint = 'Keep'"},
    {&kCustomizer, "DialogSettings.ButtonEditVisibleCheck = 'Shown'"},
    {&kCustomizer, "DialogSettings.Customize = 'Arrange'"},
    {&kCustomizer, "DialogSettings.EditCaption = False"},
    {&kCustomizer, "DialogSettings.EditGlyphPosition = False"},
    {&kCustomizer, "DialogSettings.LargeIcon = True"},
    {&kCustomizer, "DialogSettings.EditGlyph = False"},
    {&kCustomizer, "DialogSettings.EditGlyphVisible = False"},
    {&kCustomizer, "OnBeforeDisplay = Notify"},
    {&kCustomizer, "OnAfterPost = Notify"},
    {&kCustomizer, "OnCanShow = CanShow"},
};

// Gives the picture in the form the text uses for binary data: two upper-case hex digits for each
// byte, within braces. The pixels are never set, since the picture cases look only for the opening
// of the written property and not for its bytes.
std::string PictureHex() {
  TBitmap bitmap;
  bitmap.SetSize(4, 4);
  TMemoryStream stream;
  bitmap.SaveToStream(stream);
  static const char kHex[] = "0123456789ABCDEF";
  std::string hex;
  for (uint8_t byte : stream.Bytes()) {
    // The high half of the byte goes first, then the low half: 0x4D gives 4 and 13, so "4D".
    // Swapping the two lines would still give valid hex, but of other bytes.
    hex += kHex[byte >> 4];
    hex += kHex[byte & 15];
  }
  return "{" + hex + "}";
}

// Builds a whole window around one case. For kButton with "GroupIndex = 2" the line gets six
// spaces and lands inside Button, the host's After closes Button and Bar, and the final "end"
// closes the window.
std::string WindowText(const TCase& c) {
  std::string line = c.Line;
  const size_t picture = line.find("{picture}");
  // The 9 is the length of "{picture}" with its braces, which PictureHex supplies again. The test
  // for npos is needed because replace throws when its position lies beyond the end of the string.
  if (picture != std::string::npos) line.replace(picture, 9, PictureHex());
  // The shared objects stand before the host, at the window's level, so Icons, Menu and the others
  // can be named from any host. Their names must not be used by a host for an object of its own.
  return "object Window: TPublishedNamesForm\n  Width = 600\n  Height = 300\n" + std::string(kNamed) + c.Host->Before +
         c.Host->Indent + line + "\n" + c.Host->After + "end\n";
}

// The reader creates objects from the class names in the text, so this has to run before any
// window is read. Each test that reads a text calls it, which means the same classes are
// registered again when those tests share a process.
void RegisterFamily() {
  RegisterRibbonClasses();
  RegisterToolBarClasses();
  RegisterToolBarButtonClasses();
  RegisterQuickAccessClasses();
  RegisterCustomizerClasses();
  // Classes the texts name that are registered here one by one. A new host or shared object needs
  // its class in this list or covered by one of the calls around it, or its cases fail on reading.
  RegisterClasses<TPublishedNamesForm, TImageList, TPopupMenu, TMainMenu, TVadToolBarOfficeStyler, TCaptionLayer,
                  TVTBPopupWindow, TOptionSelectorWindow, TVadMenuStyler>();
  RegisterVadMenuClasses();
}

// Uses a new window for each call, so a value set by one case cannot make a later one pass. An
// exception from reading or writing is not handled here but reaches the caller, which reports it
// against the case.
String ReadAndWriteBack(const std::string& text) {
  TPublishedNamesForm window(nullptr);
  test_support::ReadFormText(window, Utf8ToString(text));
  return test_support::WrittenFormText(window);
}

TEST(PublishedNames, EveryNameReadsFromTheTextAndIsWrittenBack) {
  RegisterFamily();
  for (const TCase& c : kCases) {
    // The host's opening lines are part of the trace because the property line alone is not
    // unique: "Images = Icons" is tried on the pager, the quick access toolbar and the toolbar.
    SCOPED_TRACE(std::string(c.Host->Before) + c.Line);
    // The try block is inside the loop so that a case that throws is recorded as a failure and the
    // remaining cases still run.
    try {
      const std::string written = StringToUtf8(ReadAndWriteBack(WindowText(c)));
      // The line break pins the end of the value, so "PageLeftMargin = 5" is not satisfied by 50.
      // For a picture it asks that the opening brace be the last character of its line, with the
      // data following below.
      const std::string expected = std::string(c.Written ? c.Written : c.Line) + "\n";
      // A null Written means the line itself is looked for, and an empty one means no search. The
      // null test has to come first, as the second half reads the first character. An unchecked
      // case can still fail by throwing.
      const bool checked = !c.Written || *c.Written;
      // The space in front stops a match inside a longer name: without it, "Images = Icons" would
      // be found in "DisabledImages = Icons". On failure the whole written text is printed.
      EXPECT_TRUE(!checked || written.find(" " + expected) != std::string::npos) << written;
    } catch (const Exception& e) {
      ADD_FAILURE() << StringToUtf8(e.Message());
    }
  }
}

// Pairs a handler line with a change to the record it is bound on, so that the binding is shown by
// a call arriving and not just by the text being accepted.
struct TBindingCase {
  const THost* Host;
  const char* Line;
  // A change a program makes that the record reports.
  void (*Change)(TComponent& part);
};

// The shared records report their changes to the handler the window's text names.
TEST(PublishedNames, TheSharedRecordsBindTheHandlersATextNames) {
  RegisterFamily();
  // Each Change casts the component without a check, so its type must be the one the host
  // declares: TVadToolBarPager with kPager, TVadToolBarOfficeStyler with kStyler. The value set
  // should differ from the current one, so that there is a change to report.
  const TBindingCase cases[] = {
      {&kPager, "Persistence.OnChange = Notify",
       [](TComponent& c) { static_cast<TVadToolBarPager&>(c).Persistence()->SetKey(u"Layout.ini"); }},
      {&kPager, "Hints.OnChange = Notify",
       [](TComponent& c) { static_cast<TVadToolBarPager&>(c).Hints()->SetHelpBtnHint(u"Hilfe"); }},
      {&kStyler, "AppColor.OnChange = Notify",
       [](TComponent& c) { static_cast<TVadToolBarOfficeStyler&>(c).AppColor()->SetTextColor(clRed); }},
      {&kStyler, "PagerCaption.OnChange = Notify",
       [](TComponent& c) { static_cast<TVadToolBarOfficeStyler&>(c).PagerCaption()->SetColorMirror(clRed); }},
  };
  for (const TBindingCase& c : cases) {
    SCOPED_TRACE(std::string(c.Host->Before) + c.Line);
    TPublishedNamesForm window(nullptr);
    // The braces make a TCase whose Written stays null, which WindowText does not look at. A
    // failed read ends the whole test, later cases included, since nothing after this line makes
    // sense without the window.
    ASSERT_NO_THROW(test_support::ReadFormText(window, Utf8ToString(WindowText({c.Host, c.Line}))));
    // The name follows from the host: "Ribbon" for kPager and "Styler" for anything else. A case
    // with a third host needs its object's name added here, or the search finds nothing and the
    // next check stops the test.
    TComponent* part = window.FindComponent(c.Host == &kPager ? u"Ribbon" : u"Styler");
    ASSERT_NE(part, nullptr);
    // Taken after the read, so that notices sent while the properties were being set are left out
    // of the comparison.
    const int before = window.Notified;
    c.Change(*part);
    // Exactly one more call is asked for: a handler that was never bound fails, and so does a
    // record that reports a single change twice.
    EXPECT_EQ(window.Notified, before + 1);
  }
}

// The ribbon-style window takes its size grip's colour by name and writes it back.
TEST(PublishedNames, TheRibbonWindowKeepsItsSizeGrip) {
  RegisterFamily();
  // The window under test is itself the class the text names on its first line, so the two
  // properties are the window's own and need no host object.
  TVadToolBarForm window(nullptr);
  ASSERT_NO_THROW(test_support::ReadFormText(
      window, u"object Window: TVadToolBarForm\n  SizeGrip = True\n  SizeGripColor = clRed\nend\n"));
  // Checks the value in memory before the text, so a colour lost on reading can be told from one
  // lost on writing.
  EXPECT_EQ(window.SizeGripColor(), clRed);
  const String written = test_support::WrittenFormText(window);
  // Looks for both lines as one piece, so the grip must be written directly before its colour,
  // with nothing between them and at the indent of the window's own properties.
  EXPECT_NE(written.find(u"  SizeGrip = True\n  SizeGripColor = clRed\n"), String::npos) << StringToUtf8(written);
}

// The check list's items keep what their users store in them.
TEST(PublishedNames, PopupMenuItemsKeepVisibleSizeAndHint) {
  TVTBMenuItem root;
  TVTBMenuItem& item = *root.Add();
  // The starting values are checked before any setter runs: visible, with zero height and width
  // and an empty hint. Each value set below differs from these, so a setter that did nothing would
  // show.
  EXPECT_TRUE(item.Visible());
  EXPECT_EQ(item.Height(), 0);
  EXPECT_EQ(item.Width(), 0);
  EXPECT_TRUE(item.Hint().empty());
  // All four are set before any is read back, so a setter that overwrote another's value would be
  // noticed. Height and width differ for the same reason: if the width landed in the height, 120
  // would come back in place of 24.
  item.SetVisible(false);
  item.SetHeight(24);
  item.SetWidth(120);
  item.SetHint(u"Shows the ruler");
  EXPECT_FALSE(item.Visible());
  EXPECT_EQ(item.Height(), 24);
  EXPECT_EQ(item.Width(), 120);
  EXPECT_EQ(item.Hint(), u"Shows the ruler");
}

}  // namespace
