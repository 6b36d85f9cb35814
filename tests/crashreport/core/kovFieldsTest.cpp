/*
 * Covers the ordered, case-insensitive name/content lists and the settings properties that are
 * stored as such lists. A list ignores SetContent until AcceptData has been called, which is why
 * Fill calls it first. In the settings tests a property string is parsed into a list object, and
 * each edit of that object is written back to the property text at once.
 */
#include <gtest/gtest.h>

#include "crashreport/core/kovFields.h"
#include "crashreport/core/kovSettings.h"
#include "tests/crashreport/support/SettingsModule.h"

namespace {

std::vector<String> Names(TIKEFields& fields) {
  std::vector<String> names;
  for (int32_t i = 0; i < fields.GetItemCount(); ++i) names.push_back(fields.GetItem(i));
  return names;
}

void Fill(TIKEFields& fields, std::initializer_list<const char16_t*> names) {
  fields.AcceptData();
  for (const char16_t* name : names) fields.SetContent(name, u"v");
}

}  // namespace

TEST(FieldsTest, ContentIsTrimmedAndAnEmptyContentDeletes) {
  TIKEFields fields;
  fields.SetContent(u"Name", u"x");
  EXPECT_EQ(fields.GetItemCount(), 0);  // not accepting data yet
  fields.AcceptData();
  fields.SetContent(u"Name", u"  x \r\n");
  EXPECT_EQ(fields.GetContent(u"NAME"), u"x");
  EXPECT_EQ(fields.FindItem(u"nAmE"), 0);
  // A lone blank is trimmed to nothing, so this counts as empty content and removes the item.
  fields.SetContent(u"Name", u" ");
  EXPECT_EQ(fields.GetItemCount(), 0);
  fields.SetContent(u"date/time", u"1");
  EXPECT_EQ(fields.FindItem(u"DATE/TIME"), 0);
}

TEST(FieldsTest, NewNamesGoToTheInsertionPoint) {
  TIKEFields fields;
  Fill(fields, {u"a", u"b", u"c"});
  // With the insertion point at 2, d lands between b and c and the point moves on to 3, so a
  // further new name would follow d.
  fields.SetAddIndex(2);
  fields.SetContent(u"d", u"x");
  EXPECT_EQ(Names(fields), (std::vector<String>{u"a", u"b", u"d", u"c"}));
  EXPECT_EQ(fields.AddIndex(), 3);
  // Removing an item in front of the insertion point shifts the point down with the rest, from 3
  // to 2.
  fields.Delete(0);
  EXPECT_EQ(fields.AddIndex(), 2);
  fields.Insert(0, u"b", u"moved");  // an existing name is taken out first
  EXPECT_EQ(Names(fields), (std::vector<String>{u"b", u"d", u"c"}));
  fields.Insert(0, u"b", u"again");
  EXPECT_EQ(fields.GetContent(u"b"), u"again");
  EXPECT_EQ(fields.GetItemCount(), 3);
}

TEST(FieldsTest, AttachmentsTakeTheirNamesFromTheFile) {
  TIKEAttachments attachments;
  attachments.Add(u"c:\\logs\\run.log");
  attachments.Add(u"c:\\x.txt", u"y.txt", u"z.zip", u"f");
  // An attachment without a file name is not added; the count stays at 2 below.
  attachments.Add(u"");
  TAttachment item;
  ASSERT_TRUE(attachments.GetItem(0, item));
  // Without explicit names the file's last path part is the name to send, and that part without
  // its extension is the field name: run.log gives run.
  EXPECT_EQ(item.sendAs, u"run.log");
  EXPECT_EQ(item.fieldName, u"run");
  ASSERT_TRUE(attachments.GetItem(1, item));
  EXPECT_EQ(item.zipName, u"z.zip");
  EXPECT_EQ(attachments.GetItemCount(), 2);
  // The path is matched without regard to case. One attachment is left, so index 1 no longer
  // exists.
  EXPECT_TRUE(attachments.Delete(u"C:\\LOGS\\RUN.LOG"));
  EXPECT_FALSE(attachments.GetItem(1, item));
}

TEST(FieldsTest, SettingsListsReadAndWriteTheirProperties) {
  TSettingsModule module(TSettingsStream()
                             .Str("Plugins", "modules|processes|hardware")
                             .Str("AddFields", "a=1|b=2=3")
                             .Str("AddAttachs", "c:\\x.txt>y.txt>z.zip>f"));
  auto settings = ModuleSettings(module.Handle());
  EXPECT_TRUE(settings->GetPluginEnabled(u"Processes"));
  // Only a whole entry matches; process is merely the beginning of processes.
  EXPECT_FALSE(settings->GetPluginEnabled(u"process"));
  settings->SetPluginEnabled(u"processes", false);
  EXPECT_EQ(settings->GetPropStr("Plugins"), u"modules|hardware");
  IKEFields fields = settings->GetAdditionalFields();
  EXPECT_EQ(fields->GetContent(u"a"), u"1");
  // The content ends at the second equals sign, so b=2=3 is read as 2. Writing the list back after
  // the change below gives b=4, with the old tail gone.
  EXPECT_EQ(fields->GetContent(u"b"), u"2");
  // Asking again returns the same object, so holders of the list see one another's edits.
  EXPECT_EQ(settings->GetAdditionalFields(), fields);
  fields->SetContent(u"b", u"4");
  EXPECT_EQ(settings->GetPropStr("AddFields"), u"a=1|b=4");
  IKEAttachments attachments = settings->GetAdditionalAttachments();
  ASSERT_EQ(attachments->GetItemCount(), 1);
  attachments->Add(u"c:\\w.log");
  // Both new names come from the file, while the zip name stays empty and leaves two separators
  // side by side.
  EXPECT_EQ(settings->GetPropStr("AddAttachs"), u"c:\\x.txt>y.txt>z.zip>f|c:\\w.log>w.log>>w");
}

TEST(FieldsTest, PluginListEditing) {
  struct Case {
    const char* list;
    const char16_t* name;
    bool enable;
    const char16_t* result;
  } cases[] = {{"modules|processes|hardware", u"processes", false, u"modules|hardware"},
               {"cpu", u"CPU", false, u""},
               {"", u"cpu", true, u"cpu"},
               {"a|a|b", u"a", false, u"b"},
               {"a", u"b", true, u"a|b"}};
  // Disabling removes every duplicate of a name (a|a|b becomes b) and ignores case, while enabling
  // appends to the end, without a separator when the list was empty.
  for (const Case& c : cases) {
    TSettingsModule module(TSettingsStream().Str("Plugins", c.list));
    auto settings = ModuleSettings(module.Handle());
    settings->SetPluginEnabled(c.name, c.enable);
    EXPECT_EQ(settings->GetPropStr("Plugins"), c.result) << c.list;
  }
}
