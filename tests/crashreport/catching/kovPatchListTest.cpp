// The code patch list on an executable page of the test's own.
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstring>

#include "crashreport/catching/kovPatchList.h"

namespace {

using TRoutine = int (*)();

// Small routines that read the same in 32- and 64-bit code:
//   0: mov eax, 1; ret      16: mov eax, 2; ret
//  32: call 0; ret          48: jmp [slot at 64], slot -> 0
class PatchListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    void* memory = mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(memory, MAP_FAILED);
    FPage = static_cast<uint8_t*>(memory);
    const uint8_t one[] = {0xB8, 1, 0, 0, 0, 0xC3}, two[] = {0xB8, 2, 0, 0, 0, 0xC3};
    std::memcpy(FPage, one, sizeof one);
    std::memcpy(FPage + 16, two, sizeof two);
    const uint8_t call[] = {0xE8, 0xDB, 0xFF, 0xFF, 0xFF, 0xC3};  // to 0 from 37
    std::memcpy(FPage + 32, call, sizeof call);
    const uint8_t jump[] = {0xFF, 0x25, 10, 0, 0, 0};  // slot at 54 + 10
    std::memcpy(FPage + 48, jump, sizeof jump);
    void* slot = FPage;
    std::memcpy(FPage + 64, &slot, sizeof slot);
    ASSERT_EQ(mprotect(FPage, 4096, PROT_READ | PROT_EXEC), 0);
  }
  void TearDown() override {
    DiscardCodePatches();
    munmap(FPage, 4096);
  }
  int Call(int offset) { return reinterpret_cast<TRoutine>(FPage + offset)(); }
  void* At(int offset) { return FPage + offset; }
  uint8_t* FPage = nullptr;
};

}  // namespace

TEST_F(PatchListTest, TheSameJumpTwiceIsOnePatchAndRevertingRestoresTheRoutine) {
  EXPECT_TRUE(WriteJumpPatch(At(0), At(16)));
  EXPECT_FALSE(WriteJumpPatch(At(0), At(16)));
  EXPECT_EQ(CodePatchCount(), 1);
  EXPECT_EQ(Call(0), 2);
  EXPECT_EQ(Call(32), 2);
  RevertCodePatches();
  EXPECT_EQ(Call(0), 1);
  // The page keeps the protection it had.
  EXPECT_EQ(mprotect(FPage, 4096, PROT_READ | PROT_EXEC), 0);
}

TEST_F(PatchListTest, RevertingLeavesAPlaceSomebodyElseChangedAlone) {
  ASSERT_TRUE(WriteJumpPatch(At(0), At(16)));
  const uint8_t theirs[] = {0xB8, 3, 0, 0, 0, 0xC3};
  ASSERT_EQ(mprotect(FPage, 4096, PROT_READ | PROT_WRITE), 0);
  std::memcpy(FPage, theirs, sizeof theirs);
  ASSERT_EQ(mprotect(FPage, 4096, PROT_READ | PROT_EXEC), 0);
  RevertCodePatches();
  EXPECT_EQ(Call(0), 3);
}

TEST_F(PatchListTest, AJumpOverAnImportStubPatchesItsTarget) {
  EXPECT_TRUE(WriteJumpPatch(At(48), At(16)));
  EXPECT_EQ(Call(0), 2);
  EXPECT_EQ(Call(48), 2);
  EXPECT_EQ(FPage[48], 0xFF);  // the stub itself is unchanged
}

TEST_F(PatchListTest, CallSitesAndSlotsAreRedirected) {
  EXPECT_FALSE(RedirectCallSite(At(32), At(16), At(0)));  // no call of that routine
  EXPECT_TRUE(RedirectCallSite(At(32), At(0), At(16)));
  EXPECT_EQ(Call(32), 2);
  EXPECT_EQ(Call(0), 1);

  void* stub = mmap(nullptr, 4096, PROT_READ | PROT_EXEC, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(stub, MAP_FAILED);
  EXPECT_TRUE(WritePointerPatch(At(64), At(16), stub, 4096));
  EXPECT_EQ(Call(48), 2);
  DiscardCodePatches();
  EXPECT_EQ(Call(32), 1);
  EXPECT_EQ(Call(48), 1);
  EXPECT_EQ(CodePatchCount(), 0);
  EXPECT_NE(msync(stub, 4096, MS_ASYNC), 0);  // the stub went with the list
}
