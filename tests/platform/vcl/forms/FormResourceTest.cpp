// A form read from its window description: nested panels aligned and
// anchored, events bound by method name, shown, rendered and checked.
#include <gtest/gtest.h>

#include <vector>

#include "tests/platform/vcl/support/Support.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Filer.h"
#include "platform/classes/ObjectText.h"
#include "platform/classes/Published.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "platform/vcl/controls/SyntheticInput.h"

// Checks what CreateForm builds from a stored description by looking at the finished form from
// outside: its layout, its written text, its rendered pixels and its response to clicks.
// TPanelsForm publishes its handlers by name and records what reaches them, so the tests compare
// Created and Clicked instead of hooking events. The fixture registers TPanel first, because
// nested controls are made from their class names, then creates a fresh form for each test and
// deletes it afterwards. Two smaller forms do without the fixture, one for scaling and one that
// does not survive its own creation.
class TPanelsForm : public TForm {
  KES_CLASS(TPanelsForm, TForm)

 public:
  explicit TPanelsForm(TComponent* owner) : TForm(owner) {}
  void FormCreate(TPersistent*) { Created = true; }
  void PanelClick(TPersistent* sender) { Clicked.push_back(sender); }

  bool Created = false;
  std::vector<TPersistent*> Clicked;

  // Null when the name is unknown or belongs to a component that is no control. Corner is found
  // although it sits in ClientPanel, because the form owns it.
  TControl* Part(const char16_t* name) { return dynamic_cast<TControl*>(FindComponent(name)); }
};

// Events are bound by these strings, not by the C++ names: a changed string no longer matches the
// entry in the description.
KES_PUBLISHED(TPanelsForm) {
  b.Method(u"FormCreate", &TPanelsForm::FormCreate);
  b.Method(u"PanelClick", &TPanelsForm::PanelClick);
}

// Designed at twice the screen's resolution.
class TScaledForm : public TForm {
  KES_CLASS(TScaledForm, TForm)

 public:
  explicit TScaledForm(TComponent* owner) : TForm(owner) {}
};

KES_PUBLISHED(TScaledForm) {}

// Frees itself from its OnCreate, as a program's form does when what it needs is missing.
class TRefusingForm : public TForm {
  KES_CLASS(TRefusingForm, TForm)

 public:
  explicit TRefusingForm(TComponent* owner) : TForm(owner) {}
  void FormCreate(TPersistent*) { delete this; }
};

KES_PUBLISHED(TRefusingForm) { b.Method(u"FormCreate", &TRefusingForm::FormCreate); }

namespace {

class FormResource : public testing::Test {
 protected:
  void SetUp() override {
    RegisterClasses<TPanel>();
    Application->CreateForm(Form);
  }
  void TearDown() override { delete Form; }

  TPanelsForm* Form = nullptr;
};

TEST_F(FormResource, ReadsNestedPanelsAndBindsEventsByName) {
  EXPECT_TRUE(Form->Created);
  EXPECT_EQ(Form->Caption(), u"Panels");
  TControl* corner = Form->Part(u"Corner");
  ASSERT_NE(corner, nullptr);
  EXPECT_EQ(corner->Parent(), Form->Part(u"ClientPanel"));
  EXPECT_EQ(corner->Anchors(), (TAnchors{akRight, akBottom}));
  ASSERT_TRUE(corner->OnClick);
  corner->Click();
  EXPECT_EQ(Form->Clicked, std::vector<TPersistent*>{corner});
}

TEST_F(FormResource, WritesEachControlInsideItsParent) {
  TMemoryStream stream;
  TWriter(stream).WriteRootComponent(*Form);
  const String text = ObjectBinaryToText(stream.Bytes());
  // The leading line break pins the indentation: two spaces mean a child of the form, four a child
  // of a panel. Without it the last search would also match the tail of the four-space line.
  EXPECT_NE(text.find(u"\n  object ClientPanel: TPanel"), String::npos) << StringToUtf8(text);
  EXPECT_NE(text.find(u"\n    object Corner: TPanel"), String::npos) << StringToUtf8(text);
  EXPECT_EQ(text.find(u"\n  object Corner: TPanel"), String::npos) << StringToUtf8(text);
}

TEST_F(FormResource, AlignsAndAnchorsWhenTheFormGrows) {
  Form->Show();
  Form->SetClientWidth(400);
  Form->SetClientHeight(250);
  // ClientPanel gets the height the other two leave: 250 - 40 - 30 = 180. Corner is measured
  // inside it, so its right gap is 400 - 390 = 10 and its bottom gap 180 - 170 = 10.
  EXPECT_EQ(Form->Part(u"TopPanel")->BoundsRect(), Rect(0, 0, 400, 40));
  EXPECT_EQ(Form->Part(u"BottomPanel")->BoundsRect(), Rect(0, 220, 400, 250));
  EXPECT_EQ(Form->Part(u"ClientPanel")->BoundsRect(), Rect(0, 40, 400, 220));
  EXPECT_EQ(Form->Part(u"Corner")->BoundsRect(), Rect(340, 140, 390, 170)) << "keeps its gaps";
  EXPECT_EQ(Form->Part(u"Stretched")->BoundsRect(), Rect(10, 10, 390, 30)) << "widens";
}

TEST_F(FormResource, RendersToPngAndTakesClicksWhereItShows) {
  Form->Show();
  Form->SetClientWidth(400);
  Form->SetClientHeight(250);
  test::TTempDir folder;
  String file = folder.File("panels.png");
  ASSERT_TRUE(Form->RenderToPng(file));
  test::TPixels pixels(file);
  ASSERT_EQ(pixels.Width(), 400);
  ASSERT_EQ(pixels.Height(), 250);
  struct Probe {
    int X, Y;
    TColor Color;
  };
  // These are form coordinates, so what lies in ClientPanel moves down by 40: Corner covers y 180
  // to 210 with (365, 195) at its centre, Stretched covers y 50 to 70. Stretched ends at x 390, so
  // (395, 60) shows the client panel again.
  for (Probe probe : {Probe{200, 20, clRed}, Probe{200, 235, clBlue}, Probe{100, 120, clLime}, Probe{365, 195, clBlack},
                      Probe{200, 60, clYellow}, Probe{395, 60, clLime}})
    EXPECT_EQ(pixels.At(probe.X, probe.Y), probe.Color) << probe.X << "," << probe.Y;

  TControl* corner = Form->Part(u"Corner");
  InputClick(*corner, Point(5, 5));
  InputClick(*Form->Part(u"ClientPanel"), Point(5, 5));
  EXPECT_EQ(Form->Clicked, std::vector<TPersistent*>{corner}) << "the client panel has no handler";
}

TEST(ScaledFormResource, ScalesFromTheDesignedResolutionToTheScreen) {
  RegisterClasses<TPanel>();
  TScaledForm* form = nullptr;
  Application->CreateForm(form);
  std::unique_ptr<TScaledForm> owned(form);
  // The expected width of 200 and the 100 by 50 box hold only on a screen of 96 pixels per inch.
  ASSERT_EQ(Screen->PixelsPerInch(), 96);
  EXPECT_EQ(form->PixelsPerInch(), 96);
  EXPECT_EQ(form->ClientWidth(), 200);
  auto* box = dynamic_cast<TControl*>(form->FindComponent(u"Box"));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->BoundsRect(), Rect(10, 20, 110, 70));
}

// The first form made would become the main form; one its OnCreate freed does not.
TEST(RefusingFormResource, AFormItsOnCreateFreesIsNotTheMainForm) {
  // A main form left over from an earlier test would make the check after CreateForm say nothing
  // about this form.
  ASSERT_EQ(Application->MainForm(), nullptr);
  TRefusingForm* form = nullptr;
  Application->CreateForm(form);
  EXPECT_EQ(Application->MainForm(), nullptr);
}

TEST_F(FormResource, AnyControlRendersToPngAndAWindowRegionShapesItsControl) {
  Form->Show();
  test::TTempDir folder;
  TControl* corner = Form->Part(u"Corner");
  String file = folder.File("corner.png");
  ASSERT_TRUE(RenderControlToPng(*Form->Part(u"TopPanel"), file));
  EXPECT_EQ(test::TPixels(file).At(3, 3), clRed);
  // Form owns the graphic, so TearDown frees it too.
  auto* graphic = new TGraphicControl(Form);
  graphic->SetParent(dynamic_cast<TWinControl*>(Form->Part(u"ClientPanel")));
  graphic->SetBounds(5, 50, 20, 10);
  ASSERT_TRUE(RenderControlToPng(*graphic, file));
  test::TPixels part(file);
  EXPECT_EQ(part.Width(), 20);
  EXPECT_EQ(part.Height(), 10);
  EXPECT_EQ(part.At(10, 5), clLime) << "what lies under a windowless control";

  auto* shaped = dynamic_cast<TWinControl*>(corner);
  // Once SetWindowRgn succeeds the system owns the region, so it is not deleted here. The ellipse
  // fills a 50 by 30 box: (25, 15) is its centre, while (1, 1) gives (24/25)² + (14/15)², about
  // 1.8, which is over 1 and so outside.
  SetWindowRgn(shaped->Handle(), CreateEllipticRgn(0, 0, 50, 30), TRUE);
  EXPECT_EQ(WindowFromPoint(corner->ClientToScreen(Point(25, 15))), shaped->Handle());
  EXPECT_EQ(WindowFromPoint(corner->ClientToScreen(Point(1, 1))),
            dynamic_cast<TWinControl*>(corner->Parent())->Handle())
      << "outside the ellipse the parent is hit";
  file = folder.File("shaped.png");
  ASSERT_TRUE(Form->RenderToPng(file));
  test::TPixels pixels(file);
  TPoint origin = corner->ClientToParent(Point(0, 0), Form);
  EXPECT_EQ(pixels.At(origin.X + 1, origin.Y + 1), clLime);
  EXPECT_EQ(pixels.At(origin.X + 25, origin.Y + 15), clBlack);
}

}  // namespace
