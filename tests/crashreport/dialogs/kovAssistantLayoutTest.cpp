// Layout figures of assistant forms, with text measured by fixed character
// widths so that they do not depend on fonts.
#include <gtest/gtest.h>

#include "crashreport/dialogs/kovAssistantForms.h"
#include "tests/crashreport/dialogs/AssistantTestForms.h"

namespace {

// Gives the layout code sizes that can be worked out by hand: 6 a character in Tahoma11, 8 in
// Arial15 and 9 in other fonts, so ten characters of Tahoma11 measure 60 by 13.
TNVMetrics FixedMetrics() {
  TNVMetrics metrics;
  metrics.text = [](const String& text, TNVFont font) {
    const LONG per = font == TNVFont::Tahoma11 ? 6 : font == TNVFont::Arial15 ? 8 : 9;
    return SIZE{per * static_cast<LONG>(text.size()), font == TNVFont::Tahoma11 ? 13 : 17};
  };
  // Rounds the text's width up to whole lines of 13, with at least one line for an empty text. 40
  // characters at width 100 give (240 + 99) / 100 = 3 lines, so 39. The width must not be 0, as it
  // is the divisor.
  metrics.wrappedHeight = [](const String& text, int width) {
    return 13 * std::max(1, (6 * static_cast<int>(text.size()) + width - 1) / width);
  };
  return metrics;
}

std::string FormText(const std::string& items, const std::string& formProperties = "") {
  return "object F: TForm\n" + formProperties + items + "end\n";
}

struct GapCase {
  const char* what;
  std::string items;
  std::vector<LONG> tops;
  int height;
};

TEST(AssistantLayoutTest, ItemsFollowEachOtherWithTheirGaps) {
  const std::string nameLabel = "object L1: TNVLabel\nCaption = 'Your name:'\nend\n";
  const std::string mailLabel = "object L2: TNVLabel\nCaption = 'Your e-mail:'\nend\n";
  const std::string plainLabel = "object L3: TNVLabel\nCaption = 'Describe what happened.'\nend\n";
  const std::string edit = "object E: TNVEdit\nend\n";
  const std::string spaced = "object S: TNVEdit\nSpacing = 20\nend\n";
  const std::string check = "object C: TNVCheckBox\nCaption = 'x'\nend\n";
  const std::string button = "object B: TNVButton\nCaption = 'Go'\nend\n";
  // The middle term of each height agrees with the bottom of the last item. With explicit spacing,
  // an edit 19 high at 40 puts the next one at 40 + 19 + 20 = 79, which ends at 98.
  const GapCase cases[] = {
      {"caption labels and edits: 4 after a caption, 8 between the pairs, none at the end",
       nameLabel + edit + mailLabel + edit,
       {38, 55, 80, 97},
       32 + 116 + 33},
      {"two edits", edit + edit, {40, 65}, 32 + 84 + 33},
      {"a plain label before an edit", plainLabel + edit, {38, 63}, 32 + 82 + 33},
      {"explicit spacing", spaced + edit, {40, 79}, 32 + 98 + 33},
      {"check boxes", check + check, {40, 61}, 32 + 74 + 33},
      {"buttons", button + button, {40, 67}, 32 + 90 + 33},
      {"a check box after an edit", edit + check, {40, 71}, 32 + 84 + 33},
  };
  for (const GapCase& c : cases) {
    const INVForm form = NewForm(nullptr, u"t", Description(FormText(c.items).c_str()), nullptr, 1, 1);
    form->Layout(FixedMetrics());
    std::vector<LONG> tops;
    // The described items start at index 3, after three the form has without them, so an expected
    // list holds one top for each object in the text.
    for (int32_t i = 3; i < form->ItemCount(); ++i) tops.push_back(form->ItemAt(i)->Rect().top);
    EXPECT_EQ(tops, c.tops) << c.what;
    EXPECT_EQ(form->Height(), c.height) << c.what;
  }
}

struct ButtonCase {
  const char* what;
  std::string formProperties;
  // Number of forms in the assistant, all made from the same description; the first one is
  // measured.
  int steps;
  int width;
  std::array<LONG, 3> lefts;  // continue, skip, cancel
  LONG top;                   // the form's height less the button's and 9
};

// A drawn cancel button starts 93 from the right edge (315 - 93 = 222), a native one 83 (315 - 83
// = 232), with the native continue button another 83 to its left at 149. The long heading measures
// 40 * 9 = 360, and 36 and 57 more take the form past the 315 of the plain case.
TEST(AssistantLayoutTest, FormWidthAndMainButtonPlaces) {
  const std::string native =
      "object ContinueBtn: TNVButton\nNoOwnerDraw = True\nend\n"
      "object SkipBtn: TNVButton\nVisible = False\nend\n"
      "object CancelBtn: TNVButton\nNoOwnerDraw = True\nend\n";
  const ButtonCase cases[] = {
      {"drawn buttons, continue and skip left, cancel right", "", 1, 315, {8, 101, 222}, 64},
      {"native continue and cancel with skip hidden: both right", native, 1, 315, {149, 8, 232}, 64},
      {"a long heading widens the form",
       "Message = '" + std::string(40, 'A') + "'\n",
       3,
       360 + 36 + 57,
       {8, 101, 453 - 93},
       64},
      {"a minimum width", "MinWidth = 500\n", 1, 500, {8, 101, 407}, 64},
  };
  for (const ButtonCase& c : cases) {
    // The field holds button objects in the native case and properties of the form in the others;
    // the NoOwnerDraw text tells them apart.
    const bool native = c.formProperties.find("NoOwnerDraw") != std::string::npos;
    const std::string text = native ? FormText(c.formProperties) : FormText("", c.formProperties);
    std::vector<TBytes> descriptions(static_cast<size_t>(c.steps), Description(text.c_str()));
    const INVForm form = NewAssistant(u"t", descriptions, nullptr)->FormAt(0);
    form->Layout(FixedMetrics());
    EXPECT_EQ(form->Width(), c.width) << c.what;
    const std::array<LONG, 3> lefts = {form->ContinueButton().Rect().left, form->SkipButton().Rect().left,
                                       form->CancelButton().Rect().left};
    EXPECT_EQ(lefts, c.lefts) << c.what;
    EXPECT_EQ(form->ContinueButton().Rect().top, c.top) << c.what;
    EXPECT_EQ(form->Height(), form->ContinueButton().Rect().bottom + 9) << c.what;
  }
}

}  // namespace
