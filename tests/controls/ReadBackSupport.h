// Reading windows from text and writing them again, shared by the read-back tests.
#pragma once

#include <gtest/gtest.h>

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
#include "platform/classes/ObjectText.h"
#include "platform/classes/Published.h"
#include "platform/classes/TypInfo.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/comctrls/ComCtrls.h"
#include "platform/vcl/comctrls/ComCtrlsPages.h"
#include "platform/vcl/comctrls/ComCtrlsListView.h"
#include "platform/vcl/comctrls/ComCtrlsTreeView.h"
#include "platform/vcl/controls/ActnList.h"
#include "platform/vcl/forms/Forms.h"
#include "platform/vcl/graphics/GraphicsImageList.h"
#include "platform/vcl/menus/Menus.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "tests/support/FormText.h"
#include "toolbarbase/VadMenuStyler.h"
#include "toolbars/buttons/VadToolBarButton.h"
#include "toolbars/buttons/VadToolBarControl.h"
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

namespace read_back_support {

inline std::unique_ptr<TForm> Read(const std::u16string& text) {
  auto form = std::make_unique<TForm>(nullptr);
  test_support::ReadFormText(*form, text);
  return form;
}

// The text read, written, read and written again: each line of it is written back (an empty
// text is never written) and the second write is the first.
inline void ExpectTextReadsBack(const std::u16string& text) {
  SCOPED_TRACE(StringToUtf8(text));
  std::u16string written;
  ASSERT_NO_THROW(written = test_support::WrittenFormText(*Read(text)));
  // The text as the writer spells it, characters past ASCII as their codes.
  std::u16string spelled = ObjectBinaryToText(ObjectTextToBinary(text));
  std::erase(spelled, u'\r');
  std::istringstream lines(StringToUtf8(spelled));
  const std::string writtenUtf8 = StringToUtf8(written);
  for (std::string line; std::getline(lines, line);) {
    if (!line.ends_with("= ''")) {
      EXPECT_NE(writtenUtf8.find(line + "\n"), std::string::npos) << "lost: " << line << "\nwritten:\n" << writtenUtf8;
    }
  }
  std::u16string again;
  ASSERT_NO_THROW(again = test_support::WrittenFormText(*Read(written)));
  EXPECT_EQ(StringToUtf8(again), writtenUtf8);
}

inline std::u16string Window(const std::u16string& body) { return u"object W: TForm\n" + body + u"end\n"; }

// The class a component of a class needs as its parent, when the window itself will not do.
inline const TClassInfo* HostClass(const TClassInfo& info) {
  if (info.InheritsFrom(vad_toolbar::TVadPage::StaticClassInfo()) ||
      info.InheritsFrom(vad_toolbar::TVadCustomQuickAccessToolBar::StaticClassInfo()))
    return &vad_toolbar::TVadToolBarPager::StaticClassInfo();
  if (info.InheritsFrom(TVadSmoothTabPage::StaticClassInfo())) return &TVadSmoothTabPager::StaticClassInfo();
  if (info.InheritsFrom(TTabSheet::StaticClassInfo())) return &TPageControl::StaticClassInfo();
  if (info.InheritsFrom(TMenuItem::StaticClassInfo())) return &TMainMenu::StaticClassInfo();
  if (info.InheritsFrom(TBasicAction::StaticClassInfo())) return &TActionList::StaticClassInfo();
  if (info.InheritsFrom(vad_toolbar::TVadCustomToolBarControl::StaticClassInfo()) ||
      info.InheritsFrom(vad_toolbar::TVadToolBarContainer::StaticClassInfo()))
    return &vad_toolbar::TVadToolBar::StaticClassInfo();
  return nullptr;
}

// A component of the class on the window, named Part, in its host when it needs one.
inline TComponent* Place(TForm& window, const TClassInfo& info) {
  TComponent* parent = &window;
  if (const TClassInfo* host = HostClass(info)) {
    parent = static_cast<TComponent*>(host->Create(&window));
    parent->SetName(u"Host");
    parent->SetParentComponent(&window);
  }
  auto* part = static_cast<TComponent*>(info.Create(&window));
  part->SetName(u"Part");
  part->SetParentComponent(parent);
  return part;
}

// Components a class makes for itself at design time are not its own values.
inline bool Creatable(const TClassInfo& info) {
  return info.Create && info.InheritsFrom(TComponent::StaticClassInfo()) &&
         !info.InheritsFrom(TCustomForm::StaticClassInfo());
}

// The family's and the styled controls' classes with the platform's a family window holds, fixed so
// that what an earlier test in the process registered adds none.
inline std::vector<const TClassInfo*> FamilyClasses() {
  using namespace vad_toolbar;
  return {
      &TVadPage::StaticClassInfo(),
      &TVadToolBarPager::StaticClassInfo(),
      &TVadToolBarContainer::StaticClassInfo(),
      &TCaptionLayer::StaticClassInfo(),
      &TVadToolBar::StaticClassInfo(),
      &TVadToolBarOfficeStyler::StaticClassInfo(),
      &TVTBPopupWindow::StaticClassInfo(),
      &TOptionSelectorWindow::StaticClassInfo(),
      &TVadToolBarButton::StaticClassInfo(),
      &TVadToolBarMenuButton::StaticClassInfo(),
      &TVadToolBarSeparator::StaticClassInfo(),
      &TVadGlowButton::StaticClassInfo(),
      &TVadDockPanel::StaticClassInfo(),
      &TVadQuickAccessToolBar::StaticClassInfo(),
      &TAppIconGlowButton::StaticClassInfo(),
      &TVadVistaButton::StaticClassInfo(),
      &TVadToolBarCustomizer::StaticClassInfo(),
      &TVadMainMenu::StaticClassInfo(),
      &TVadPopupMenu::StaticClassInfo(),
      &TVadMenuStyler::StaticClassInfo(),
      &TVadSmoothLabel::StaticClassInfo(),
      &TVadOfficeCheckBox::StaticClassInfo(),
      &TVadMetroTile::StaticClassInfo(),
      &TVadMetroButton::StaticClassInfo(),
      &TQvBalloonHint::StaticClassInfo(),
      &TVadOfficeStatusBarOfficeStyler::StaticClassInfo(),
      &TCustomVadOfficeStatusBarStyler::StaticClassInfo(),
      &TVadOfficeStatusBar::StaticClassInfo(),
      &TVadSmoothTabPager::StaticClassInfo(),
      &TVadSmoothTabPage::StaticClassInfo(),
      &TShellTreeView::StaticClassInfo(),
      &TShellListView::StaticClassInfo(),
      &TShellChangeNotifier::StaticClassInfo(),
      &TShellComboBox::StaticClassInfo(),
      &TImageList::StaticClassInfo(),
      &TPopupMenu::StaticClassInfo(),
      &TMainMenu::StaticClassInfo(),
      &TTreeView::StaticClassInfo(),
      &TListView::StaticClassInfo(),
  };
}

// The classes whose enumerated names are walked: the family's, with the platform's own a window of
// the program holds.
inline std::vector<const TClassInfo*> EnumeratedClasses() {
  std::vector<const TClassInfo*> classes = FamilyClasses();
  const TClassInfo* const platform[] = {
      &TButton::StaticClassInfo(),   &TCheckBox::StaticClassInfo(),  &TRadioButton::StaticClassInfo(),
      &TEdit::StaticClassInfo(),     &TMemo::StaticClassInfo(),      &TListBox::StaticClassInfo(),
      &TComboBox::StaticClassInfo(), &TLabel::StaticClassInfo(),     &TPanel::StaticClassInfo(),
      &TShape::StaticClassInfo(),    &TStatusBar::StaticClassInfo(), &TPageControl::StaticClassInfo(),
      &TTrackBar::StaticClassInfo(), &TImage::StaticClassInfo(),     &TScrollBox::StaticClassInfo(),
      &TSplitter::StaticClassInfo(), &TTabSheet::StaticClassInfo(),
  };
  classes.insert(classes.end(), std::begin(platform), std::end(platform));
  return classes;
}

// Which texts of a class are emptied: those a name picks.
using TTextPick = bool (*)(const TPropInfo& prop);

inline bool IsText(const TPropInfo& prop) {
  const TTypeKind kind = prop.PropType->Kind;
  return kind == tkUString || kind == tkLString || kind == tkWString;
}

// Each text the pick takes of the object and its records that holds a text, emptied; gives the
// paths of those the class took empty. An empty text is one a person asked for (no hint shown,
// no caption).
inline void EmptyTexts(TPersistent& object, TTextPick pick, const std::string& path, int depth,
                       std::vector<std::string>& emptied) {
  if (depth > 2) return;
  for (const TPropInfo* prop : GetPropList(object)) {
    const std::string name = path + StringToUtf8(prop->Name);
    if (prop->PropType->Kind == tkClass) {
      TPersistent* nested = std::get<TPersistent*>(prop->Get(object));
      if (nested && !dynamic_cast<TComponent*>(nested)) EmptyTexts(*nested, pick, name + ".", depth + 1, emptied);
      continue;
    }
    if (!IsText(*prop) || !prop->Set || !prop->StoredFlag || !pick(*prop)) continue;
    if (std::get<String>(prop->Get(object)).empty()) continue;
    try {
      prop->Set(object, String());
    } catch (const Exception&) {
      continue;  // a value the class refuses
    }
    if (std::get<String>(prop->Get(object)).empty()) emptied.push_back(name);
  }
}

// The text a path names on the object, through its records.
inline String TextAt(TPersistent& object, const std::string& path) {
  TPersistent* at = &object;
  std::string rest = path;
  for (size_t dot = rest.find('.'); dot != std::string::npos; dot = rest.find('.')) {
    at = std::get<TPersistent*>(GetPropInfo(*at, Utf8ToString(rest.substr(0, dot)))->Get(*at));
    rest = rest.substr(dot + 1);
  }
  return std::get<String>(GetPropInfo(*at, Utf8ToString(rest))->Get(*at));
}

// The classes the emptied-text walks place, each registered so that its text reads back.
inline std::vector<const TClassInfo*> PlaceableClasses() {
  std::vector<const TClassInfo*> classes;
  for (const TClassInfo* info : EnumeratedClasses()) {
    if (!Creatable(*info)) continue;
    RegisterClass(*info);
    classes.push_back(info);
  }
  return classes;
}

// Each class with the texts the pick takes emptied: the window written and read again holds them
// empty, not as the component is made.
inline void ExpectEmptiedTextsStayEmpty(TTextPick pick) {
  for (const TClassInfo* info : PlaceableClasses()) {
    SCOPED_TRACE(StringToUtf8(info->ClassName));
    auto first = std::make_unique<TForm>(nullptr);
    first->SetName(u"Window");
    std::vector<std::string> emptied;
    EmptyTexts(*Place(*first, *info), pick, "", 0, emptied);
    if (emptied.empty()) continue;
    const std::u16string written = test_support::WrittenFormText(*first);
    std::unique_ptr<TForm> second;
    ASSERT_NO_THROW(second = Read(written)) << StringToUtf8(written);
    TComponent* read = second->FindComponent(u"Part");
    ASSERT_NE(read, nullptr);
    for (const std::string& name : emptied)
      EXPECT_EQ(StringToUtf8(TextAt(*read, name)), "") << name << "\n" << StringToUtf8(written);
  }
}

}  // namespace read_back_support
