/*
 * Checks the text that describes a focused control and its parents, and the plugin that puts it
 * into a report. The tests build real controls, so main creates the application object before
 * running them.
 */
#include <gtest/gtest.h>

#include <memory>

#include "crashreport/vcl/ActiveControl.h"
#include "crashreport/core/kovPlugins.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/Forms.h"

TEST(ActiveControlTest, OneLinePerControlUpToTheForm) {
  auto form = std::make_unique<TForm>(nullptr);
  form->SetName(u"MainForm");
  auto* panel = new TWinControl(form.get());
  panel->SetName(u"Panel1");
  panel->SetParent(form.get());
  // The form owns the edit but the panel is its parent; the expected text shows that the chain
  // follows parents, innermost first.
  auto* edit = new TWinControl(form.get());
  edit->SetName(u"Edit1");
  edit->SetParent(panel);
  form->SetDesigning(true, false);
  EXPECT_EQ(ActiveControlHierarchyText(edit),
            u"TWinControl \t\"Edit1\" \t[]\r\n"
            u"TWinControl \t\"Panel1\" \t[]\r\n"
            u"TForm \t\"MainForm\" \t[Designing]\r\n");
  EXPECT_EQ(ActiveControlHierarchyText(nullptr), u"");
}

TEST(ActiveControlTest, RegisteredAsASectionPlugin) {
  RegisterActiveControlPlugin();
  auto plugin = FindReportPlugin(u"Active Control");
  ASSERT_TRUE(plugin);
  EXPECT_TRUE(plugin->ownSection);
  // Takes the plugin out again, so the registration doesn't leak into other tests.
  UnregisterActiveControlPlugin();
  EXPECT_FALSE(FindReportPlugin(u"active control"));
}

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  TApplication application(nullptr);
  return RUN_ALL_TESTS();
}
