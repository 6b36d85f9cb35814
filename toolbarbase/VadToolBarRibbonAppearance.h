/*
 * Keeps colours, gradients, fonts and nested records behind setters, the greater part of which
 * compare first and fire only on a real difference. The macro lists name a colour once with its
 * start value; separate expansions turn that entry into accessors and a field, so the two match.
 * Nested records and fonts are owned through unique_ptr: getters lend a raw pointer, and setters
 * copy the content into the existing object. Those setters dereference their argument at once, so
 * it must not be null, and the caller keeps ownership of what it passes.
 */
#pragma once
// Appearance records of the ribbon: the mirror backgrounds of pages and of the
// caption bar, tab colours per state, tab groups, toolbar captions and the
// toolbar frame on a page. Each reports changes through OnChange.
#include <memory>

#include "platform/classes/Persistent.h"
#include "platform/vcl/graphics/GraphicsColors.h"
#include "platform/vcl/graphics/GraphicsTools.h"
#include "toolbarbase/GlowButtonAppearance.h"
#include "toolbarbase/VadToolBarAppearance.h"

namespace vad_toolbar {

// The mirror gradient's colours the page backgrounds and the tab groups share,
// with their values at creation; the border's differs between them.
#define KES_MIRROR_COLORS(X, BorderInitial) \
  X(Color, clWhite)                         \
  X(ColorTo, clWhite)                       \
  X(ColorMirror, clSilver)                  \
  X(ColorMirrorTo, clWhite)                 \
  X(BorderColor, BorderInitial)
// The gradients carry no start value here, because the field macro gives each of them ggVertical.
#define KES_MIRROR_GRADIENTS(X) \
  X(GradientMirror)             \
  X(Gradient)
// A colour's or a gradient's accessors, written through the record's Store.
#define KES_STORED_COLOR_ACCESS(Name, Initial) \
  TColor Name() const { return F##Name; }      \
  void Set##Name(TColor value) { Store(F##Name, value); }
// A class that expands this needs a Store taking a field reference and a value, and must declare
// the fields under the same names with a leading F.
#define KES_STORED_GRADIENT_ACCESS(Name)         \
  TGDIPGradient Name() const { return F##Name; } \
  void Set##Name(TGDIPGradient value) { Store(F##Name, value); }
// The mirror colours' accessors and fields.
#define KES_MIRROR_ACCESS                      \
  KES_MIRROR_COLORS(KES_STORED_COLOR_ACCESS, ) \
  KES_MIRROR_GRADIENTS(KES_STORED_GRADIENT_ACCESS)
// The two field macros it names are defined further down. That works because they are looked up
// when a class expands this one, not here.
#define KES_MIRROR_FIELDS(BorderInitial)                   \
  KES_MIRROR_COLORS(KES_MIRROR_COLOR_FIELD, BorderInitial) \
  KES_MIRROR_GRADIENTS(KES_MIRROR_GRADIENT_FIELD)
#define KES_MIRROR_COLOR_FIELD(Name, Initial) TColor F##Name = Initial;
#define KES_MIRROR_GRADIENT_FIELD(Name) TGDIPGradient F##Name = ggVertical;

// The font of a record with its fields FFont and FSystemFont, which keeps the
// system's default font while SystemFont is set.
#define KES_RECORD_FONT_ACCESS                          \
  TFont* Font() const { return FFont.get(); }           \
  void SetFont(TFont* value) { FFont->Assign(*value); } \
  bool SystemFont() const { return FSystemFont; }       \
  void SetSystemFont(bool value);

// Common base of the page and text backgrounds. Its Store is protected so that derived setters
// report through the same OnChange.
class TVistaBackground : public TPersistent {
  KES_CLASS(TVistaBackground, TPersistent)

 public:
  void Assign(const TPersistent& source) override;

  int Steps() const { return FSteps; }
  void SetSteps(int value) { Store(FSteps, value); }
  KES_MIRROR_ACCESS
  // Written without an event.
  TColor ShadowColor() const { return FShadowColor; }
  // A caller that wants the change seen must trigger the update itself, as no handler is told
  // about this colour or the highlight.
  void SetShadowColor(TColor value) { FShadowColor = value; }
  TColor HighLightColor() const { return FHighLightColor; }
  void SetHighLightColor(TColor value) { FHighLightColor = value; }

  TNotifyEvent OnChange;

 protected:
  // T is deduced from both arguments, so field and value must have exactly the same type. Equal
  // values return without an event; otherwise the field is already new when the handler runs.
  template <class T>
  void Store(T& field, T value) {
    StoreChanged(field, value, OnChange, this);
  }

 private:
  int FSteps = 64;
  // Only the border's start value is passed in: clGray here, another tone in the tab group. The
  // other four colours start alike in both.
  KES_MIRROR_FIELDS(clGray)
  TColor FShadowColor = TColor(0xC4AA96);
  TColor FHighLightColor = TColor(0xFDF9CE);
};

class TVistaPageBackground : public TVistaBackground {
  KES_CLASS(TVistaPageBackground, TVistaBackground)
};

// Adds text colours and an owned font to the background. Assign also accepts a plain background
// and then takes over only the shared part.
class TVistaTextBackground : public TVistaBackground {
  KES_CLASS(TVistaTextBackground, TVistaBackground)

 public:
  TVistaTextBackground();
  void Assign(const TPersistent& source) override;

  TColor TextColor() const { return FTextColor; }
  void SetTextColor(TColor value) { Store(FTextColor, value); }
  TColor TextColorExtended() const { return FTextColorExtended; }
  void SetTextColorExtended(TColor value) { Store(FTextColorExtended, value); }
  // Expects the fields FFont and FSystemFont below, and a body for SetSystemFont in the source
  // file.
  KES_RECORD_FONT_ACCESS

 private:
  TColor FTextColor = clBlue;
  std::unique_ptr<TFont> FFont;
  // Starts true without passing through the setter, so the constructor has to prepare the font
  // itself.
  bool FSystemFont = true;
  TColor FTextColorExtended = clGray;
};

// The notifying colours of a tab appearance with their values at creation;
// ClearColors sets these and the plain-field colours below to clNone.
#define KES_TAB_COLORS(X)           \
  X(BorderColor, clBtnFace)         \
  X(Color, clBtnFace)               \
  X(ColorTo, clWhite)               \
  X(ColorHot, clYellow)             \
  X(ColorHotTo, clNone)             \
  X(ColorSelectedTo, clBtnFace)     \
  X(BorderColorDisabled, clNone)    \
  X(BorderColorSelected, clBtnFace) \
  X(ColorDisabled, clNone)          \
  X(ColorDisabledTo, clNone)        \
  X(ColorSelected, clWhite)         \
  X(ColorMirror, clWhite)           \
  X(ColorMirrorTo, clWhite)         \
  X(ColorMirrorHot, clNone)         \
  X(ColorMirrorHotTo, clNone)       \
  X(ColorMirrorDisabledTo, clNone)  \
  X(ColorMirrorDisabled, clNone)    \
  X(ColorMirrorSelectedTo, clWhite) \
  X(ColorMirrorSelected, clWhite)   \
  X(TextColorDisabled, clWhite)     \
  X(TextColorSelected, clBlue)      \
  X(TextColor, clBlue)              \
  X(TextColorHot, clBlue)           \
  X(BorderColorSelectedHot, clNone) \
  X(BorderColorDown, clNone)

// Colours written straight to their fields, without an event.
#define KES_TAB_FIELD_COLORS(X)               \
  X(BorderColorHot, clBlue)                   \
  X(ShadowColor, TColor(0xE8C7AE))            \
  X(HighLightColor, TColor(0xFFFABF))         \
  X(HighLightColorSelected, TColor(0x63CCF8)) \
  X(HighLightColorDown, TColor(0xFFFBD0))     \
  X(HighLightColorHot, TColor(0xFDF4ED))      \
  X(HighLightColorSelectedHot, TColor(0xBDFFFF))

// Adding a gradient here gives it accessors, a field, a copy in Assign and a published property.
// ClearColors does not touch gradients.
#define KES_TAB_GRADIENTS(X) \
  X(GradientMirror)          \
  X(GradientMirrorHot)       \
  X(Gradient)                \
  X(GradientHot)             \
  X(GradientSelected)        \
  X(GradientDisabled)        \
  X(GradientMirrorSelected)  \
  X(GradientMirrorDisabled)

// Colours per tab state in two groups: 25 that notify and seven that do not. An entry's list
// decides which kind of setter it gets, so moving it between the lists changes whether its setter
// fires OnChange.
class TCustomTabAppearance : public TPersistent {
  KES_CLASS(TCustomTabAppearance, TPersistent)

 public:
  TCustomTabAppearance();
  void Assign(const TPersistent& source) override;
  // Every colour to clNone, without events.
  void ClearColors();

  // The start values in the list are ignored by this expansion; they are used where the fields are
  // declared.
  KES_TAB_COLORS(KES_STORED_COLOR_ACCESS)
#define KES_TAB_FIELD_ACCESS(Name, Initial) \
  TColor Name() const { return F##Name; }   \
  void Set##Name(TColor value) { F##Name = value; }
  KES_TAB_FIELD_COLORS(KES_TAB_FIELD_ACCESS)
#undef KES_TAB_FIELD_ACCESS
  KES_TAB_GRADIENTS(KES_STORED_GRADIENT_ACCESS)
  TGradientBackground* BackGround() const { return FBackGround.get(); }
  // Copies the content and keeps the own object, so a pointer obtained from BackGround stays
  // usable and the hook set in the constructor stays on the same gradient.
  void SetBackGround(TGradientBackground* value) { FBackGround->Assign(*value); }
  KES_RECORD_FONT_ACCESS

  TNotifyEvent OnChange;

 private:
  // Private, unlike the page background's, so a derived tab record has to go through the public
  // setters.
  template <class T>
  void Store(T& field, T value) {
    StoreChanged(field, value, OnChange, this);
  }
  // Called by the nested gradient's handler; the setters fire OnChange directly through Store.
  void Changed();

#define KES_TAB_FIELD(Name, Initial) TColor F##Name = Initial;
  // Here the start values take effect: Color, for instance, becomes a field FColor that begins as
  // clBtnFace. Both lists must be expanded, since Assign and ClearColors touch the fields of both.
  KES_TAB_COLORS(KES_TAB_FIELD)
  KES_TAB_FIELD_COLORS(KES_TAB_FIELD)
#undef KES_TAB_FIELD
#define KES_TAB_GRADIENT_FIELD(Name) TGDIPGradient F##Name = ggVertical;
  KES_TAB_GRADIENTS(KES_TAB_GRADIENT_FIELD)
#undef KES_TAB_GRADIENT_FIELD
  std::unique_ptr<TGradientBackground> FBackGround;
  std::unique_ptr<TFont> FFont;
  bool FSystemFont = true;
};

// Adds no state of its own; what sets it apart is that it also publishes the nested background.
class TTabAppearance : public TCustomTabAppearance {
  KES_CLASS(TTabAppearance, TCustomTabAppearance)
};

// Every property follows the change rule; the owner sets OnChange.
#define KES_CAPTION_COLORS(X)      \
  X(CaptionTextColorHot, clWhite)  \
  X(CaptionTextColor, clWhite)     \
  X(CaptionBorderColorHot, clNone) \
  X(CaptionColorHot, clNone)       \
  X(CaptionColorTo, clNone)        \
  X(CaptionColor, clGray)          \
  X(CaptionColorHotTo, clNone)     \
  X(CaptionBorderColor, clNone)

// Caption colours for the normal and hot states. It has no font or nested records, so Assign deals
// with colours alone.
class TCaptionAppearance : public TPersistent {
  KES_CLASS(TCaptionAppearance, TPersistent)

 public:
  void Assign(const TPersistent& source) override;

#define KES_CAPTION_ACCESS(Name, Initial) \
  TColor Name() const { return F##Name; } \
  void Set##Name(TColor value);
  // Declares the setters only; their bodies are generated in the source file from the same list,
  // so both expansions must stay in step.
  KES_CAPTION_COLORS(KES_CAPTION_ACCESS)
#undef KES_CAPTION_ACCESS

  TNotifyEvent OnChange;

 private:
  void Store(TColor& field, TColor value);

#define KES_CAPTION_FIELD(Name, Initial) TColor F##Name = Initial;
  KES_CAPTION_COLORS(KES_CAPTION_FIELD)
#undef KES_CAPTION_FIELD
};

// The toolbar frame on a ribbon page; its two gradients do not notify it.
class TToolBarAppearance : public TPersistent {
  KES_CLASS(TToolBarAppearance, TPersistent)

 public:
  TToolBarAppearance();
  void Assign(const TPersistent& source) override;

  TColor BorderColorHot() const { return FBorderColorHot; }
  void SetBorderColorHot(TColor value);
  TColor BorderColor() const { return FBorderColor; }
  void SetBorderColor(TColor value);
  TGradientBackground* Color() const { return FColor.get(); }
  // Changes the gradient's content without firing this record's OnChange, so whoever sets it must
  // arrange for the repaint.
  void SetColor(TGradientBackground* value) { FColor->Assign(*value); }
  TGradientBackground* ColorHot() const { return FColorHot.get(); }
  void SetColorHot(TGradientBackground* value) { FColorHot->Assign(*value); }

  TNotifyEvent OnChange;

 private:
  TColor FBorderColorHot = clNone;
  TColor FBorderColor = clNone;
  std::unique_ptr<TGradientBackground> FColor;
  // Holds a TClearGradientBackground created in the constructor, although the type here is the
  // base class. Since setters copy into it, the object keeps that class for the record's lifetime.
  std::unique_ptr<TGradientBackground> FColorHot;
};

// Joins the appearance of a tab group: own mirror colours plus caption, page, toolbar and tab
// records. Changes that those four report arrive at the group's OnChange, so an owner needs just
// one handler.
class TGroupAppearance : public TPersistent {
  KES_CLASS(TGroupAppearance, TPersistent)

 public:
  TGroupAppearance();
  ~TGroupAppearance() override;
  void Assign(const TPersistent& source) override;

  // There is no setter: the value stays 64 until Assign takes over another group's.
  int Steps() const { return FSteps; }
  KES_MIRROR_ACCESS
  TColor TextColor() const { return FTextColor; }
  void SetTextColor(TColor value) { Store(FTextColor, value); }
  TColor Background() const { return FBackground; }
  void SetBackground(TColor value) { Store(FBackground, value); }
  TCaptionAppearance* CaptionAppearance() const { return FCaptionAppearance.get(); }
  // The copy goes into the owned record, whose handler was set in the group's constructor and is
  // not replaced by Assign. An event raised during the copy therefore reaches the group's
  // OnChange. The page and tab setters work the same way.
  void SetCaptionAppearance(TCaptionAppearance* value) { FCaptionAppearance->Assign(*value); }
  TVistaPageBackground* PageAppearance() const { return FPageAppearance.get(); }
  void SetPageAppearance(TVistaPageBackground* value) { FPageAppearance->Assign(*value); }
  TToolBarAppearance* ToolBarAppearance() const { return FToolBarAppearance.get(); }
  void SetToolBarAppearance(TToolBarAppearance* value) { FToolBarAppearance->Assign(*value); }
  TCustomTabAppearance* TabAppearance() const { return FTabAppearance.get(); }
  // The parameter is the custom base, so a TTabAppearance can be passed as well; its colours,
  // gradients, font and background are taken over.
  void SetTabAppearance(TCustomTabAppearance* value) { FTabAppearance->Assign(*value); }
  KES_RECORD_FONT_ACCESS

  TNotifyEvent OnChange;

 private:
  template <class T>
  void Store(T& field, T value) {
    StoreChanged(field, value, OnChange, this);
  }
  // Target of the four forwarding handlers; it fires with the group as sender.
  void Changed();

  int FSteps = 64;
  // The argument becomes the start value of FBorderColor only; the remaining mirror colours take
  // theirs from the shared list.
  KES_MIRROR_FIELDS(TColor(0xA3B8AC))
  TColor FTextColor = clBlue;
  std::unique_ptr<TCaptionAppearance> FCaptionAppearance;
  std::unique_ptr<TVistaPageBackground> FPageAppearance;
  std::unique_ptr<TToolBarAppearance> FToolBarAppearance;
  std::unique_ptr<TCustomTabAppearance> FTabAppearance;
  std::unique_ptr<TFont> FFont;
  bool FSystemFont = true;
  TColor FBackground = clInfoBk;
};

}  // namespace vad_toolbar
