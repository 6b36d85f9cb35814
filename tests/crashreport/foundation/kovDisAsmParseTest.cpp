#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "crashreport/foundation/kovDisAsmParse.h"
#include "tests/crashreport/support/PeBuilder.h"

namespace {

constexpr uint32_t kFixtureBase = 0x00401000;  // where the fixture is linked
constexpr uint32_t kOther = 0x10001004;        // "Target" of the second module

uint32_t At(uint32_t offset) { return kFixtureBase + offset; }

class KovParser : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ifstream in(KOV_FIXTURE_DIR "/functions.bin", std::ios::binary);
    const TBytes code{std::istreambuf_iterator<char>(in), {}};
    ASSERT_GT(code.size(), 0xF40u);
    ASSERT_EQ(process.LoadImage(u"C:\\app\\app.exe", TPeBuilder(0x00400000).Code(code).Build()), 0x00400000u);
    TPeBuilder other(0x10000000, "other.dll");
    other.Code(TBytes(16, 0xC3)).Export("Target", 4);
    ASSERT_EQ(process.LoadImage(u"C:\\sys\\other.dll", other.Build()), 0x10000000u);
  }

  TFunctionInfo Parse(uint32_t offset) {
    TFunctionInfo info;
    ParseFunctionInfoFull(process, At(offset), nullptr, At(0xF00), info, At(0xF40), At(0xF10), At(0xF30), At(0xF20));
    return info;
  }

  static const TCodeArea* AreaAt(const TFunctionInfo& info, uint32_t begin) {
    for (const TCodeArea& area : info.CodeAreas)
      if (area.AreaBegin == begin) return &area;
    return nullptr;
  }

  TTargetProcess process;
};

TEST_F(KovParser, CallsLeaveAndNearJumpsJoin) {
  const TFunctionInfo info = Parse(0x000);
  ASSERT_TRUE(info.IsValid) << info.LastErrorStr;
  EXPECT_EQ(info.CodeBegin, At(0));
  EXPECT_EQ(info.CodeLen, 0xF4);
  ASSERT_EQ(info.CodeAreas.size(), 3u);
  ASSERT_NE(AreaAt(info, At(0x40)), nullptr);
  ASSERT_NE(AreaAt(info, At(0xF0)), nullptr);
  EXPECT_NE(AreaAt(info, At(0xF0))->CalledFrom, 0u);
  ASSERT_EQ(info.FarCalls.size(), 3u);
  EXPECT_EQ(info.FarCalls[0].Target, At(0x800));
  EXPECT_EQ(info.FarCalls[1].Target, kOther);
  EXPECT_EQ(info.FarCalls[2].Target, kOther);  // the jump stub is looked through
  EXPECT_TRUE(info.FarCalls[1].RelTarget);
  EXPECT_EQ(info.FarCalls[1].PTarget, info.FarCalls[1].CodeAddr1 + 1);
  EXPECT_TRUE(info.UnknownTargets.empty());
  EXPECT_TRUE(info.Interceptable);
  EXPECT_EQ(info.Copy.BufferLen, info.CodeLen + 4);
}

TEST_F(KovParser, CaseTables) {
  const TFunctionInfo info = Parse(0x100);
  ASSERT_TRUE(info.IsValid) << info.LastErrorStr;
  const TCodeArea* table = AreaAt(info, At(0x110));
  ASSERT_NE(table, nullptr);
  EXPECT_TRUE(table->CaseBlock);
  EXPECT_EQ(table->AreaEnd - table->AreaBegin + 1, 24u);
  int cases = 0;
  for (const TCodeArea& area : info.CodeAreas) cases += area.CalledFrom == At(0x109);
  EXPECT_EQ(cases, 6);
  // entry, default, six cases each split where "mov eax, n" loads a constant, table
  EXPECT_EQ(info.CodeAreas.size(), 15u);
  EXPECT_TRUE(info.UnknownTargets.empty());
}

TEST_F(KovParser, ExceptionFrames) {
  const TFunctionInfo finally = Parse(0x200);
  ASSERT_TRUE(finally.IsValid) << finally.LastErrorStr;
  EXPECT_NE(AreaAt(finally, At(0x240)), nullptr);  // the frame's handler
  EXPECT_NE(AreaAt(finally, At(0x245)), nullptr);  // the code after jmp @HandleFinally
  EXPECT_NE(AreaAt(finally, At(0x250)), nullptr);  // pushed before the finally block

  const TFunctionInfo on = Parse(0x280);
  ASSERT_TRUE(on.IsValid) << on.LastErrorStr;
  const TCodeArea* table = AreaAt(on, At(0x2C5));
  ASSERT_NE(table, nullptr);
  EXPECT_TRUE(table->OnExceptBlock);
  EXPECT_EQ(table->AreaEnd, At(0x2C5 + 12 - 1));
  const TCodeArea* handler = AreaAt(on, At(0x2E0));
  ASSERT_NE(handler, nullptr);
  EXPECT_EQ(handler->AreaEnd, At(0x2E4));  // nothing is walked after the halt routine
}

TEST_F(KovParser, HolesAfterUnknownJumps) {
  const TFunctionInfo info = Parse(0x300);
  ASSERT_TRUE(info.IsValid) << info.LastErrorStr;
  ASSERT_EQ(info.UnknownTargets.size(), 1u);
  EXPECT_FALSE(info.UnknownTargets[0].Call);
  EXPECT_EQ(info.UnknownTargets[0].CodeAddr1, At(0x304));
  // The gap between the jump and the next known area is walked as a hole.
  const TCodeArea* hole = AreaAt(info, At(0x306));
  ASSERT_NE(hole, nullptr);
  EXPECT_EQ(hole->AreaEnd, At(0x309));
  EXPECT_EQ(info.CodeLen, 0x11);
}

TEST_F(KovParser, Interceptability) {
  struct Case {
    uint32_t offset;
    bool interceptable;
  } cases[] = {{0x380, false}, {0x3C0, false}, {0x480, false}, {0x000, true}};
  for (const Case& c : cases) {
    const TFunctionInfo info = Parse(c.offset);
    ASSERT_TRUE(info.IsValid) << std::hex << c.offset;
    EXPECT_EQ(info.Interceptable, c.interceptable) << std::hex << c.offset;
  }
  const TFunctionInfo loop = Parse(0x480);
  const TCodeArea* top = AreaAt(loop, At(0x484));
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->CalledFrom, At(0x485));
  EXPECT_EQ(loop.CodeAreas[0].AreaEnd, At(0x483));  // cut where the loop begins
}

TEST_F(KovParser, TrackedRegisterCalls) {
  const TFunctionInfo info = Parse(0x440);
  ASSERT_TRUE(info.IsValid) << info.LastErrorStr;
  ASSERT_EQ(info.FarCalls.size(), 1u);
  EXPECT_EQ(info.FarCalls[0].Target, kOther);
  EXPECT_EQ(info.FarCalls[0].PTarget, At(0x441));
  EXPECT_FALSE(info.FarCalls[0].RelTarget);
}

TEST_F(KovParser, CxxExceptionBlocks) {
  TRuntimeHelpers helpers;
  helpers.cxxBlockRoutine = At(0xF50);
  SetDefaultRuntimeHelpers(helpers);
  const TFunctionInfo single = Parse(0x500);
  const TFunctionInfo list = Parse(0x510);
  SetDefaultRuntimeHelpers(TRuntimeHelpers{});
  ASSERT_TRUE(single.IsValid);
  EXPECT_NE(AreaAt(single, At(0x5C0)), nullptr);
  ASSERT_TRUE(list.IsValid);
  EXPECT_NE(AreaAt(list, At(0x5D0)), nullptr);
  EXPECT_NE(AreaAt(list, At(0x5E0)), nullptr);
  EXPECT_EQ(AreaAt(Parse(0x500), At(0x5C0)), nullptr);  // without the hook nothing follows
}

TEST_F(KovParser, Errors) {
  const TFunctionInfo invalid = Parse(0x400);
  EXPECT_FALSE(invalid.IsValid);
  EXPECT_EQ(invalid.LastErrorNo, kInvalidCodeError);
  EXPECT_EQ(invalid.LastErrorStr, "Invalid code!");
  EXPECT_EQ(invalid.LastErrorAddr, At(0x407));

  TFunctionInfo free;
  ParseFunctionInfo(process, 0x00700000, free);
  EXPECT_FALSE(free.IsValid);
  EXPECT_EQ(free.LastErrorNo, 87u);
  EXPECT_EQ(free.LastErrorAddr, 0x00700000u);
  EXPECT_EQ(free.LastErrorStr, "The parameter is incorrect.");
}

}  // namespace
