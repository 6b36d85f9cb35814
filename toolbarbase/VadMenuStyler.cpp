/*
 * Implements the root item record and the styler component that owns the appearance records and
 * connects them to one menu. SetMenu passes the menu to the records that can refresh it, and
 * Notification withdraws it when the menu is destroyed, so no record keeps a dangling pointer.
 * Changes made through the styler copy into the owned records and then refresh the menu once they
 * are stored. The last part publishes the properties, on the concrete styler and not on its custom
 * base.
 */
#include "toolbarbase/VadMenuStyler.h"

#include <initializer_list>

#include "platform/classes/Published.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/graphics/IntegerIdents.h"

namespace vad_toolbar {

TRootItem::TRootItem()
    : TGradientBar(TColor(0xE5D7D7), TColor(0xF7F2F2), menus::gdHorizontal), FFont(std::make_unique<TFont>()) {
  // Has to run after the initialiser list, since it writes into the font made there.
  UpdateFont();
}

// Writable access to one of four colours. The parameter is a reference to an array of exactly
// four, so the compiler rejects other lengths, while indices such as -1 or 4 raise at run time.
TColor& TRootItem::Quad(TColor (&colours)[4], int index) {
  if (index < 0 || index > 3) throw menus::EInvalidPropertyIndex(index);
  return colours[index];
}

// The same range check for const records, returning a copy so that no writable reference gets out.
TColor TRootItem::Quad(const TColor (&colours)[4], int index) {
  if (index < 0 || index > 3) throw menus::EInvalidPropertyIndex(index);
  return colours[index];
}

void TRootItem::Assign(const TPersistent& aSource) {
  const auto* source = dynamic_cast<const TRootItem*>(&aSource);
  if (!source) {
    TGradientBar::Assign(aSource);
    return;
  }
  // The font is copied as it stands and UpdateFont isn't called, so this item takes the source's
  // font even when the system font flag is on, until UpdateFont next runs.
  FFont->Assign(*source->FFont);
  FUseSystemFont = source->FUseSystemFont;
  FSelected[0] = source->FSelected[0];
  FSelected[1] = source->FSelected[1];
  FSelectedGradientDirection = source->FSelectedGradientDirection;
  FSelectedBorderColor = source->FSelectedBorderColor;
  FSelectedTextColor = source->FSelectedTextColor;
  FHover[0] = source->FHover[0];
  FHover[1] = source->FHover[1];
  FHoverGradientDirection = source->FHoverGradientDirection;
  FHoverBorderColor = source->FHoverBorderColor;
  FHoverTextColor = source->FHoverTextColor;
  FSelected[2] = source->FSelected[2];
  FSelected[3] = source->FSelected[3];
}

void TRootItem::UpdateFont() {
  // With the flag on, this overwrites whatever font was set before; with it off, or without a
  // Screen, the font is left alone.
  if (FUseSystemFont && Screen) FFont->Assign(*Screen->MenuFont());
}

TCustomVadMenuStyler::TCustomVadMenuStyler(TComponent* owner)
    : TComponent(owner),
      FRootItem(std::make_unique<TRootItem>()),
      FBackground(std::make_unique<menus::TBackground>()),
      FIconBar(std::make_unique<menus::TIconBar>()),
      FSeparator(std::make_unique<menus::TSeparator>()),
      FSelectedItem(std::make_unique<menus::TSelectedItem>()),
      FFont(std::make_unique<TFont>()),
      FNotesFont(std::make_unique<TFont>()),
      FSideBar(std::make_unique<menus::TSideBar>()),
      FGlyphs(std::make_unique<menus::TMenuGlyphs>()),
      FButtonAppearance(std::make_unique<menus::TButtonAppearance>()),
      FBackgroundBitmap(std::make_unique<TBitmap>()) {
  // The records and fonts already exist here, and the other methods rely on that by dereferencing
  // them without checks. Without a Screen the two fonts keep TFont's starting values, and the
  // notes size is still lowered.
  if (Screen) {
    FFont->Assign(*Screen->MenuFont());
    FNotesFont->Assign(*Screen->MenuFont());
  }
  // An unselected item's notes: 2 points below its caption, in grey.
  FNotesFont->SetSize(FNotesFont->Size() - 2);
  FNotesFont->SetColor(TColor(0x808080));
}

TCustomVadMenuStyler::~TCustomVadMenuStyler() = default;

void TCustomVadMenuStyler::Assign(const TPersistent& aSource) {
  const auto* source = dynamic_cast<const TCustomVadMenuStyler*>(&aSource);
  if (!source) {
    TComponent::Assign(aSource);
    return;
  }
  // Each record's own Assign decides what it takes over. FMenu isn't copied, so this styler and
  // its records go on serving their present menu; the background and icon bar refresh that menu
  // themselves while being copied.
  FBackground->Assign(*source->FBackground);
  FIconBar->Assign(*source->FIconBar);
  FSelectedItem->Assign(*source->FSelectedItem);
  FRootItem->Assign(*source->FRootItem);
  FSeparator->Assign(*source->FSeparator);
  FGlyphs->Assign(*source->FGlyphs);
  FSideBar->Assign(*source->FSideBar);
  FFont->Assign(*source->FFont);
  FNotesFont->Assign(*source->FNotesFont);
  FUseSystemFont = source->FUseSystemFont;
}

// Copies first and refreshes second, so the menu reads the new values. `own` keeps its identity,
// and pointers to it stay valid.
void TCustomVadMenuStyler::Store(TPersistent& own, const TPersistent& value, bool rebuild) {
  own.Assign(value);
  menus::RefreshStyledMenu(FMenu, rebuild);
}

void TCustomVadMenuStyler::SetAntiAlias(TAntiAlias value) {
  FAntiAlias = value;
  menus::RefreshStyledMenu(FMenu, true);
}

void TCustomVadMenuStyler::SetUseSystemFont(bool value) {
  // Only the flag changes here; the fonts held by the styler and its root item aren't touched.
  FUseSystemFont = value;
  menus::RefreshStyledMenu(FMenu, true);
}

void TCustomVadMenuStyler::SetMenu(TComponent* value) {
  // Withdraws from the old menu only when it is really being replaced, so setting the same menu
  // again doesn't cancel the notification.
  if (FMenu && FMenu != value) FMenu->RemoveFreeNotification(this);
  FMenu = value;
  // Asks the menu to report its destruction, which arrives in Notification. Without this the
  // styler and its records would be left pointing at a freed menu.
  if (value) value->FreeNotification(this);
  // The list's type is spelled out because the pointers have different types and need converting
  // to their common base. A nullptr is passed on as well, which is how the records are
  // disconnected.
  for (menus::TGradientBar* record : std::initializer_list<menus::TGradientBar*>{
           FBackground.get(), FIconBar.get(), FSelectedItem.get(), FRootItem.get(), FSeparator.get()})
    record->SetMenu(value);
  // The glyphs and the side bar are set one by one, as the side bar isn't a TGradientBar and the
  // glyphs are kept out of the list too.
  FGlyphs->SetMenu(value);
  FSideBar->SetMenu(value);
  menus::RefreshStyledMenu(FMenu, false);
}

void TCustomVadMenuStyler::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  // Going through SetMenu clears the pointer in the records as well as here. Its closing refresh
  // then receives nullptr and does nothing, so the menu being destroyed isn't asked to paint.
  if (operation == opRemove && component == FMenu) SetMenu(nullptr);
}

}  // namespace vad_toolbar

using namespace vad_toolbar;

KES_PUBLISHED_CPP(TRootItem) {
  using C = TRootItem;
  using TGetter = TColor (C::*)() const;
  using TSetter = void (C::*)(TColor);
  const TTypeInfo* color = ColorTypeInfo();
  // The parameter types pick the one-argument SetColor from its overloads and convert accessors
  // inherited from TGradientBar to members of TRootItem, so no casts are needed below.
  const auto colour = [&](const char16_t* name, TGetter getter, TSetter setter, TColor initial) {
    b.Property(name, getter, setter).AsNamedInteger(color).Default(initial);
  };
  colour(u"Color", &C::Color, &C::SetColor, TColor(0xE5D7D7));
  colour(u"ColorTo", &C::ColorTo, &C::SetColorTo, TColor(0xF7F2F2));
  b.Property(u"GradientDirection", &C::GradientDirection, &C::SetGradientDirection).Default(menus::gdHorizontal);
  b.Property(u"Font", &C::Font, &C::SetFont);
  b.Property(u"UseSystemFont", &C::UseSystemFont, &C::SetUseSystemFont).Default(true);
  colour(u"SelectedColor", &C::SelectedColor, &C::SetSelectedColor, TColor(0xF2E8E8));
  colour(u"SelectedColorTo", &C::SelectedColorTo, &C::SetSelectedColorTo, TColor(0xCDB8B9));
  colour(u"SelectedColorMirror", &C::SelectedColorMirror, &C::SetSelectedColorMirror, clNone);
  colour(u"SelectedColorMirrorTo", &C::SelectedColorMirrorTo, &C::SetSelectedColorMirrorTo, clNone);
  b.Property(u"SelectedGradientDirection", &C::SelectedGradientDirection, &C::SetSelectedGradientDirection)
      .Default(menus::gdVertical);
  colour(u"SelectedBorderColor", &C::SelectedBorderColor, &C::SetSelectedBorderColor, TColor(0x947C7C));
  colour(u"SelectedTextColor", &C::SelectedTextColor, &C::SetSelectedTextColor, clWindowText);
  colour(u"HoverColor", &C::HoverColor, &C::SetHoverColor, TColor(0xCFF6FF));
  colour(u"HoverColorTo", &C::HoverColorTo, &C::SetHoverColorTo, TColor(0x9DD8FF));
  colour(u"HoverColorMirror", &C::HoverColorMirror, &C::SetHoverColorMirror, clNone);
  colour(u"HoverColorMirrorTo", &C::HoverColorMirrorTo, &C::SetHoverColorMirrorTo, clNone);
  b.Property(u"HoverGradientDirection", &C::HoverGradientDirection, &C::SetHoverGradientDirection)
      .Default(menus::gdVertical);
  colour(u"HoverBorderColor", &C::HoverBorderColor, &C::SetHoverBorderColor, TColor(0x6F4B4B));
  colour(u"HoverTextColor", &C::HoverTextColor, &C::SetHoverTextColor, clWindowText);
}

// Publishes nothing, which leaves each descendant free to choose the properties it shows.
KES_PUBLISHED_CPP(TCustomVadMenuStyler) {}

KES_PUBLISHED_CPP(TVadMenuStyler) {
  using C = TVadMenuStyler;
  b.Property(u"AntiAlias", &C::AntiAlias, &C::SetAntiAlias).Default(aaNone);
  // Record and font properties carry no Default because they are objects; their setters receive a
  // pointer to copy from.
  b.Property(u"Background", &C::Background, &C::SetBackground);
  b.Property(u"IconBar", &C::IconBar, &C::SetIconBar);
  b.Property(u"SelectedItem", &C::SelectedItem, &C::SetSelectedItem);
  b.Property(u"RootItem", &C::RootItem, &C::SetRootItem);
  b.Property(u"Glyphs", &C::Glyphs, &C::SetGlyphs);
  b.Property(u"SideBar", &C::SideBar, &C::SetSideBar);
  b.Property(u"Separator", &C::Separator, &C::SetSeparator);
  b.Property(u"Font", &C::Font, &C::SetFont);
  b.Property(u"NotesFont", &C::NotesFont, &C::SetNotesFont);
  b.Property(u"UseSystemFont", &C::UseSystemFont, &C::SetUseSystemFont).Default(true);
  b.Property(u"MenuBorderColor", &C::MenuBorderColor, &C::SetMenuBorderColor)
      .AsNamedInteger(ColorTypeInfo())
      .Default(TColor(0x7C7C94));
  b.Property(u"ButtonAppearance", &C::ButtonAppearance, &C::SetButtonAppearance);
}
