#pragma once
// The toolbar as the pieces below it see it: its controls and buttons, the
// floating and compact windows it moves into and its option popups reach the
// toolbar through this class, which the toolbar derives from.
#include "platform/vcl/controls/Controls.h"
#include "toolbars/hosts/VadToolBarTypes.h"

class TCustomImageList;

namespace vad_toolbar {

class TCustomVadToolBarStyler;
class IToolBarButtonHost;

class TVadToolBarBase : public TCustomControl {
  KES_CLASS(TVadToolBarBase, TCustomControl)

 public:
  explicit TVadToolBarBase(TComponent* owner) : TCustomControl(owner) {}

  // The control list.
  virtual int ToolBarControlCount() const = 0;
  // `nullptr` outside 0..count-1.
  virtual TControl* GetToolBarControls(int index) const = 0;
  virtual int IndexOfToolBarControl(TControl* control) const = 0;
  virtual void ControlInserted(TControl* control) = 0;
  virtual void ControlRemoved(TControl* control) = 0;
  // What a button registered with the toolbar asks of it.
  virtual IToolBarButtonHost* ButtonHost() = 0;

  // Looks, place and caption.
  virtual TCustomVadToolBarStyler* CurrentToolBarStyler() const = 0;
  virtual TCustomImageList* Images() const = 0;
  virtual bool OnRibbonPage() const = 0;
  virtual int CaptionHeight() const = 0;

  // Floating: the rows the controls wrap into and the window's size for them.
  virtual int FloatingRows() const = 0;
  virtual void SetFloatingRows(int n) = 0;
  virtual bool GetFloatingSizeForRows(int n, int& width, int& height) const = 0;

  // Compact mode: the clone shown in the compact window, which tells the
  // toolbar when it hides and when it has closed.
  virtual TVadToolBarBase* SelfClone() const = 0;
  virtual void PostCompactWinHide() = 0;
  virtual void CompactWindowClosed() = 0;

  // The customizer attached to the toolbar, shown from its option window.
  virtual void ShowCustomizer() = 0;
  virtual String CustomizeWord() const = 0;
};

}  // namespace vad_toolbar
