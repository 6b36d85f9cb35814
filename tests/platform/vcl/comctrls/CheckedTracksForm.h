#pragma once
// The text of a window holding one list view of tracks in report style with check boxes, whose
// OnChange is the form's TrackChange.
#include <string>

namespace checked_tracks_form {

// formClass names the form's class, which publishes TrackChange.
inline std::u16string CheckedTracksFormText(const std::u16string& formClass) {
  return u"object TracksForm: " + formClass +
         uR"(
  Left = 40
  Top = 40
  ClientWidth = 320
  ClientHeight = 220
  Caption = 'Tracks'
  object lvTracks: TListView
    Left = 8
    Top = 8
    Width = 300
    Height = 200
    Checkboxes = True
    ViewStyle = vsReport
    Columns = <
      item
        Caption = 'Track'
        Width = 200
      end>
    OnChange = TrackChange
  end
end
)";
}

}  // namespace checked_tracks_form
