/*
 * Builds the table that ties the text key of a style property to the code that reads and sets it
 * on a styler. BuildLines runs the functions above it in a fixed sequence; they make a TGroup from
 * a key prefix and a callable that finds the record, and the group appends finished TStyleLine
 * entries. A line is known by its place in the vector as well as by its key, so the sequence of
 * calls must be kept. StyleLines builds the table once and shares it, and StyleLineLayout gives
 * out the keys and kinds alone, index for index.
 */
#include "toolbars/styling/StyleFileInternal.h"

namespace vad_toolbar::style_file {

namespace {

// Finds the record inside whichever styler is passed at the time of the call. The table thus holds
// no pointer to a record, and one table serves any number of stylers. The pointer returned stays
// the styler's own and must not be deleted.
template <class R>
using TRecordOf = std::function<R*(const TStyler&)>;

// Builds the lines of one record prefix.
template <class R>
class TGroup {
 public:
  // The prefix brings its own trailing dot, since names are appended with nothing between: "Font."
  // and "Size" make "Font.Size", and an empty prefix leaves the bare name. The vector is held by
  // reference and must outlive the group.
  TGroup(std::vector<TStyleLine>& lines, String prefix, TRecordOf<R> record)
      : FLines(lines), FPrefix(std::move(prefix)), FRecord(std::move(record)) {}

  // B is R or a base of it.
  template <class V, class B>
  TGroup& Add(const char16_t* name, TStyleValueKind kind, V (B::*get)() const, void (B::*set)(V)) {
    // Copied to a local so that the lambdas own their copy. Naming FRecord in them would capture
    // this, and a group is mostly a temporary that is gone long before the table's callables run.
    TRecordOf<R> record = FRecord;
    // Values travel as int64_t whatever their real type, so one pair of signatures fits all the
    // kinds. The setter casts back to V without a check: the range has to be settled before, which
    // ReadLine does for the integer lines.
    return Line(
        name, kind, [record, get](const TStyler& s) { return static_cast<int64_t>((record(s)->*get)()); },
        [record, set](TStyler& s, int64_t v) { (record(s)->*set)(static_cast<V>(v)); });
  }
  // B is deduced apart from R because a pointer such as &S::BorderColor has the type of the class
  // that declares the member, which may be a base of the record's class. Fixing it to R would stop
  // such a call from compiling.
  template <class B>
  TGroup& Color(const char16_t* name, TColor (B::*get)() const, void (B::*set)(TColor)) {
    return Add(name, svColor, get, set);
  }
  // The getter and the setter must agree on TGDIPGradient exactly. The value stored through the
  // table is its ordinal, which WriteLine turns into a name and ReadLine finds again from the
  // name.
  template <class B>
  TGroup& Gradient(const char16_t* name, TGDIPGradient (B::*get)() const, void (B::*set)(TGDIPGradient)) {
    return Add(name, svGradient, get, set);
  }
  // The font lines (Color, Style, Size and, unless left out, Name) of a font.
  template <class B>
  TGroup& FontLines(TFont* (B::*get)() const, bool withName = true) {
    // A local copy for the same reason as in Add: the lambda below must not depend on the group.
    TRecordOf<R> record = FRecord;
    // Two steps in one callable, from styler to record and from record to its font. The font is
    // looked up anew at each call, so a font object that was replaced in the meantime is not a
    // problem for the table.
    auto font = [record, get](const TStyler& s) { return (record(s)->*get)(); };
    // The colour is an ordinary number, so this font line uses Get and Set like the lines made by
    // Add, and leaves Font empty.
    Line(
        u"Color", svColor, [font](const TStyler& s) { return static_cast<int64_t>(font(s)->Color()); },
        [font](TStyler& s, int64_t v) { font(s)->SetColor(static_cast<TColor>(v)); });
    // This line and the next two carry the font itself instead of Get and Set, which stay empty.
    // Calling an empty std::function throws, so code that walks the table must look at the kind
    // first, as WriteLine and ApplyLine do.
    Line(u"Style", svFontStyle, nullptr, nullptr, font);
    Line(u"Size", svFontSize, nullptr, nullptr, font);
    // Without the name the font takes three lines instead of four, and the lines after it move up
    // by one place. Changing the flag for a font therefore shifts the rest of the table.
    if (withName) Line(u"Name", svFontName, nullptr, nullptr, font);
    return *this;
  }

 private:
  // The line is made whole in a named object before it goes in: the optimiser took a braced
  // temporary's key for one destroyed before it was made.
  TGroup& Line(const char16_t* name, TStyleValueKind kind, decltype(TStyleLine::Get) get, decltype(TStyleLine::Set) set,
               decltype(TStyleLine::Font) font = nullptr) {
    TStyleLine line;
    // The full key is put together here, for example "ButtonAppearance.CaptionFont." and "Color"
    // to "ButtonAppearance.CaptionFont.Color". Readers compare the whole key, so "Font.Color" is
    // never taken for "CaptionFont.Color".
    line.Info = TStyleLineInfo{FPrefix + name, kind};
    line.Get = std::move(get);
    line.Set = std::move(set);
    line.Font = std::move(font);
    // Appending is what gives the line its index; nothing sorts or removes lines afterwards.
    FLines.push_back(std::move(line));
    return *this;
  }

  // Owned by BuildLines. It may reallocate while lines are added, which does no harm, as the group
  // refers to the vector and not to its elements.
  std::vector<TStyleLine>& FLines;
  String FPrefix;
  TRecordOf<R> FRecord;
};

// Lets the compiler deduce R from the record argument. Deduction does not look through a lambda's
// conversion to std::function, so callers must pass a TRecordOf that is already typed; a bare
// lambda fails to compile here.
template <class R>
TGroup<R> Group(std::vector<TStyleLine>& lines, String prefix, TRecordOf<R> record) {
  return TGroup<R>(lines, std::move(prefix), std::move(record));
}

// Four lines, used for six prefixes of the table. Since the prefix carries the path, the first key
// for "DockColor." is "DockColor.Color", and for "Color." it is "Color.Color". A line added here
// would appear in all six places at once.
void AddGradientLines(std::vector<TStyleLine>& lines, const String& prefix,
                      const TRecordOf<TGradientBackground>& record) {
  using G = TGradientBackground;
  // The chain works on a temporary group that lives to the end of the statement, and each call
  // returns that same group by reference. Keeping the returned reference for a later statement
  // would leave it dangling.
  Group(lines, prefix, record)
      .Color(u"Color", &G::Color, &G::SetColor)
      .Color(u"ColorTo", &G::ColorTo, &G::SetColorTo)
      .Add(u"Direction", svDirection, &G::Direction, &G::SetDirection)
      .Add(u"Steps", svInteger, &G::Steps, &G::SetSteps);
}

// The mirror record is reached through a gradient background, so its prefixes are nested ones:
// "Color.Mirror." and "ColorHot.Mirror.". BuildLines places these four lines straight after the
// four of the background they belong to.
void AddMirrorLines(std::vector<TStyleLine>& lines, const String& prefix, const TRecordOf<TMirrorGradient>& record) {
  using M = TMirrorGradient;
  Group(lines, prefix, record)
      .Color(u"Color", &M::Color, &M::SetColor)
      .Color(u"ColorTo", &M::ColorTo, &M::SetColorTo)
      .Color(u"ColorMirror", &M::ColorMirror, &M::SetColorMirror)
      .Color(u"ColorMirrorTo", &M::ColorMirrorTo, &M::SetColorMirrorTo);
}

// Gives 24 lines, 20 for the appearance and 4 for its caption font. As the first call in
// BuildLines it takes the indexes 0 to 23.
void AddButtonLines(std::vector<TStyleLine>& lines) {
  using B = TButtonAppearance;
  // Spelled out as TRecordOf<B> so that Group can deduce its type, and named because two groups
  // below share it.
  TRecordOf<B> record = [](const TStyler& s) { return s.ButtonAppearance(); };
  Group(lines, u"ButtonAppearance.", record)
      .Color(u"Color", &B::Color, &B::SetColor)
      .Color(u"ColorTo", &B::ColorTo, &B::SetColorTo)
      .Color(u"ColorChecked", &B::ColorChecked, &B::SetColorChecked)
      .Color(u"ColorCheckedTo", &B::ColorCheckedTo, &B::SetColorCheckedTo)
      .Color(u"ColorDown", &B::ColorDown, &B::SetColorDown)
      .Color(u"ColorDownTo", &B::ColorDownTo, &B::SetColorDownTo)
      .Color(u"ColorHot", &B::ColorHot, &B::SetColorHot)
      .Color(u"ColorHotTo", &B::ColorHotTo, &B::SetColorHotTo)
      .Color(u"CaptionTextColor", &B::CaptionTextColor, &B::SetCaptionTextColor)
      .Color(u"CaptionTextColorHot", &B::CaptionTextColorHot, &B::SetCaptionTextColorHot)
      .Color(u"CaptionTextColorDown", &B::CaptionTextColorDown, &B::SetCaptionTextColorDown)
      .Color(u"CaptionTextColorChecked", &B::CaptionTextColorChecked, &B::SetCaptionTextColorChecked)
      .Add(u"GradientDirection", svDirection, &B::GradientDirection, &B::SetGradientDirection)
      .Add(u"GradientDirectionHot", svDirection, &B::GradientDirectionHot, &B::SetGradientDirectionHot)
      .Add(u"GradientDirectionDown", svDirection, &B::GradientDirectionDown, &B::SetGradientDirectionDown)
      .Add(u"GradientDirectionChecked", svDirection, &B::GradientDirectionChecked, &B::SetGradientDirectionChecked)
      .Color(u"BorderColor", &B::BorderColor, &B::SetBorderColor)
      .Color(u"BorderDownColor", &B::BorderDownColor, &B::SetBorderDownColor)
      .Color(u"BorderHotColor", &B::BorderHotColor, &B::SetBorderHotColor)
      .Color(u"BorderCheckedColor", &B::BorderCheckedColor, &B::SetBorderCheckedColor);
  // The record stays the button appearance and only the prefix grows; FontLines reaches the font
  // through the getter. The separate group is needed because a group has one prefix for all its
  // lines.
  Group(lines, u"ButtonAppearance.CaptionFont.", record).FontLines(&B::CaptionFont);
}

// Lines that sit on the styler itself: four for its font, then nine with no prefix. The styler's
// remaining unprefixed lines are added by BuildLines further down, because they have other places
// in the sequence.
void AddStylerLines(std::vector<TStyleLine>& lines) {
  using S = TStyler;
  // The record is the styler, so the const of the parameter has to come off to fit the common
  // signature. Writing through the result happens only from a Set callable or ApplyLine, both of
  // which are given a styler that is not const.
  TRecordOf<S> self = [](const TStyler& s) { return const_cast<TStyler*>(&s); };
  Group(lines, u"Font.", self).FontLines(&S::Font);
  Group(lines, u"", self)
      .Add(u"DragGripStyle", svGripStyle, &S::DragGripStyle, &S::SetDragGripStyle)
      .Color(u"RightHandleColor", &S::RightHandleColor, &S::SetRightHandleColor)
      .Color(u"RightHandleColorHot", &S::RightHandleColorHot, &S::SetRightHandleColorHot)
      .Color(u"RightHandleColorTo", &S::RightHandleColorTo, &S::SetRightHandleColorTo)
      .Color(u"RightHandleColorHotTo", &S::RightHandleColorHotTo, &S::SetRightHandleColorHotTo)
      .Color(u"RightHandleColorDown", &S::RightHandleColorDown, &S::SetRightHandleColorDown)
      .Color(u"RightHandleColorDownTo", &S::RightHandleColorDownTo, &S::SetRightHandleColorDownTo)
      .Color(u"FloatingWindowBorderColor", &S::FloatingWindowBorderColor, &S::SetFloatingWindowBorderColor)
      .Add(u"FloatingWindowBorderWidth", svInteger, &S::FloatingWindowBorderWidth, &S::SetFloatingWindowBorderWidth);
}

// Eight colours, written once for the styler's own caption appearance and once for the one inside
// its group appearance.
void AddCaptionLines(std::vector<TStyleLine>& lines, const String& prefix,
                     const TRecordOf<TCaptionAppearance>& record) {
  using A = TCaptionAppearance;
  Group(lines, prefix, record)
      .Color(u"CaptionColor", &A::CaptionColor, &A::SetCaptionColor)
      .Color(u"CaptionColorTo", &A::CaptionColorTo, &A::SetCaptionColorTo)
      .Color(u"CaptionTextColor", &A::CaptionTextColor, &A::SetCaptionTextColor)
      .Color(u"CaptionBorderColor", &A::CaptionBorderColor, &A::SetCaptionBorderColor)
      .Color(u"CaptionColorHot", &A::CaptionColorHot, &A::SetCaptionColorHot)
      .Color(u"CaptionColorHotTo", &A::CaptionColorHotTo, &A::SetCaptionColorHotTo)
      .Color(u"CaptionTextColorHot", &A::CaptionTextColorHot, &A::SetCaptionTextColorHot)
      .Color(u"CaptionBorderColorHot", &A::CaptionBorderColorHot, &A::SetCaptionBorderColorHot);
}

// Gives 35 lines, 25 colours followed by 10 gradients. It serves both the normal and the compact
// glow buttons, so an edit here changes the table by twice as many lines, at two places far apart.
void AddGlowLines(std::vector<TStyleLine>& lines, const String& prefix,
                  const TRecordOf<TGlowButtonAppearance>& record) {
  using A = TGlowButtonAppearance;
  Group(lines, prefix, record)
      .Color(u"BorderColor", &A::BorderColor, &A::SetBorderColor)
      .Color(u"BorderColorHot", &A::BorderColorHot, &A::SetBorderColorHot)
      .Color(u"BorderColorDown", &A::BorderColorDown, &A::SetBorderColorDown)
      .Color(u"BorderColorChecked", &A::BorderColorChecked, &A::SetBorderColorChecked)
      .Color(u"BorderColorDisabled", &A::BorderColorDisabled, &A::SetBorderColorDisabled)
      .Color(u"Color", &A::Color, &A::SetColor)
      .Color(u"ColorTo", &A::ColorTo, &A::SetColorTo)
      .Color(u"ColorChecked", &A::ColorChecked, &A::SetColorChecked)
      .Color(u"ColorCheckedTo", &A::ColorCheckedTo, &A::SetColorCheckedTo)
      .Color(u"ColorDisabled", &A::ColorDisabled, &A::SetColorDisabled)
      .Color(u"ColorDisabledTo", &A::ColorDisabledTo, &A::SetColorDisabledTo)
      .Color(u"ColorDown", &A::ColorDown, &A::SetColorDown)
      .Color(u"ColorDownTo", &A::ColorDownTo, &A::SetColorDownTo)
      .Color(u"ColorHot", &A::ColorHot, &A::SetColorHot)
      .Color(u"ColorHotTo", &A::ColorHotTo, &A::SetColorHotTo)
      .Color(u"ColorMirror", &A::ColorMirror, &A::SetColorMirror)
      .Color(u"ColorMirrorTo", &A::ColorMirrorTo, &A::SetColorMirrorTo)
      .Color(u"ColorMirrorHot", &A::ColorMirrorHot, &A::SetColorMirrorHot)
      .Color(u"ColorMirrorHotTo", &A::ColorMirrorHotTo, &A::SetColorMirrorHotTo)
      .Color(u"ColorMirrorDown", &A::ColorMirrorDown, &A::SetColorMirrorDown)
      .Color(u"ColorMirrorDownTo", &A::ColorMirrorDownTo, &A::SetColorMirrorDownTo)
      .Color(u"ColorMirrorChecked", &A::ColorMirrorChecked, &A::SetColorMirrorChecked)
      .Color(u"ColorMirrorCheckedTo", &A::ColorMirrorCheckedTo, &A::SetColorMirrorCheckedTo)
      .Color(u"ColorMirrorDisabled", &A::ColorMirrorDisabled, &A::SetColorMirrorDisabled)
      .Color(u"ColorMirrorDisabledTo", &A::ColorMirrorDisabledTo, &A::SetColorMirrorDisabledTo)
      .Gradient(u"Gradient", &A::Gradient, &A::SetGradient)
      .Gradient(u"GradientMirror", &A::GradientMirror, &A::SetGradientMirror)
      .Gradient(u"GradientHot", &A::GradientHot, &A::SetGradientHot)
      .Gradient(u"GradientMirrorHot", &A::GradientMirrorHot, &A::SetGradientMirrorHot)
      .Gradient(u"GradientDown", &A::GradientDown, &A::SetGradientDown)
      .Gradient(u"GradientMirrorDown", &A::GradientMirrorDown, &A::SetGradientMirrorDown)
      .Gradient(u"GradientChecked", &A::GradientChecked, &A::SetGradientChecked)
      .Gradient(u"GradientMirrorChecked", &A::GradientMirrorChecked, &A::SetGradientMirrorChecked)
      .Gradient(u"GradientDisabled", &A::GradientDisabled, &A::SetGradientDisabled)
      .Gradient(u"GradientMirrorDisabled", &A::GradientMirrorDisabled, &A::SetGradientMirrorDisabled);
}

// Gives 13 lines, nine for the caption and then four for its font. Here the text colour comes
// before the font, whereas in the tab and group appearances it follows the font.
void AddPagerCaptionLines(std::vector<TStyleLine>& lines) {
  using P = TVistaTextBackground;
  TRecordOf<P> record = [](const TStyler& s) { return s.PagerCaption(); };
  Group(lines, u"PagerCaption.", record)
      .Color(u"BorderColor", &P::BorderColor, &P::SetBorderColor)
      .Color(u"Color", &P::Color, &P::SetColor)
      .Color(u"ColorTo", &P::ColorTo, &P::SetColorTo)
      .Color(u"ColorMirror", &P::ColorMirror, &P::SetColorMirror)
      .Color(u"ColorMirrorTo", &P::ColorMirrorTo, &P::SetColorMirrorTo)
      .Gradient(u"Gradient", &P::Gradient, &P::SetGradient)
      .Gradient(u"GradientMirror", &P::GradientMirror, &P::SetGradientMirror)
      .Add(u"Steps", svInteger, &P::Steps, &P::SetSteps)
      .Color(u"TextColor", &P::TextColor, &P::SetTextColor);
  // The same record under a longer prefix; the keys run from "PagerCaption.Font.Color" to
  // "PagerCaption.Font.Name".
  Group(lines, u"PagerCaption.Font.", record).FontLines(&P::Font);
}

// The 22 colours of a tab appearance (first block) and the 18 gradients and
// text colours after its font (second block).
void AddTabColorLines(std::vector<TStyleLine>& lines, const String& prefix,
                      const TRecordOf<TCustomTabAppearance>& record) {
  using T = TCustomTabAppearance;
  // The names list no fill colours for the pressed state, only a border colour, unlike the glow
  // buttons. The two lists look alike but cannot be swapped or shared.
  Group(lines, prefix, record)
      .Color(u"BorderColor", &T::BorderColor, &T::SetBorderColor)
      .Color(u"BorderColorHot", &T::BorderColorHot, &T::SetBorderColorHot)
      .Color(u"BorderColorSelected", &T::BorderColorSelected, &T::SetBorderColorSelected)
      .Color(u"BorderColorSelectedHot", &T::BorderColorSelectedHot, &T::SetBorderColorSelectedHot)
      .Color(u"BorderColorDown", &T::BorderColorDown, &T::SetBorderColorDown)
      .Color(u"BorderColorDisabled", &T::BorderColorDisabled, &T::SetBorderColorDisabled)
      .Color(u"Color", &T::Color, &T::SetColor)
      .Color(u"ColorTo", &T::ColorTo, &T::SetColorTo)
      .Color(u"ColorSelected", &T::ColorSelected, &T::SetColorSelected)
      .Color(u"ColorSelectedTo", &T::ColorSelectedTo, &T::SetColorSelectedTo)
      .Color(u"ColorDisabled", &T::ColorDisabled, &T::SetColorDisabled)
      .Color(u"ColorDisabledTo", &T::ColorDisabledTo, &T::SetColorDisabledTo)
      .Color(u"ColorHot", &T::ColorHot, &T::SetColorHot)
      .Color(u"ColorHotTo", &T::ColorHotTo, &T::SetColorHotTo)
      .Color(u"ColorMirror", &T::ColorMirror, &T::SetColorMirror)
      .Color(u"ColorMirrorTo", &T::ColorMirrorTo, &T::SetColorMirrorTo)
      .Color(u"ColorMirrorHot", &T::ColorMirrorHot, &T::SetColorMirrorHot)
      .Color(u"ColorMirrorHotTo", &T::ColorMirrorHotTo, &T::SetColorMirrorHotTo)
      .Color(u"ColorMirrorSelected", &T::ColorMirrorSelected, &T::SetColorMirrorSelected)
      .Color(u"ColorMirrorSelectedTo", &T::ColorMirrorSelectedTo, &T::SetColorMirrorSelectedTo)
      .Color(u"ColorMirrorDisabled", &T::ColorMirrorDisabled, &T::SetColorMirrorDisabled)
      .Color(u"ColorMirrorDisabledTo", &T::ColorMirrorDisabledTo, &T::SetColorMirrorDisabledTo);
}

// Kept apart from the colour lines because the font lines have to come between the two blocks.
void AddTabGradientLines(std::vector<TStyleLine>& lines, const String& prefix,
                         const TRecordOf<TCustomTabAppearance>& record) {
  using T = TCustomTabAppearance;
  Group(lines, prefix, record)
      .Gradient(u"Gradient", &T::Gradient, &T::SetGradient)
      .Gradient(u"GradientMirror", &T::GradientMirror, &T::SetGradientMirror)
      .Gradient(u"GradientHot", &T::GradientHot, &T::SetGradientHot)
      .Gradient(u"GradientMirrorHot", &T::GradientMirrorHot, &T::SetGradientMirrorHot)
      .Gradient(u"GradientSelected", &T::GradientSelected, &T::SetGradientSelected)
      .Gradient(u"GradientMirrorSelected", &T::GradientMirrorSelected, &T::SetGradientMirrorSelected)
      .Gradient(u"GradientDisabled", &T::GradientDisabled, &T::SetGradientDisabled)
      .Gradient(u"GradientMirrorDisabled", &T::GradientMirrorDisabled, &T::SetGradientMirrorDisabled)
      .Color(u"TextColor", &T::TextColor, &T::SetTextColor)
      .Color(u"TextColorHot", &T::TextColorHot, &T::SetTextColorHot)
      .Color(u"TextColorSelected", &T::TextColorSelected, &T::SetTextColorSelected)
      .Color(u"TextColorDisabled", &T::TextColorDisabled, &T::SetTextColorDisabled)
      .Color(u"ShadowColor", &T::ShadowColor, &T::SetShadowColor)
      .Color(u"HighLightColor", &T::HighLightColor, &T::SetHighLightColor)
      .Color(u"HighLightColorHot", &T::HighLightColorHot, &T::SetHighLightColorHot)
      .Color(u"HighLightColorSelected", &T::HighLightColorSelected, &T::SetHighLightColorSelected)
      .Color(u"HighLightColorSelectedHot", &T::HighLightColorSelectedHot, &T::SetHighLightColorSelectedHot)
      .Color(u"HighLightColorDown", &T::HighLightColorDown, &T::SetHighLightColorDown);
}

// Puts one tab appearance together from 22 colours, 4 font lines and 18 gradients and text
// colours, 44 lines in all. The three calls must stay in this order, as it settles the index of
// each line.
void AddTabLines(std::vector<TStyleLine>& lines, const String& prefix, const TRecordOf<TCustomTabAppearance>& record) {
  AddTabColorLines(lines, prefix, record);
  // The dot of the outer prefix is already there, so "TabAppearance." becomes
  // "TabAppearance.Font.".
  Group(lines, prefix + u"Font.", record).FontLines(&TCustomTabAppearance::Font);
  AddTabGradientLines(lines, prefix, record);
}

// Gives nine lines with the shadow colour and eight without. The styler's page appearance has it;
// the one inside the group appearance does not, and its keys then go from "ColorMirrorTo" straight
// to "Gradient".
void AddPageLines(std::vector<TStyleLine>& lines, const String& prefix, const TRecordOf<TVistaBackground>& record,
                  bool withShadow) {
  using P = TVistaBackground;
  // Named, unlike the other groups, because the optional line breaks the chain into separate
  // statements that need the same group.
  auto group = Group(lines, prefix, record);
  group.Color(u"BorderColor", &P::BorderColor, &P::SetBorderColor)
      .Color(u"Color", &P::Color, &P::SetColor)
      .Color(u"ColorTo", &P::ColorTo, &P::SetColorTo)
      .Color(u"ColorMirror", &P::ColorMirror, &P::SetColorMirror)
      .Color(u"ColorMirrorTo", &P::ColorMirrorTo, &P::SetColorMirrorTo);
  // Has to stand between the colours and the gradients: its place is the sixth line of the page,
  // not the last.
  if (withShadow) group.Color(u"ShadowColor", &P::ShadowColor, &P::SetShadowColor);
  group.Gradient(u"Gradient", &P::Gradient, &P::SetGradient)
      .Gradient(u"GradientMirror", &P::GradientMirror, &P::SetGradientMirror)
      .Add(u"Steps", svInteger, &P::Steps, &P::SetSteps);
}

// The longest block, 82 lines: 12 for the group with its font, 8 for the caption, 8 for the page,
// 44 for the tab and 10 for the toolbar appearance.
void AddGroupLines(std::vector<TStyleLine>& lines) {
  using G = TGroupAppearance;
  TRecordOf<G> group = [](const TStyler& s) { return s.GroupAppearance(); };
  Group(lines, u"GroupAppearance.", group)
      .Color(u"BorderColor", &G::BorderColor, &G::SetBorderColor)
      .Color(u"Color", &G::Color, &G::SetColor)
      .Color(u"ColorTo", &G::ColorTo, &G::SetColorTo)
      .Color(u"ColorMirror", &G::ColorMirror, &G::SetColorMirror)
      .Color(u"ColorMirrorTo", &G::ColorMirrorTo, &G::SetColorMirrorTo);
  // Splits the group's own lines in two, which is why the same prefix is opened again after it.
  Group(lines, u"GroupAppearance.Font.", group).FontLines(&G::Font);
  Group(lines, u"GroupAppearance.", group)
      .Gradient(u"Gradient", &G::Gradient, &G::SetGradient)
      .Gradient(u"GradientMirror", &G::GradientMirror, &G::SetGradientMirror)
      .Color(u"TextColor", &G::TextColor, &G::SetTextColor);
  // A bare lambda is enough here, since AddCaptionLines is no template and its parameter type
  // makes the conversion to std::function. The lambda follows two pointers, so the group
  // appearance must exist whenever a line is read or applied.
  AddCaptionLines(lines, u"GroupAppearance.CaptionAppearance.",
                  [](const TStyler& s) { return s.GroupAppearance()->CaptionAppearance(); });
  AddPageLines(
      lines, u"GroupAppearance.PageAppearance.", [](const TStyler& s) { return s.GroupAppearance()->PageAppearance(); },
      false);
  AddTabLines(lines, u"GroupAppearance.TabAppearance.",
              [](const TStyler& s) { return s.GroupAppearance()->TabAppearance(); });
  using T = TToolBarAppearance;
  // The lambda is wrapped in TRecordOf<T> by hand because it goes straight to Group, which has to
  // deduce the type.
  Group(lines, u"GroupAppearance.ToolBarAppearance.",
        TRecordOf<T>([](const TStyler& s) { return s.GroupAppearance()->ToolBarAppearance(); }))
      .Color(u"BorderColor", &T::BorderColor, &T::SetBorderColor)
      .Color(u"BorderColorHot", &T::BorderColorHot, &T::SetBorderColorHot);
  // In a toolbar appearance Color is a whole gradient background and not a single colour, hence
  // four lines under "GroupAppearance.ToolBarAppearance.Color.".
  AddGradientLines(lines, u"GroupAppearance.ToolBarAppearance.Color.",
                   [](const TStyler& s) { return s.GroupAppearance()->ToolBarAppearance()->Color(); });
  AddGradientLines(lines, u"GroupAppearance.ToolBarAppearance.ColorHot.",
                   [](const TStyler& s) { return s.GroupAppearance()->ToolBarAppearance()->ColorHot(); });
}

// Seven lines, the last of them a step count. Its key ends in "Steps", and CheckIntegerLine picks
// the range from that ending, so a new step line needs the same ending.
void AddQATLines(std::vector<TStyleLine>& lines) {
  using Q = TQATAppearance;
  Group(lines, u"QATAppearance.", TRecordOf<Q>([](const TStyler& s) { return s.QATAppearance(); }))
      .Color(u"BorderColor", &Q::BorderColor, &Q::SetBorderColor)
      .Color(u"Color", &Q::Color, &Q::SetColor)
      .Color(u"ColorTo", &Q::ColorTo, &Q::SetColorTo)
      .Color(u"FullSizeBorderColor", &Q::FullSizeBorderColor, &Q::SetFullSizeBorderColor)
      .Color(u"FullSizeColor", &Q::FullSizeColor, &Q::SetFullSizeColor)
      .Color(u"FullSizeColorTo", &Q::FullSizeColorTo, &Q::SetFullSizeColorTo)
      .Add(u"Steps", svInteger, &Q::Steps, &Q::SetSteps);
}

// The calls give 302 lines, from "ButtonAppearance.Color" at index 0 to "FormBorderColor" at index
// 301. Moving, adding or dropping a call renumbers all the lines behind it, also in
// StyleLineLayout.
std::vector<TStyleLine> BuildLines() {
  std::vector<TStyleLine> lines;
  AddButtonLines(lines);
  AddGradientLines(lines, u"Color.", [](const TStyler& s) { return s.Color(); });
  AddMirrorLines(lines, u"Color.Mirror.", [](const TStyler& s) { return s.Color()->Mirror(); });
  AddGradientLines(lines, u"DockColor.", [](const TStyler& s) { return s.DockColor(); });
  // Takes the indexes 36 to 48, after the 24 button lines and three blocks of four.
  AddStylerLines(lines);
  AddCaptionLines(lines, u"CaptionAppearance.", [](const TStyler& s) { return s.CaptionAppearance(); });
  using S = TStyler;
  TRecordOf<S> self = [](const TStyler& s) { return const_cast<TStyler*>(&s); };
  // These two belong to the styler as well, but come after its caption appearance and so cannot
  // join AddStylerLines.
  Group(lines, u"", self)
      .Color(u"BorderColor", &S::BorderColor, &S::SetBorderColor)
      .Color(u"BorderColorHot", &S::BorderColorHot, &S::SetBorderColorHot);
  AddGradientLines(lines, u"ColorHot.", [](const TStyler& s) { return s.ColorHot(); });
  AddMirrorLines(lines, u"ColorHot.Mirror.", [](const TStyler& s) { return s.ColorHot()->Mirror(); });
  // The one font without a name line: it has the keys "CaptionFont.Color", "CaptionFont.Style" and
  // "CaptionFont.Size" only.
  Group(lines, u"CaptionFont.", self).FontLines(&S::CaptionFont, false);
  using C = TContainerAppearance;
  Group(lines, u"ContainerAppearance.", TRecordOf<C>([](const TStyler& s) { return s.ContainerAppearance(); }))
      .Color(u"LineColor", &C::LineColor, &C::SetLineColor)
      .Add(u"Line3D", svBoolean, &C::Line3D, &C::SetLine3D);
  AddGlowLines(lines, u"GlowButtonAppearance.", [](const TStyler& s) { return s.GlowButtonAppearance(); });
  AddPagerCaptionLines(lines);
  // The tab's background comes before the tab's own lines, although its prefix is the longer one.
  AddGradientLines(lines, u"TabAppearance.BackGround.",
                   [](const TStyler& s) { return s.TabAppearance()->BackGround(); });
  AddTabLines(lines, u"TabAppearance.", [](const TStyler& s) { return s.TabAppearance(); });
  AddPageLines(
      lines, u"PageAppearance.", [](const TStyler& s) { return s.PageAppearance(); }, true);
  AddGroupLines(lines);
  AddGlowLines(lines, u"CompactGlowButtonAppearance.",
               [](const TStyler& s) { return s.CompactGlowButtonAppearance(); });
  AddQATLines(lines);
  // A single line at the very end, after the blocks for the compact glow buttons and the QAT
  // appearance.
  Group(lines, u"", self).Color(u"FormBorderColor", &S::FormBorderColor, &S::SetFormBorderColor);
  return lines;
}

}  // namespace

// The table is built on the first call, and the language makes that safe when several threads
// arrive at once. Later calls return the same vector, so references to its lines stay good while
// the program runs. Being built on demand, it can also be used while other static objects are
// being set up.
const std::vector<TStyleLine>& StyleLines() {
  static const std::vector<TStyleLine> lines = BuildLines();
  return lines;
}

}  // namespace vad_toolbar::style_file

namespace vad_toolbar {

// A copy of the keys and kinds for code that has no need of the accessors. It is also built once,
// and its first call builds the full table if that has not happened yet.
const std::vector<TStyleLineInfo>& StyleLineLayout() {
  static const std::vector<TStyleLineInfo> layout = [] {
    std::vector<TStyleLineInfo> infos;
    // Walks the table in order, so entry i here always describes line i of StyleLines.
    for (const auto& line : style_file::StyleLines()) infos.push_back(line.Info);
    return infos;
  }();
  return layout;
}

}  // namespace vad_toolbar
