/*
 * Pins down the status codes and side effects of GDI+ calls that are refused, along with startup
 * counting and the allocation failure hook. The startup and allocation tests run without the
 * fixture, as they deal with the library's own state; the remaining ones use it because they need
 * a started library. Refused calls are also checked for what they leave behind: outputs keep their
 * earlier values and handles stay null.
 */
#include <functional>

#include "tests/platform/gdiplus/GdiplusFixture.h"

TEST(GdiplusStartup, CountsStartupsAndRejectsBadInput) {
  // Later counts are compared with this one, so the test does not depend on starting from zero.
  const int before = GdipStartupCount();
  uintptr_t token = 0;
  GdiplusStartupInput input;
  GdiplusStartupOutput output{};
  EXPECT_EQ(GdiplusStartup(nullptr, &input, &output), InvalidParameter);
  input.GdiplusVersion = 7;
  EXPECT_EQ(GdiplusStartup(&token, &input, &output), UnsupportedGdiplusVersion);
  input.GdiplusVersion = 1;
  // Without the background thread the caller needs the hook functions, which come back in the
  // output structure, so a null output is refused.
  input.SuppressBackgroundThread = 1;
  EXPECT_EQ(GdiplusStartup(&token, &input, nullptr), InvalidParameter);
  EXPECT_EQ(GdipStartupCount(), before);

  ASSERT_EQ(GdiplusStartup(&token, &input, &output), Ok);
  ASSERT_NE(output.NotificationHook, nullptr);
  uintptr_t hookToken = 0;
  EXPECT_EQ(output.NotificationHook(&hookToken), Ok);
  EXPECT_NE(hookToken, 0u);
  output.NotificationUnhook(hookToken);
  // The count rose by one for the startup alone; the hook and unhook pair left it as it was.
  EXPECT_EQ(GdipStartupCount(), before + 1);
  GdiplusShutdown(token);
  EXPECT_EQ(GdipStartupCount(), before);
}

TEST(GdiplusStartup, ObjectsNeedAStartedLibrary) {
  // Requires that earlier tests in this process have balanced their startups.
  ASSERT_EQ(GdipStartupCount(), 0);
  GpSolidFill* brush = nullptr;
  EXPECT_EQ(GdipCreateSolidFill(0xFF000000, &brush), GdiplusNotInitialized);
  EXPECT_EQ(brush, nullptr);
}

TEST(GdiplusAlloc, FailureHookFailsTheNextAllocationsOnly) {
  GdipSetAllocFailures(1);
  EXPECT_EQ(GdipAlloc(16), nullptr);
  void* block = GdipAlloc(16);
  ASSERT_NE(block, nullptr);
  // The last of the 16 bytes is read to see that the block comes zeroed to its end.
  EXPECT_EQ(static_cast<unsigned char*>(block)[15], 0);
  GdipFree(block);
}

TEST_F(GdiplusTest, NullHandlesGiveInvalidParameterAndLeaveOutputs) {
  // Put into each output beforehand, so that a write by a refused call shows.
  constexpr INT kUntouched = 0x5A5A;
  INT count = kUntouched;
  SmoothingMode mode = static_cast<SmoothingMode>(kUntouched);
  ARGB color = kUntouched;
  UINT width = kUntouched;
  // The lambdas capture by reference, so the calls write to the locals checked below.
  const std::vector<std::function<Status()>> calls = {
      [&] { return GdipGetSmoothingMode(nullptr, &mode); },
      [&] { return GdipGetPointCount(nullptr, &count); },
      [&] { return GdipGetPathGradientPointCount(nullptr, &count); },
      [&] { return GdipGetSolidFillColor(nullptr, &color); },
      [&] { return GdipBitmapGetPixel(nullptr, 0, 0, &color); },
      [&] { return GdipGetImageWidth(nullptr, &width); },
      [&] { return GdipDrawLine(nullptr, nullptr, 0, 0, 1, 1); },
      [&] { return GdipFillRectangle(nullptr, nullptr, 0, 0, 1, 1); },
      [&] { return GdipDeleteBrush(nullptr); },
      [&] { return GdipCreateMatrix(nullptr); },
  };
  for (size_t i = 0; i < calls.size(); ++i) EXPECT_EQ(calls[i](), InvalidParameter) << "call " << i;
  EXPECT_EQ(count, kUntouched);
  EXPECT_EQ(static_cast<INT>(mode), kUntouched);
  EXPECT_EQ(color, static_cast<ARGB>(kUntouched));
  EXPECT_EQ(width, static_cast<UINT>(kUntouched));
}

TEST_F(GdiplusTest, BadCountsAndEnumerationsAreRefused) {
  GpGraphics* g = Canvas(4, 4);
  GpSolidFill* brush = nullptr;
  ASSERT_EQ(GdipCreateSolidFill(0xFF000000, &brush), Ok);
  const GpPointF two[2] = {{0, 0}, {1, 1}};
  EXPECT_EQ(GdipFillPolygon(g, brush, two, 2, FillModeAlternate), InvalidParameter);
  EXPECT_EQ(GdipFillPolygon(g, brush, two, 3, static_cast<FillMode>(9)), InvalidParameter);
  EXPECT_EQ(GdipSetSmoothingMode(g, static_cast<SmoothingMode>(42)), InvalidParameter);
  GpHatch* hatch = nullptr;
  // HatchStyleTotal is the number of styles, one past the last valid value.
  EXPECT_EQ(GdipCreateHatchBrush(HatchStyleTotal, 0, 0, &hatch), InvalidParameter);
  EXPECT_EQ(hatch, nullptr);
  GpPath* path = nullptr;
  ASSERT_EQ(GdipCreatePath(FillModeAlternate, &path), Ok);
  // A Bezier chain needs 1 + 3n points, so at least four.
  EXPECT_EQ(GdipAddPathBeziers(path, two, 2), InvalidParameter);
  GdipDeletePath(path);
  GdipDeleteBrush(brush);
}

TEST_F(GdiplusTest, UnknownDeviceContextIsRefused) {
  GpGraphics* graphics = nullptr;
  // The handle value 1 names no device context, and the refusal comes back as OutOfMemory, not as
  // InvalidParameter.
  EXPECT_EQ(GdipCreateFromHDC(reinterpret_cast<HDC>(1), &graphics), OutOfMemory);
  EXPECT_EQ(graphics, nullptr);
}
