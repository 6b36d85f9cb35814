// The two dialogs' layouts as text forms, read when a dialog is created.
#include "platform/classes/Filer.h"
#include "platform/classes/Published.h"
#include "platform/classes/ObjectText.h"
#include "platform/rtl/Streams.h"
#include "toolbars/customizer/CustomizerForm.h"

namespace vad_toolbar {

// Holds the two dialogs' layouts as form text and turns such a text into controls on a form. The
// object names are a contract: BindControls looks the customizer's controls up by them, with the
// types listed in KES_CUSTOMIZER_CONTROLS. The order of the strings in CmBxGlphPos matters as
// well, because LoadSettings and SaveCustomLayout use the entry's index as the glyph position,
// from Left as 0 to Bottom as 3. BtnCancel and BtnReset close the dialog through their modal
// results, 2 for mrCancel and 4 for mrRetry, which is mrCustomizerReset. BtnOk has none, as its
// click handler saves first.
const char16_t* const kCustomizerFormText =
    uR"(object CustomizerForm: TCustomizerForm
  Left = 0
  Top = 0
  BorderStyle = bsToolWindow
  Caption = 'Customizer'
  ClientWidth = 387
  ClientHeight = 363
  Color = clBtnFace
  Font.Name = 'MS Sans Serif'
  Font.Height = -11
  ShowHint = True
  object GroupBox1: TGroupBox
    Left = 9
    Top = 3
    Width = 369
    Height = 253
      object LblToolbarItems: TLabel
        Left = 9
        Top = 10
        Caption = 'ToolBar Items:'
      end
      object LstBxToolBarItems: TListBox
        Left = 7
        Top = 26
        Width = 162
        Height = 219
        DragMode = dmAutomatic
        Style = lbOwnerDrawFixed
        ItemHeight = 20
        end
      object TopButton: TButton
        Left = 173
        Top = 26
        Width = 23
        Height = 22
        Caption = #10514
        ShowHint = True
      end
      object UpButton: TButton
        Left = 173
        Top = 48
        Width = 23
        Height = 22
        Caption = #8593
        ShowHint = True
      end
      object DownButton: TButton
        Left = 173
        Top = 70
        Width = 23
        Height = 22
        Caption = #8595
        ShowHint = True
      end
      object BottomButton: TButton
        Left = 173
        Top = 92
        Width = 23
        Height = 22
        Caption = #10515
        ShowHint = True
      end
      object AddButton: TButton
        Left = 173
        Top = 114
        Width = 23
        Height = 22
        Caption = '+'
        ShowHint = True
      end
      object AddGlowButton: TButton
        Left = 173
        Top = 136
        Width = 23
        Height = 22
        Caption = '*'
        ShowHint = True
      end
      object SeparatorButton: TButton
        Left = 173
        Top = 158
        Width = 23
        Height = 22
        Caption = '|'
        ShowHint = True
      end
      object DeleteButton: TButton
        Left = 173
        Top = 180
        Width = 23
        Height = 22
        Caption = '-'
        ShowHint = True
      end
      object ClearButton: TButton
        Left = 173
        Top = 202
        Width = 23
        Height = 22
        Caption = #215
        ShowHint = True
      end
      object BtnEdit: TButton
        Left = 173
        Top = 224
        Width = 23
        Height = 22
        Caption = #8230
        ShowHint = True
      end
      object LblCommands: TLabel
        Left = 201
        Top = 10
        Caption = 'Commands'
      end
      object LstBxCommand: TListBox
        Left = 199
        Top = 26
        Width = 162
        Height = 193
        DragMode = dmAutomatic
        ItemHeight = 13
        end
      object CmBxIcon: TComboBox
        Left = 199
        Top = 223
        Width = 162
        Height = 22
        Style = csOwnerDrawFixed
        ItemHeight = 16
      end
  end
  object GroupBox2: TGroupBox
    Left = 9
    Top = 258
    Width = 369
    Height = 65
      object LblCaption: TLabel
        Left = 7
        Top = 20
        Caption = 'Caption'
      end
      object EdtCaption: TEdit
        Left = 64
        Top = 16
        Width = 103
        Height = 21
      end
      object LblGlphPos: TLabel
        Left = 200
        Top = 21
        Caption = 'Glyph Position'
      end
      object CmBxGlphPos: TComboBox
        Left = 301
        Top = 16
        Width = 60
        Height = 21
        Style = csDropDownList
        Items.Strings = (
          'Left'
          'Top'
          'Right'
          'Bottom')
      end
      object ChkLargeIcon: TCheckBox
        Left = 7
        Top = 43
        Width = 162
        Height = 16
        Caption = 'Large Icon'
      end
  end
  object BtnOk: TButton
    Left = 122
    Top = 333
    Width = 75
    Height = 25
    Caption = '&Ok'
    Default = True
  end
  object BtnCancel: TButton
    Left = 197
    Top = 333
    Width = 75
    Height = 25
    Caption = '&Cancel'
    Cancel = True
    ModalResult = 2
  end
  object BtnReset: TButton
    Left = 303
    Top = 334
    Width = 75
    Height = 24
    Caption = '&Reset'
    ModalResult = 4
  end
end
)";

// Here BtnOk carries modal result 1, mrOk, and closes the dialog by itself; the values are taken
// over afterwards by Store. The object names and classes have to agree with KES_CUSBTN_CONTROLS.
// Positions inside GroupBox1 count from the group and not from the dialog: EdtBtnCaption at 50
// lies 58 from the dialog's left edge, the group itself starting at 8. CmBxGlyph is owner-drawn,
// so its entries show only what a draw handler paints.
const char16_t* const kCusBtnFormText =
    uR"(object CusBtnForm: TCusBtnForm
  Left = 0
  Top = 0
  BorderStyle = bsToolWindow
  Caption = 'Customize Button'
  ClientWidth = 248
  ClientHeight = 140
  Color = clBtnFace
  Font.Name = 'MS Sans Serif'
  Font.Height = -11
  object BtnOk: TButton
    Left = 49
    Top = 109
    Width = 75
    Height = 25
    Caption = '&Ok'
    Default = True
    ModalResult = 1
  end
  object BtnCancel: TButton
    Left = 124
    Top = 109
    Width = 75
    Height = 25
    Caption = '&Cancel'
    Cancel = True
    ModalResult = 2
  end
  object GroupBox1: TGroupBox
    Left = 8
    Top = 0
    Width = 233
    Height = 102
      object LblBtnCaption: TLabel
        Left = 9
        Top = 17
        Caption = 'Caption'
      end
      object EdtBtnCaption: TEdit
        Left = 50
        Top = 14
        Width = 73
        Height = 21
      end
      object LblBtnHint: TLabel
        Left = 26
        Top = 42
        Caption = 'Hint'
      end
      object EdtBtnHint: TEdit
        Left = 50
        Top = 38
        Width = 73
        Height = 21
      end
      object LblGlyph: TLabel
        Left = 23
        Top = 67
        Caption = 'Icon'
      end
      object CmBxGlyph: TComboBox
        Left = 50
        Top = 62
        Width = 74
        Height = 19
        Style = csOwnerDrawFixed
        ItemHeight = 13
      end
      object ChkBtnShowCap: TCheckBox
        Left = 129
        Top = 17
        Width = 100
        Height = 17
        Caption = 'Show Caption'
      end
      object ChkBtnVis: TCheckBox
        Left = 129
        Top = 38
        Width = 99
        Height = 17
        Caption = 'Visible'
      end
  end
end
)";

// The form must already exist: it is handed to the reader as the root, so the outermost object's
// properties are set on it and the nested objects become its components, where FindComponent can
// find them. The control classes are registered first because the reader creates objects from
// class names in the text, such as TListBox, and can only do so for classes it knows.
void ReadDialogLayout(TForm& form, const char16_t* text) {
  RegisterStdControls();
  // TReader takes the binary form of a component stream, so the text is converted in memory first.
  // The stream has to outlive the temporary reader on the next line.
  TMemoryStream stream(ObjectTextToBinary(String(text)));
  TReader(stream).ReadRootComponent(&form);
}

}  // namespace vad_toolbar

using vad_toolbar::TCustomizerForm;
// The body stays empty: the properties the layout sets on the outermost object, such as
// BorderStyle and ClientWidth, are not declared by TCustomizerForm itself.
KES_PUBLISHED_CPP(TCustomizerForm) {}
using vad_toolbar::TCusBtnForm;
KES_PUBLISHED_CPP(TCusBtnForm) {}
