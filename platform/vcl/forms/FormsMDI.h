#pragma once
// Private: the client window of an fsMDIForm and the children it holds.
#include <functional>
#include <memory>
#include <vector>

#include "platform/vcl/forms/Forms.h"
#include "platform/win/MessageLoop.h"

class TMDIClient;

struct TMDIFrame {
  explicit TMDIFrame(TCustomForm& frame);
  ~TMDIFrame();

  // The client window's messages (WM_MDIACTIVATE, WM_MDIGETACTIVE, WM_MDINEXT ...); false for others.
  bool Handle(TMessage& message);
  void Add(TCustomForm& child);
  // A child leaving: the next one is activated and the window menu forgets it.
  void Remove(TCustomForm& child);
  void Activate(TCustomForm* child);
  void SetState(TCustomForm& child, TWindowState state);
  void Next(TCustomForm* from, bool previous);
  void Cascade();
  void Tile(WPARAM how);
  void ArrangeIcons();
  // Through the client window (WM_MDIREFRESHMENU), so a procedure that subclasses it can build the list itself.
  void RefreshMenu();
  void ListChildren();
  // Takes the children's items out of the window menu.
  void ClearMenu();
  // The active child's place in the client window when it is maximised.
  void FitMaximised();
  TCustomForm* FormOf(HWND window) const;
  std::vector<TCustomForm*> Shown(bool withMinimised) const;

  TCustomForm* Active() const { return FActive; }
  // The active child went away before another was chosen.
  void ClearActive() { FActive = nullptr; }
  TMDIClient& Client() const { return *FClient; }
  // The window menu went away with the items listed in it.
  void ForgetListItems() { FListItems.clear(); }

 private:
  void Place(TCustomForm& child);
  bool PlaceEach(const std::vector<TCustomForm*>& children, const std::function<TRect(size_t index)>& place,
                 bool toTop);
  bool RestoreActive();
  TRect ClientArea() const;

  TCustomForm& FFrame;
  std::vector<TCustomForm*> FChildren;  // in the order they came
  std::vector<TCustomForm*> FOrder;     // front first
  std::vector<TMenuItem*> FListItems;   // what the window menu got
  TCustomForm* FActive = nullptr;
  // Last: the client window answers its messages through this frame while it is
  // made and destroyed, so the lists must be there before it and after it.
  std::unique_ptr<TMDIClient> FClient;
};

// The client window: the frame's remaining area in the application workspace colour.
class TMDIClient : public TWinControl {
 public:
  explicit TMDIClient(TMDIFrame& frame) : TWinControl(nullptr), FFrame(frame) {
    SetParentColor(false);
    SetColor(clAppWorkSpace);
    SetTabStop(false);
  }
  void Dispatch(TMessage& message) override {
    if (!FFrame.Handle(message)) TWinControl::Dispatch(message);
  }

 protected:
  void WMSize(TMessage& message) override;

 private:
  TMDIFrame& FFrame;
};

// The frame an MDI child paints around its client area and answers hit tests for.
TRect MDIChildClientRect(const TCustomForm& child);
