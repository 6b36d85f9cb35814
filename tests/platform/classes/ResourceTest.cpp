/*
 * Checks the resources built into the test program: raw data, a bitmap, strings and a compiled
 * form. Lookups return a handle, which Bytes turns into a string for comparison, while
 * TResourceStream reads the same data as a stream. The last test swaps the process-wide loader of
 * resource strings and puts the old state back at its end.
 */
#include <gtest/gtest.h>

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Resources.h"
#include "tests/platform/classes/SampleClasses.h"

namespace {

// The length comes from the resource, not from a terminator, so zero bytes inside the data are
// kept.
std::string Bytes(HRSRC resource) {
  const auto* data = reinterpret_cast<const char*>(LoadResource(nullptr, resource));
  return std::string(data, SizeofResource(nullptr, resource));
}

TEST(Resources, RawDataByNameIgnoringCaseAndById) {
  HRSRC blob = FindResource(HInstance(), u"bLoB", RT_RCDATA);
  ASSERT_NE(blob, nullptr);
  // The explicit 7 counts four letters and three escaped bytes; without it the literal would end
  // at its first zero.
  EXPECT_EQ(Bytes(blob), std::string("blob\0\1\377", 7));
  HRSRC numbered = FindResource(nullptr, 42, RT_RCDATA);
  ASSERT_NE(numbered, nullptr);
  EXPECT_EQ(Bytes(numbered), "id 42");
  // A name of "#" and digits is the same as the number.
  EXPECT_EQ(FindResource(nullptr, u"#42", RT_RCDATA), numbered);
  EXPECT_EQ(FindResource(nullptr, u"Missing", RT_RCDATA), nullptr);
  EXPECT_EQ(FindResource(nullptr, u"Blob", RT_BITMAP), nullptr) << "the type must match";
}

TEST(Resources, BitmapsKeepThePictureWithoutItsFileHeader) {
  HRSRC pixel = FindResource(nullptr, u"PIXEL", RT_BITMAP);
  ASSERT_NE(pixel, nullptr);
  // 40 bytes of info header and 4 of pixel data; the 14-byte header of a bitmap file would make it
  // 58.
  ASSERT_EQ(SizeofResource(nullptr, pixel), 44u);
  EXPECT_EQ(Bytes(pixel)[0], 40) << "starts with the info header's size";
}

TEST(Resources, StringTable) {
  EXPECT_EQ(LoadStr(HInstance(), 1001), u"Zoë = x");
  EXPECT_EQ(LoadStr(HInstance(), 1002), u"");
  EXPECT_EQ(LoadStr(HInstance(), 1003), u"");
}

TEST(Resources, ResourceStreamReadsAndRefusesWrites) {
  TResourceStream stream(HInstance(), u"Blob", RT_RCDATA);
  EXPECT_EQ(stream.Size(), 7);
  char first[4];
  stream.ReadBuffer(first, 4);
  EXPECT_EQ(std::string(first, 4), "blob");
  EXPECT_THROW(stream.WriteBuffer(first, 1), EStreamError);
  struct Case {
    // An id is a name or a number, and the message shows a number with "#" in front.
    TResourceId id;
    const char16_t* message;
  } cases[] = {{u"Nope", u"Resource Nope not found"}, {7, u"Resource #7 not found"}};
  for (const Case& c : cases) {
    try {
      TResourceStream missing(HInstance(), c.id, RT_RCDATA);
      ADD_FAILURE();
    } catch (const EResNotFound& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
}

TEST(Resources, CompiledFormLoadsIntoItsInstance) {
  // The form holds a child of this class, which the reader has to create by its class name.
  RegisterClass<TSample>();
  TSample window(nullptr);
  ASSERT_TRUE(InitComponentRes(window));
  EXPECT_EQ(window.Name(), u"Sample");
  EXPECT_EQ(window.Title(), u"From resource");
  auto* child = static_cast<TSample*>(window.FindComponent(u"Child"));
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->Count, 3);
  // A reference to the root itself is resolved by the time loading returns.
  EXPECT_EQ(child->Buddy, &window);
  TComponent plain(nullptr);
  EXPECT_FALSE(InitComponentRes(plain));
}

}  // namespace

namespace {

const TResStringRec* gSeenRecord = nullptr;

String UpperLoader(const TResStringRec* rec) {
  gSeenRecord = rec;
  // Must call LoadCompiledResString: LoadResString goes through the installed loader and would
  // call this function again without end. The brackets show that the text came this way.
  return u"[" + LoadCompiledResString(rec) + u"]";
}

TEST(Resources, ResourceStringsPassThroughTheInstalledLoader) {
  const TResStringRec text{nullptr, 0, u"&Yes"};
  EXPECT_EQ(LoadResString(&text), u"&Yes");
  EXPECT_EQ(LoadResString(nullptr), u"");
  // Installing a loader returns the one before it, null when there was none.
  EXPECT_EQ(SetResStringLoader(&UpperLoader), nullptr);
  EXPECT_EQ(LoadStr(1001u), u"[Zoë = x]");
  ASSERT_NE(gSeenRecord, nullptr);
  EXPECT_EQ(FmtLoadStr(1001u, {}), u"[Zoë = x]");
  EXPECT_EQ(LoadResString(&text), u"[&Yes]");
  // The loader is shared by the whole process, so it is taken out again for later tests.
  EXPECT_EQ(SetResStringLoader(nullptr), &UpperLoader);
  EXPECT_EQ(LoadStr(1001u), u"Zoë = x");
}

}  // namespace
