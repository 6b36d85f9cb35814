/*
 * Builds the burn-options dialog for a test, feeds it keys and checks what it painted. SetUp
 * registers the control classes, has the application create the form and serves the queue, so a
 * test starts with a shown window; TearDown destroys it. Colours come from a live window through
 * PixelAt or from a picture file through TPngPixels, and ExpectDialogLayout takes its pixels
 * through a callback, so it works with both.
 */
#include "tests/platform/vcl/support/DialogFixture.h"

#include <cstdlib>

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Published.h"
#include "platform/gdi/Gdi.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/graphics/GraphicsColors.h"
#include "platform/vcl/comctrls/ComCtrls.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "platform/vcl/controls/SyntheticInput.h"

void BurnDialog::SetUp() {
  // Registered before the form is created, since its parts are made by class name while its
  // description is read.
  RegisterStdControls();
  RegisterComControls();
  RegisterExtControls();
  Application->CreateForm(Form);
  Form->Show();
  Pump();
}

void BurnDialog::TearDown() {
  // Called while the form is still whole: a virtual call made from a base destructor no longer
  // reaches the derived class. The test must not have freed the form itself.
  Form->BeforeDestruction();
  delete Form;
}

void BurnDialog::Pump() { Application->ProcessMessages(); }

void BurnDialog::Key(WORD virtualKey, TShiftState shift) {
  InputKey(virtualKey, shift);
  Pump();
}

TWinControl* BurnDialog::Focused() const { return FindControl(GetFocus()); }

TPngPixels::TPngPixels(const String& fileName) {
  TPicture picture;
  picture.LoadFromFile(fileName);
  FBitmap.SetSize(picture.Width(), picture.Height());
  FBitmap.Canvas()->Draw(0, 0, picture.Graphic());
}

namespace {

TColor SystemRgb(TColor color) { return static_cast<TColor>(ColorToRGB(color)); }

// Sums the three channels against 480: a grey of 128 each gives 384 and is dark, one of 192 gives
// 576 and is not.
bool IsDark(TColor color) {
  COLORREF rgb = ColorToRGB(color);
  return GetRValue(rgb) + GetGValue(rgb) + GetBValue(rgb) < 3 * 0xA0;
}

// Where a point of a control lies on its form.
TPoint OnForm(TControl& control, TPoint point) { return control.ClientToParent(point, GetParentForm(&control)); }

}  // namespace

void ExpectDialogLayout(TBurnOptionsForm& form, const std::function<TColor(int x, int y)>& pixel) {
  const int width = form.ClientWidth();
  const int height = form.ClientHeight();
  // Cancel 8 px from the right edge, both buttons 33 px above the bottom.
  EXPECT_TRUE(IsDark(pixel(width - 9, height - 34)));
  EXPECT_EQ(pixel(width - 7, height - 32), SystemRgb(clBtnFace));
  TPoint okCorner = OnForm(form.Part<TButton>(u"btnOk"), Point(0, 0));
  // OK is 75 by 25 and ends 89 px from the right edge: in a 400 by 300 client area its corner is
  // (236, 242).
  EXPECT_EQ(okCorner, Point(width - 89 - 75, height - 33 - 25));
  EXPECT_EQ(pixel(okCorner.X, okCorner.Y), SystemRgb(clWindowFrame));
  TPoint cancelCorner = OnForm(form.Part<TButton>(u"btnCancel"), Point(0, 0));
  EXPECT_NE(pixel(cancelCorner.X, cancelCorner.Y), SystemRgb(clWindowFrame));

  // The pages' raised frame: light on the left, dark on the right.
  auto& pages = form.Part<TPageControl>(u"Pages");
  int middle = OnForm(pages, Point(0, pages.Height() / 2)).Y;
  EXPECT_EQ(pixel(8, middle), SystemRgb(clBtnHighlight));
  EXPECT_TRUE(IsDark(pixel(width - 9, middle)));

  // The focused edit shows its whole text selected in the system's colours.
  auto& label = form.Part<TEdit>(u"edLabel");
  int highlighted = 0;
  for (int x = 2; x < label.Width() - 2; ++x) {
    TPoint at = OnForm(label, Point(x, label.Height() / 2));
    if (pixel(at.X, at.Y) == SystemRgb(clHighlight)) ++highlighted;
  }
  // The glyphs on this row have another colour, so the count has a floor and no exact value.
  EXPECT_GT(highlighted, 20);

  // The status bar's size grip: shadowed diagonal lines in its corner.
  int shadow = 0;
  for (int x = width - 14; x < width; ++x)
    for (int y = height - 14; y < height; ++y)
      if (pixel(x, y) == SystemRgb(clBtnShadow)) ++shadow;
  EXPECT_GT(shadow, 6);
}

TColor PixelAt(TWinControl& control, int x, int y) {
  HDC dc = GetDC(control.Handle());
  COLORREF color = GetPixel(dc, x, y);
  ReleaseDC(control.Handle(), dc);
  return static_cast<TColor>(color);
}

String PicturePath(const char* name) {
  const char* dir = std::getenv("TMPDIR");
  std::string path = std::string(dir ? dir : "/tmp") + "/" + name;
  return String(path.begin(), path.end());
}

KES_PUBLISHED_CPP(TBurnOptionsForm) {}
