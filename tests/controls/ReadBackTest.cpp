// Every registered class of the toolbar family, the styled controls and the
// platform's tree and list view on a window, each published name set to a value
// other than the one it had: the window written to text reads back holding what
// the person set, and the read window writes the same text again.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "controls/ShellControls.h"
#include "controls/VadBalloonHint.h"
#include "controls/VadMetroButton.h"
#include "controls/VadMetroTile.h"
#include "controls/VadOfficeButtons.h"
#include "controls/VadOfficeStatusBar.h"
#include "controls/VadOfficeStatusBarStyler.h"
#include "controls/VadSmoothLabel.h"
#include "controls/VadSmoothTabPager.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Collection.h"
#include "platform/classes/Published.h"
#include "platform/classes/StringLists.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/comctrls/ComCtrls.h"
#include "platform/vcl/comctrls/ComCtrlsComboEx.h"
#include "platform/vcl/comctrls/ComCtrlsListView.h"
#include "platform/vcl/comctrls/ComCtrlsTreeView.h"
#include "platform/vcl/controls/ActnList.h"
#include "platform/vcl/dialogs/FileDialogs.h"
#include "platform/vcl/forms/Taskbar.h"
#include "platform/vcl/forms/Forms.h"
#include "platform/vcl/graphics/GraphicsImageList.h"
#include "platform/vcl/menus/Menus.h"
#include "platform/vcl/stdctrls/Buttons.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "platform/vcl/stdctrls/Spin.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "tests/controls/ReadBackSupport.h"
#include "tests/support/FormText.h"
#include "toolbarbase/VadMenuStyler.h"
#include "toolbars/buttons/VadToolBarButton.h"
#include "toolbars/customizer/VadToolBarCustomizer.h"
#include "toolbars/dock/VadDockPanel.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/menus/VadMenus.h"
#include "toolbars/popup/VadOptionSelector.h"
#include "toolbars/popup/VadPopupPanel.h"
#include "toolbars/ribbon/parts/VadCaptionLayer.h"
#include "toolbars/ribbon/pager/VadPage.h"
#include "toolbars/ribbon/quickaccess/VadQuickAccessToolBar.h"
#include "toolbars/ribbon/parts/VadToolBarContainer.h"
#include "toolbars/ribbon/pager/VadToolBarPager.h"
#include "toolbars/ribbon/parts/VadVistaButton.h"
#include "toolbars/styling/OfficeStyler.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

using namespace vad_toolbar;

namespace controls_read_back {
using read_back_support::Creatable;
using read_back_support::EnumeratedClasses;
using read_back_support::FamilyClasses;
using read_back_support::Place;
namespace {

void RegisterFamilies() {
  RegisterRibbonClasses();
  RegisterToolBarClasses();
  RegisterToolBarButtonClasses();
  RegisterToolBarControlClasses();
  RegisterGlowButtonClasses();
  RegisterDockPanelClasses();
  RegisterQuickAccessClasses();
  RegisterCustomizerClasses();
  RegisterVadMenuClasses();
  RegisterSmoothLabelClasses();
  RegisterOfficeButtonClasses();
  RegisterMetroTileClasses();
  RegisterMetroButtonClasses();
  RegisterBalloonHintClasses();
  RegisterOfficeStatusBarClasses();
  RegisterSmoothTabPagerClasses();
  RegisterShellControlsClasses();
  RegisterClasses<TForm, TImageList, TPopupMenu, TMainMenu, TTreeView, TListView>();
}

// A value other than the current one, within the type's range.
TPropValue Changed(const TPropInfo& prop, const TPropValue& current) {
  const TTypeInfo* type = prop.PropType;
  switch (type->Kind) {
    case tkEnumeration: {
      const int64_t count = static_cast<int64_t>(type->EnumNames.size());
      return (std::get<int64_t>(current) + 1) % count;
    }
    case tkSet: return std::get<int64_t>(current) ^ (int64_t{1} << type->CompType->MinValue);
    case tkFloat: return std::get<double>(current) + 1.5;
    case tkUString:
    case tkLString:
    case tkWString: return std::get<String>(current) + u"x";
    default: {
      const int64_t value = std::get<int64_t>(current);
      return value < type->MaxValue ? value + 1 : value - 1;
    }
  }
}

bool Skipped(const TPropInfo& prop) {
  // The name places the component; an event needs a handler of its shape.
  return prop.Name == u"Name" || prop.PropType->Kind == tkMethod || !prop.Set;
}

void ChangeAll(TPersistent& object, TForm& window, int depth);

// A nested record is changed in place; a list gets a line, a collection an item.
void ChangeObject(TPersistent& object, TForm& window, int depth) {
  if (depth > 3) return;
  if (auto* strings = dynamic_cast<TStrings*>(&object)) {
    strings->Add(u"line");
    return;
  }
  if (auto* collection = dynamic_cast<TCollection*>(&object)) {
    ChangeAll(*collection->Add(), window, depth + 1);
    return;
  }
  if (!dynamic_cast<TComponent*>(&object)) ChangeAll(object, window, depth + 1);
}

void ChangeAll(TPersistent& object, TForm& window, int depth) {
  for (const TPropInfo* prop : GetPropList(object)) {
    if (prop->PropType->Kind == tkClass) {
      if (TPersistent* nested = std::get<TPersistent*>(prop->Get(object))) ChangeObject(*nested, window, depth);
      continue;
    }
    if (Skipped(*prop)) continue;
    try {
      prop->Set(object, Changed(*prop, prop->Get(object)));
    } catch (const Exception&) {
      // A value the class refuses is left as it was.
    }
  }
}

// Where a control stands is its host's or its alignment's to say, not the person's.
bool LaidOut(const TPersistent& object, const TForm& window) {
  const auto* control = dynamic_cast<const TControl*>(&object);
  return control && (control->Align() != alNone || control->Parent() != &window);
}

bool Geometry(const String& name) { return name == u"Left" || name == u"Top" || name == u"Width" || name == u"Height"; }

// Every published value by its path, objects by name.
void Collect(const TPersistent& object, const TForm& window, const std::string& path, int depth,
             std::map<std::string, std::string>& out) {
  if (depth > 4) return;
  if (auto* strings = dynamic_cast<const TStrings*>(&object)) {
    out[path] = StringToUtf8(strings->Text());
    return;
  }
  if (auto* collection = dynamic_cast<const TCollection*>(&object)) {
    out[path + ".Count"] = std::to_string(collection->Count());
    for (int i = 0; i < collection->Count(); ++i)
      Collect(*collection->Items(i), window, path + "[" + std::to_string(i) + "]", depth + 1, out);
  }
  const bool laidOut = depth == 0 && LaidOut(object, window);
  for (const TPropInfo* prop : GetPropList(object)) {
    // A name the class never writes is not the text's to carry.
    if (prop->PropType->Kind == tkMethod || !prop->StoredFlag || (laidOut && Geometry(prop->Name))) continue;
    const std::string name = path + "." + StringToUtf8(prop->Name);
    const TPropValue value = prop->Get(object);
    if (const auto* number = std::get_if<int64_t>(&value)) out[name] = std::to_string(*number);
    else if (const auto* real = std::get_if<double>(&value)) out[name] = std::to_string(*real);
    else if (const auto* text = std::get_if<String>(&value)) out[name] = StringToUtf8(*text);
    else if (TPersistent* nested = std::get<TPersistent*>(value)) {
      if (auto* component = dynamic_cast<TComponent*>(nested)) out[name] = StringToUtf8(component->Name());
      else Collect(*nested, window, name, depth + 1, out);
    } else {
      out[name] = "(none)";
    }
  }
}

std::map<std::string, std::string> Values(const TPersistent& object, const TForm& window) {
  std::map<std::string, std::string> out;
  Collect(object, window, "", 0, out);
  return out;
}

// Names whose value the class's host or layout decides when read, as the
// platform's own pages, auto-sized bars and aligned panels have it.
struct TGap {
  const char16_t* Class;
  std::vector<std::string> Names;
};

const TGap kGaps[] = {
    // The pager shows only its active page and places it in its client area.
    {u"TVadPage", {"Visible", "Left", "Top"}},
    {u"TVadSmoothTabPage", {"Visible", "Left", "Top"}},
    // A page control likewise shows only its active sheet, whatever its Visible was set to.
    {u"TTabSheet", {"Visible"}},
    // An auto-sized toolbar takes its width and its bounds from its buttons.
    {u"TVadToolBar", {"Width", "MinWidth", "MaxWidth", "MinHeight", "MaxHeight"}},
    // A group of radio buttons has one tab stop, its checked button or else its first.
    {u"TRadioButton", {"TabStop"}},
};

const TGap* GapOf(const TClassInfo& info) {
  for (const TGap& gap : kGaps)
    if (info.ClassName == gap.Class) return &gap;
  return nullptr;
}

// The last name of a path or the name a text line sets.
bool InGap(const TGap* gap, const std::string& name) {
  if (!gap) return false;
  for (const std::string& gapName : gap->Names)
    if (name == gapName) return true;
  return false;
}

std::string LastName(const std::string& path) { return path.substr(path.rfind('.') + 1); }

// The text without the lines that set a name of the gap.
std::string WithoutGap(const std::u16string& text, const TGap* gap) {
  std::string kept;
  std::istringstream lines(StringToUtf8(text));
  for (std::string line; std::getline(lines, line);) {
    const size_t start = line.find_first_not_of(' ');
    const size_t end = line.find(" = ");
    if (end != std::string::npos && start < end && InGap(gap, LastName(line.substr(start, end - start)))) continue;
    kept += line + "\n";
  }
  return kept;
}

// A folder of the test's own as the working folder: a file name set to a changed value
// ("x") makes some classes save there.
class TInScratchFolder {
 public:
  TInScratchFolder() : FKept(std::filesystem::current_path()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "readback-XXXXXX").string();
    FScratch = mkdtemp(pattern.data());
    std::filesystem::current_path(FScratch);
  }
  ~TInScratchFolder() {
    std::filesystem::current_path(FKept);
    std::filesystem::remove_all(FScratch);
  }
  TInScratchFolder(const TInScratchFolder&) = delete;
  TInScratchFolder& operator=(const TInScratchFolder&) = delete;

 private:
  std::filesystem::path FKept;
  std::filesystem::path FScratch;
};

// The component of the class set, written, read, compared and written again.
void ExpectReadsBack(const TClassInfo& info) {
  const TInScratchFolder scratch;
  const TGap* gap = GapOf(info);
  SCOPED_TRACE(StringToUtf8(info.ClassName));
  auto first = std::make_unique<TForm>(nullptr);
  first->SetName(u"Window");
  TComponent* part = Place(*first, info);
  ChangeAll(*part, *first, 0);
  const auto set = Values(*part, *first);
  std::u16string written;
  ASSERT_NO_THROW(written = test_support::WrittenFormText(*first));
  auto second = std::make_unique<TForm>(nullptr);
  ASSERT_NO_THROW(test_support::ReadFormText(*second, written)) << StringToUtf8(written);
  TComponent* read = second->FindComponent(u"Part");
  ASSERT_NE(read, nullptr) << StringToUtf8(written);
  const auto got = Values(*read, *second);
  for (const auto& [name, value] : set) {
    if (InGap(gap, LastName(name))) continue;
    auto found = got.find(name);
    EXPECT_TRUE(found != got.end() && found->second == value)
        << name << ": set " << value << ", read " << (found == got.end() ? "nothing" : found->second);
  }
  EXPECT_EQ(WithoutGap(test_support::WrittenFormText(*second), gap), WithoutGap(written, gap));
}

TEST(ReadBack, EveryRegisteredClassReadsBackWhatWasSetAndWritesTheSameText) {
  RegisterFamilies();
  for (const TClassInfo* info : FamilyClasses())
    if (Creatable(*info)) ExpectReadsBack(*info);
}

// The platform's own controls a window of the program is made of.
TEST(ReadBack, ThePlatformsControlsReadBackWhatWasSetAndWriteTheSameText) {
  RegisterFamilies();
  const TClassInfo* const classes[] = {
      &TButton::StaticClassInfo(),    &TCheckBox::StaticClassInfo(),       &TRadioButton::StaticClassInfo(),
      &TBitBtn::StaticClassInfo(),    &TEdit::StaticClassInfo(),           &TMemo::StaticClassInfo(),
      &TListBox::StaticClassInfo(),   &TComboBox::StaticClassInfo(),       &TComboBoxEx::StaticClassInfo(),
      &TSpinEdit::StaticClassInfo(),  &TLabel::StaticClassInfo(),          &TPanel::StaticClassInfo(),
      &TGroupBox::StaticClassInfo(),  &TRadioGroup::StaticClassInfo(),     &TScrollBox::StaticClassInfo(),
      &TImage::StaticClassInfo(),     &TShape::StaticClassInfo(),          &TSplitter::StaticClassInfo(),
      &TStatusBar::StaticClassInfo(), &TProgressBar::StaticClassInfo(),    &TTrackBar::StaticClassInfo(),
      &TUpDown::StaticClassInfo(),    &TDateTimePicker::StaticClassInfo(), &TPageControl::StaticClassInfo(),
      &TTabSheet::StaticClassInfo(),  &TTimer::StaticClassInfo(),          &TActionList::StaticClassInfo(),
  };
  for (const TClassInfo* info : classes) {
    RegisterClass(*info);
    ExpectReadsBack(*info);
  }
}

// The platform's other classes a text may hold: menu items, actions, dialogs and the taskbar.
TEST(ReadBack, ThePlatformsOtherRegisteredClassesReadBackWhatWasSetAndWriteTheSameText) {
  RegisterFamilies();
  const TClassInfo* const classes[] = {
      &TMenuItem::StaticClassInfo(),   &TAction::StaticClassInfo(),  &TOpenDialog::StaticClassInfo(),
      &TSaveDialog::StaticClassInfo(), &TTaskbar::StaticClassInfo(),
  };
  for (const TClassInfo* info : classes) {
    RegisterClasses<TMainMenu, TActionList>();
    RegisterClass(*info);
    ExpectReadsBack(*info);
  }
}

// The enumerated names a text may set, in the class's gap or not.
std::vector<const TPropInfo*> EnumeratedNames(TComponent& sample, const TGap* gap) {
  std::vector<const TPropInfo*> names;
  for (const TPropInfo* prop : GetPropList(sample))
    if (prop->PropType->Kind == tkEnumeration && prop->Set && prop->StoredFlag && !InGap(gap, StringToUtf8(prop->Name)))
      names.push_back(prop);
  return names;
}

// One round sets each enumerated name to its value of that number, all on one component, and
// gives what the component then holds.
std::map<const TPropInfo*, int64_t> SetRound(TComponent& part, const std::vector<const TPropInfo*>& names,
                                             size_t round) {
  std::vector<const TPropInfo*> set;
  for (const TPropInfo* prop : names) {
    if (round >= prop->PropType->EnumNames.size()) continue;
    try {
      prop->Set(part, static_cast<int64_t>(round));
      set.push_back(prop);
    } catch (const Exception&) {
      // A value the class refuses is left as it was.
    }
  }
  std::map<const TPropInfo*, int64_t> held;
  for (const TPropInfo* prop : set) held[prop] = std::get<int64_t>(prop->Get(part));
  return held;
}

// Each value of every enumerated name of the class, the names set together round by round.
void ExpectEachEnumValueReadsBack(const TClassInfo& info) {
  SCOPED_TRACE(StringToUtf8(info.ClassName));
  const TGap* gap = GapOf(info);
  auto probe = std::make_unique<TForm>(nullptr);
  const std::vector<const TPropInfo*> names = EnumeratedNames(*Place(*probe, info), gap);
  size_t rounds = 0;
  for (const TPropInfo* prop : names) rounds = std::max(rounds, prop->PropType->EnumNames.size());
  for (size_t round = 0; round < rounds; ++round) {
    SCOPED_TRACE("value " + std::to_string(round));
    auto first = std::make_unique<TForm>(nullptr);
    first->SetName(u"Window");
    const auto held = SetRound(*Place(*first, info), names, round);
    std::u16string written;
    ASSERT_NO_THROW(written = test_support::WrittenFormText(*first));
    auto second = std::make_unique<TForm>(nullptr);
    ASSERT_NO_THROW(test_support::ReadFormText(*second, written)) << StringToUtf8(written);
    TComponent* read = second->FindComponent(u"Part");
    ASSERT_NE(read, nullptr);
    for (const auto& [prop, value] : held)
      EXPECT_EQ(std::get<int64_t>(prop->Get(*read)), value) << StringToUtf8(prop->Name) << "\n"
                                                            << StringToUtf8(written);
    EXPECT_EQ(WithoutGap(test_support::WrittenFormText(*second), gap), WithoutGap(written, gap));
  }
}

TEST(ReadBack, EachValueOfEveryEnumeratedNameReadsBack) {
  RegisterFamilies();
  for (const TClassInfo* info : EnumeratedClasses()) {
    RegisterClass(*info);
    if (Creatable(*info)) ExpectEachEnumValueReadsBack(*info);
  }
}

}  // namespace
}  // namespace controls_read_back
