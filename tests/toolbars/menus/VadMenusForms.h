#pragma once
// Text forms the owner-drawn menu tests share.

// A form with a styled main menu: File with New, Save, Recent (one sub-item), a line and Exit.
inline const char16_t* const kMainMenuForm =
    uR"(object MainMenuForm: TForm
  Left = 40
  Top = 40
  ClientWidth = 320
  ClientHeight = 200
  Menu = mmMain
  object mmMain: TVadMainMenu
    object miFile: TMenuItem
      Caption = '&File'
      object miNew: TMenuItem
        Caption = '&New project'
        ShortCut = 16462
      end
      object miSave: TMenuItem
        Caption = '&Save project'
        ShortCut = 16467
      end
      object miRecent: TMenuItem
        Caption = '&Recent projects'
        object miRecent1: TMenuItem
          Caption = 'audio.kes'
        end
      end
      object miLine: TMenuItem
        Caption = '-'
      end
      object miExit: TMenuItem
        Caption = 'E&xit'
      end
    end
  end
end
)";
