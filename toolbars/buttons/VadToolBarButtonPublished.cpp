// What the button publishes to the component stream.
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Published.h"
#include "platform/vcl/controls/ActnList.h"
#include "toolbars/buttons/VadToolBarButton.h"
#include "toolbars/menus/VadMenus.h"

namespace vad_toolbar {

void RegisterToolBarButtonClasses() { RegisterClasses<TVadToolBarButton, TVadToolBarMenuButton>(); }

// The Stored test of Down below. The linked action and its Checked go into the comparison along
// with FDown, so the answer can change when the action changes although the field does not.
bool TVadCustomToolBarButton::IsDownStored() const { return IsOwnValue(Action(), &TCustomAction::Checked, FDown); }

// Works like IsDownStored, for ImageIndex. It compares the field itself and not the index
// ListImage resolves, which may already be the action's.
bool TVadCustomToolBarButton::IsImageIndexStored() const {
  return IsOwnValue(Action(), &TCustomAction::ImageIndex, FImageIndex);
}

}  // namespace vad_toolbar

using vad_toolbar::TVadCustomToolBarButton;
using vad_toolbar::TVadToolBarButton;
using vad_toolbar::TVadToolBarButtonDrawPosition;
using vad_toolbar::TVadToolBarMenuButton;

KES_PUBLISHED_CPP(TVadToolBarButtonDrawPosition) {
  using T = TVadToolBarButtonDrawPosition;
  // Default names a value the stream may leave out, so each one has to equal what a newly built
  // object holds. If a field's initial value changes without its Default, a left-out value loads
  // as something else.
  b.Property(u"Enabled", &T::Enabled, &T::SetEnabled).Default(false);
  b.Property(u"TextX", &T::TextX, &T::SetTextX).Default(0);
  b.Property(u"TextY", &T::TextY, &T::SetTextY).Default(0);
  b.Property(u"ImageX", &T::ImageX, &T::SetImageX).Default(0);
  b.Property(u"ImageY", &T::ImageY, &T::SetImageY).Default(0);
  // The event is a plain member, so the same member pointer serves for reading and for writing.
  b.Property(u"OnChange", &T::OnChange, &T::OnChange);
}

// The base publishes nothing itself. Its two descendants each choose their list through
// PublishButton, which lets the menu button have fewer names than the button.
KES_PUBLISHED_CPP(TVadCustomToolBarButton) {}

namespace {

// The button's published list; the menu button publishes it less the names
// that make no sense for a menu's top-level item.
template <class T>
void PublishButton(TClassBuilder<T>& b, bool menuButton) {
  using namespace vad_toolbar;
  // The test is an ordinary run-time if, so T must have these accessors even where the property is
  // withheld. Taking the addresses through T binds them to the class being published, not to the
  // common base.
  if (!menuButton) b.Property(u"AllowAllUp", &T::AllowAllUp, &T::SetAllowAllUp).Default(false);
  if (!menuButton) b.Property(u"AutoSize", &T::AutoSize, &T::SetAutoSize).Default(true);
  b.Property(u"Appearance", &T::Appearance, &T::SetAppearance);
  b.Property(u"CanRotate", &T::CanRotate, &T::SetCanRotate).Default(true);
  b.Property(u"GlyphPosition", &T::GlyphPosition, &T::SetGlyphPosition).Default(gpLeft);
  if (!menuButton) b.Property(u"GroupIndex", &T::GroupIndex, &T::SetGroupIndex).Default(0);
  if (!menuButton) b.Property(u"Down", &T::Down, &T::SetDown).Default(false).Stored(&T::IsDownStored);
  b.Property(u"DropDownButton", &T::DropDownButton, &T::SetDropDownButton).Default(false);
  b.Property(u"DropDownMenu", &T::DropDownMenu, &T::SetDropDownMenu);
  b.Property(u"DropDownSplit", &T::DropDownSplit, &T::SetDropDownSplit).Default(true);
  if (!menuButton) b.Property(u"DrawPosition", &T::DrawPosition, &T::SetDrawPosition);
  b.Property(u"Glyph", &T::Glyph, &T::SetGlyph);
  b.Property(u"GlyphHot", &T::GlyphHot, &T::SetGlyphHot);
  b.Property(u"GlyphDown", &T::GlyphDown, &T::SetGlyphDown);
  b.Property(u"GlyphDisabled", &T::GlyphDisabled, &T::SetGlyphDisabled);
  b.Property(u"GlyphChecked", &T::GlyphChecked, &T::SetGlyphChecked);
  // Two conditions work together here: -1, meaning no image, is the default, and
  // IsImageIndexStored brings in the linked action.
  b.Property(u"ImageIndex", &T::ImageIndex, &T::SetImageIndex).Default(-1).Stored(&T::IsImageIndexStored);
  b.Property(u"Picture", &T::Picture, &T::SetPicture);
  if (!menuButton) b.Property(u"PictureDisabled", &T::PictureDisabled, &T::SetPictureDisabled);
  b.Property(u"ParentStyler", &T::ParentStyler, &T::SetParentStyler).Default(true);
  b.Property(u"Position", &T::Position, &T::SetPosition);
  b.Property(u"Shaded", &T::Shaded, &T::SetShaded).Default(true);
  b.Property(u"ShowCaption", &T::ShowCaption, &T::SetShowCaption);
  b.Property(u"OfficeHint", &T::OfficeHint, &T::SetOfficeHint);
  if (!menuButton) b.Property(u"RotateDirection", &T::RotateDirection, &T::SetRotateDirection).Default(rdNormal);
  if (!menuButton) b.Property(u"Style", &T::Style, &T::SetStyle).Default(tasButton);
  if (!menuButton) b.Property(u"Transparent", &T::Transparent, &T::SetTransparent).Default(true);
  b.Property(u"Version", &T::Version, &T::SetVersion);
  b.Property(u"OnMouseEnter", &T::OnMouseEnter, &T::OnMouseEnter);
  b.Property(u"OnMouseLeave", &T::OnMouseLeave, &T::OnMouseLeave);
  b.Property(u"OnDropDown", &T::OnDropDown, &T::OnDropDown);
}

}  // namespace

// With true, the lines guarded by menuButton are skipped, so Down, GroupIndex, Style and the like
// cannot be set from a stream and keep what the constructor gave them.
KES_PUBLISHED_CPP(TVadToolBarMenuButton) { PublishButton(b, true); }

KES_PUBLISHED_CPP(TVadToolBarButton) { PublishButton(b, false); }
