#pragma once
// The toolbar as the pieces below it see it: its controls and buttons, the
// floating and compact windows it moves into and its option popups reach the
// toolbar through this class, which the toolbar derives from. What a button
// asks (styler, image lists, sizes, hot tracking, menus, clicks) it inherits.
#include "platform/vcl/controls/Controls.h"
#include "toolbars/hosts/VadToolBarButtonHost.h"
#include "toolbars/hosts/VadToolBarTypes.h"

namespace vad_toolbar {

class TVadAbstractToolBar : public TCustomControl, public IToolBarButtonHost {
  KES_CLASS(TVadAbstractToolBar, TCustomControl)

 public:
  explicit TVadAbstractToolBar(TComponent* owner) : TCustomControl(owner) {}

  // The control list.
  virtual int ToolBarControlCount() const = 0;
  // `nullptr` outside 0..count-1.
  virtual TControl* GetToolBarControls(int index) const = 0;
  virtual int IndexOfToolBarControl(TControl* control) const = 0;
  virtual void ControlInserted(TControl* control) = 0;
  virtual void ControlRemoved(TControl* control) = 0;

  // Place and caption.
  virtual bool OnRibbonPage() const = 0;
  virtual int CaptionHeight() const = 0;

  // Floating: the rows the controls wrap into and the window's size for them.
  virtual int FloatingRows() const = 0;
  virtual void SetFloatingRows(int n) = 0;
  virtual bool GetFloatingSizeForRows(int n, int& width, int& height) const = 0;

  // Compact mode: the clone shown in the compact window, which tells the
  // toolbar when it hides and when it has closed.
  virtual TVadAbstractToolBar* SelfClone() const = 0;
  virtual void PostCompactWinHide() = 0;
  virtual void CompactWindowClosed() = 0;

  // The customizer attached to the toolbar, shown from its option window.
  virtual void ShowCustomizer() = 0;
  virtual String CustomizeWord() const = 0;
};

}  // namespace vad_toolbar
