/*
 * Defines the vocabulary shared by the controls: enumerations for layout, input, drawing, dragging
 * and forms, with Set types over several of them for combinations. KES_ENUM gives the names of
 * those enumerations that need them as text. Style items say how a control behaves, while state
 * items record what it is going through at the moment.
 */
#pragma once
// The enumerations and small types of the control tree.
#include <cstdint>

#include "platform/classes/TypInfo.h"
#include "platform/rtl/RtlTypes.h"
#include "platform/vcl/graphics/Cursors.h"

enum TAlign : uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
// The names stand in the same order as the values, and a new value needs its name at the same
// place.
KES_ENUM(TAlign, u"alNone", u"alTop", u"alBottom", u"alLeft", u"alRight", u"alClient", u"alCustom")

enum TAnchorKind : uint8_t { akLeft, akTop, akRight, akBottom };
KES_ENUM(TAnchorKind, u"akLeft", u"akTop", u"akRight", u"akBottom")
using TAnchors = Set<TAnchorKind, uint8_t>;

enum TMouseButton : uint8_t { mbLeft, mbRight, mbMiddle };
KES_ENUM(TMouseButton, u"mbLeft", u"mbRight", u"mbMiddle")

enum TShiftStateItem : uint8_t { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
KES_ENUM(TShiftStateItem, u"ssShift", u"ssAlt", u"ssCtrl", u"ssLeft", u"ssRight", u"ssMiddle", u"ssDouble")
using TShiftState = Set<TShiftStateItem, uint16_t>;

// Each position is the bit number of the matching Windows ODS_ flag: odFocused is 4 and ODS_FOCUS
// is 1 << 4, or 0x10. Reordering would break that match.
enum TOwnerDrawStateItem : uint8_t {
  odSelected,
  odGrayed,
  odDisabled,
  odChecked,
  odFocused,
  odDefault,
  odHotLight,
  odInactive,
  odNoAccel,
  odNoFocusRect,
  // The two reserved items fill bits 10 and 11, so that odComboBoxEdit lands on 12, where
  // ODS_COMBOBOXEDIT is 0x1000.
  odReserved1,
  odReserved2,
  odComboBoxEdit
};
using TOwnerDrawState = Set<TOwnerDrawStateItem, uint16_t>;

enum TBiDiMode : uint8_t { bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly };
KES_ENUM(TBiDiMode, u"bdLeftToRight", u"bdRightToLeft", u"bdRightToLeftNoAlign", u"bdRightToLeftReadingOnly")

enum TControlStyleItem : uint8_t {
  csAcceptsControls,
  // A left press captures the mouse until the release.
  csCaptureMouse,
  csDesignInteractive,
  csClickEvents,
  csFramed,
  // The caption follows the component's name for as long as the two are equal.
  csSetCaption,
  csOpaque,
  // Without it, WndProc turns double clicks into plain presses.
  csDoubleClicks,
  csFixedWidth,
  csFixedHeight,
  csNoDesignVisible,
  csReplicatable,
  // Holds back OnMouseDown, OnMouseMove and OnMouseUp, but not clicks.
  csNoStdEvents,
  csDisplayDragImage,
  csReflector,
  csActionClient,
  csMenuEvents,
  csNeedsBorderPaint,
  csParentBackground,
};
using TControlStyle = Set<TControlStyleItem, uint32_t>;

enum TControlStateItem : uint8_t {
  csLButtonDown,
  // Set by a left press and taken by the release, which then decides on Click.
  csClicked,
  csPalette,
  csReadingState,
  csAlignmentNeeded,
  csFocusing,
  csCreating,
  csPaintCopy,
  csCustomPaint,
  csDestroyingHandle,
  csDocking,
  csDesignerHide,
  csPanning,
  csRecreating,
  // Set on a parent; its children then leave their anchor rules alone.
  csAligning,
};
using TControlState = Set<TControlStateItem, uint32_t>;

enum TDragMode : uint8_t { dmManual, dmAutomatic };
KES_ENUM(TDragMode, u"dmManual", u"dmAutomatic")

// Docking is not offered: dkDock is kept as a value and drags like dkDrag.
enum TDragKind : uint8_t { dkDrag, dkDock };
KES_ENUM(TDragKind, u"dkDrag", u"dkDock")

// Where the cursor is relative to a drag target: OnDragOver's State.
enum TDragState : uint8_t { dsDragEnter, dsDragLeave, dsDragMove };
KES_ENUM(TDragState, u"dsDragEnter", u"dsDragLeave", u"dsDragMove")

// What CM_DRAG asks of its target (in WParam).
enum TDragMessage : uint8_t { dmDragEnter, dmDragLeave, dmDragMove, dmDragDrop, dmDragCancel, dmFindTarget };

using TModalResult = int32_t;
constexpr TModalResult mrNone = 0;
// Values 1 to 7 equal the Windows dialog results IDOK to IDNO.
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;
constexpr TModalResult mrAbort = 3;
constexpr TModalResult mrRetry = 4;
constexpr TModalResult mrIgnore = 5;
constexpr TModalResult mrYes = 6;
constexpr TModalResult mrNo = 7;
// From here the numbers part from Windows: IDCLOSE is 8, but mrClose is 11.
constexpr TModalResult mrAll = 8;
constexpr TModalResult mrNoToAll = 9;
constexpr TModalResult mrYesToAll = 10;
constexpr TModalResult mrClose = 11;

// Controls use the first two values, forms all six.
enum TFormBorderStyle : uint8_t { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
KES_ENUM(TFormBorderStyle, u"bsNone", u"bsSingle", u"bsSizeable", u"bsDialog", u"bsToolWindow", u"bsSizeToolWin")
using TBorderStyle = TFormBorderStyle;

// A form's window: as laid out, an icon, or filling the screen.
enum TWindowState : uint8_t { wsNormal, wsMinimized, wsMaximized };
KES_ENUM(TWindowState, u"wsNormal", u"wsMinimized", u"wsMaximized")
