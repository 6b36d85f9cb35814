// Reading windows from text and writing them again, shared by the read-back tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "controls/VadSmoothTabPager.h"
#include "platform/classes/TypInfo.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/comctrls/ComCtrlsPages.h"
#include "platform/vcl/controls/ActnList.h"
#include "platform/vcl/forms/Forms.h"
#include "platform/vcl/menus/Menus.h"
#include "platform/classes/ObjectText.h"
#include "tests/support/FormText.h"
#include "toolbars/buttons/VadToolBarControl.h"
#include "toolbars/ribbon/VadPage.h"
#include "toolbars/ribbon/VadQuickAccessToolBar.h"
#include "toolbars/ribbon/VadToolBarContainer.h"
#include "toolbars/ribbon/VadToolBarPager.h"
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

}  // namespace read_back_support
