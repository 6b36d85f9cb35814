#pragma once
// Actions: commands with a caption, an enabled state and a handler, shared by
// the controls linked to them.
#include <functional>
#include <memory>
#include <vector>

#include "platform/classes/Component.h"
#include "platform/classes/StringLists.h"
#include "platform/rtl/Fire.h"
#include "platform/vcl/controls/ControlTypes.h"
#include "platform/vcl/controls/ShortCuts.h"

class TBasicActionLink;
class TCustomActionList;
class TCustomImageList;

// Further short cuts of an action, as text ("Ctrl+Ins"); ShortCuts reads them.
class TShortCutList : public TStringList {
  KES_CLASS(TShortCutList, TStringList)

 public:
  TShortCut ShortCuts(int index) const { return TextToShortCut(Get(index)); }
  // The index of a short cut in the list; -1 when it is not there.
  int IndexOfShortCut(TShortCut shortCut) const;
};

class TBasicAction : public TComponent {
  KES_CLASS(TBasicAction, TComponent)

 public:
  explicit TBasicAction(TComponent* owner) : TComponent(owner) {}
  ~TBasicAction() override;
  // Runs OnExecute; false when there is none.
  virtual bool Execute();
  // Runs OnUpdate; false when there is none.
  virtual bool Update();
  // The action list it belongs to (streamed as the list's child).
  TCustomActionList* ActionList() const { return FActionList; }
  void SetActionList(TCustomActionList* value);
  int Index() const;
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* parent) override;
  void RegisterChanges(TBasicActionLink* link);
  void UnRegisterChanges(TBasicActionLink* link);
  // Whether the action acts on target, and doing so; a control's
  // ExecuteAction asks the first and runs the second.
  virtual bool HandlesTarget(TPersistent* target);
  virtual void ExecuteTarget(TPersistent* target);

  std::function<void(TPersistent* sender)> OnExecute;
  std::function<void(TPersistent* sender)> OnUpdate;

 protected:
  // Tells every linked client that a property changed.
  void Change();

 private:
  std::vector<TBasicActionLink*> FClients;
  TCustomActionList* FActionList = nullptr;
  friend class TCustomActionList;
};

class TCustomAction : public TBasicAction {
  KES_CLASS(TCustomAction, TBasicAction)

 public:
  explicit TCustomAction(TComponent* owner);
  // Updates first; a disabled action does not run. AutoCheck toggles Checked
  // (an action of a group is only checked), then the list's OnExecute, then OnExecute.
  bool Execute() override;
  // The list's OnUpdate, then OnUpdate.
  bool Update() override;
  const String& Caption() const { return FCaption; }
  void SetCaption(const String& value);
  bool Checked() const { return FChecked; }
  void SetChecked(bool value);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool value);
  const String& Hint() const { return FHint; }
  void SetHint(const String& value);
  bool Visible() const { return FVisible; }
  void SetVisible(bool value);
  int GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int value);
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int value);
  TShortCut ShortCut() const { return FShortCut; }
  void SetShortCut(TShortCut value);
  TShortCutList* SecondaryShortCuts() const { return FSecondaryShortCuts.get(); }
  void SetSecondaryShortCuts(TShortCutList* value) { FSecondaryShortCuts->Assign(*value); }
  // Whether the short cut or one of the secondary ones is this one.
  bool HasShortCut(TShortCut shortCut) const;
  bool AutoCheck() const { return FAutoCheck; }
  void SetAutoCheck(bool value);
  int HelpContext() const { return FHelpContext; }
  void SetHelpContext(int value);

 private:
  void UncheckGroup();

  std::unique_ptr<TShortCutList> FSecondaryShortCuts;
  TShortCut FShortCut = scNone;
  bool FAutoCheck = false;
  int FHelpContext = 0;
  String FCaption;
  String FHint;
  bool FChecked = false;
  bool FEnabled = true;
  bool FVisible = true;
  int FGroupIndex = 0;
  int FImageIndex = -1;
};

class TAction : public TCustomAction {
  KES_CLASS(TAction, TCustomAction)

 public:
  explicit TAction(TComponent* owner) : TCustomAction(owner) {}
};

enum TActionListState : uint8_t { asNormal, asSuspended, asSuspendedEnabled };
KES_ENUM(TActionListState, u"asNormal", u"asSuspended", u"asSuspendedEnabled")

using TActionEvent = std::function<void(TBasicAction* action, bool& handled)>;

// The actions of a form or frame; its OnExecute and OnUpdate see every action first.
class TCustomActionList : public TComponent {
  KES_CLASS(TCustomActionList, TComponent)

 public:
  explicit TCustomActionList(TComponent* owner);
  ~TCustomActionList() override;
  int ActionCount() const { return static_cast<int>(FActions.size()); }
  TBasicAction* Actions(int index) const { return FActions.at(static_cast<size_t>(index)); }
  void AddAction(TBasicAction* action);
  void RemoveAction(TBasicAction* action);
  int IndexOfAction(const TBasicAction* action) const { return IndexOf(action); }
  // Runs the enabled action with this short cut (updated first); false when none took it.
  bool IsShortCut(WORD key, TShiftState shift);
  // Runs OnUpdate of every action, as the program does when its queue runs dry.
  void UpdateActions();
  virtual bool ExecuteAction(TBasicAction* action);
  virtual bool UpdateAction(TBasicAction* action);
  TActionListState State() const { return FState; }
  void SetState(TActionListState value) { FState = value; }
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* value);

  void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) override;

  TActionEvent OnExecute;
  TActionEvent OnUpdate;
  std::function<void(TPersistent* sender)> OnChange;

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  int IndexOf(const TBasicAction* action) const;

  std::vector<TBasicAction*> FActions;
  TActionListState FState = asNormal;
  TCustomImageList* FImages = nullptr;
};

class TActionList : public TCustomActionList {
  KES_CLASS(TActionList, TCustomActionList)

 public:
  explicit TActionList(TComponent* owner) : TCustomActionList(owner) {}
};

void RegisterActionClasses();

// Whether a client's value is its own, not the one its linked action gives it: a client
// stores only its own values.
template <class V>
bool IsOwnValue(TBasicAction* action, V (TCustomAction::*actionValue)() const, const V& value) {
  auto* custom = dynamic_cast<TCustomAction*>(action);
  return !custom || (custom->*actionValue)() != value;
}

// Every action list that lives, for the idle update and short-cut dispatch.
const std::vector<TCustomActionList*>& LiveActionLists();

// The tie between a client and its action; the action tells it of changes.
class TBasicActionLink {
 public:
  TBasicActionLink() = default;
  virtual ~TBasicActionLink();
  TBasicActionLink(const TBasicActionLink&) = delete;
  TBasicActionLink& operator=(const TBasicActionLink&) = delete;

  TBasicAction* Action() const { return FAction; }
  void SetAction(TBasicAction* value);
  virtual bool Execute(TComponent* target);
  // Runs the action's update (OnUpdate); false when it has none.
  bool Update() { return FAction && FAction->Update(); }
  // Whether the client shows the action's value; here: whether the action has
  // them at all. Client links narrow this to "and the client's value equals the
  // action's". A value the client shows of its action is not stored with it.
  virtual bool IsCaptionLinked() const;
  virtual bool IsCheckedLinked() const;
  virtual bool IsEnabledLinked() const;
  virtual bool IsGroupIndexLinked() const;
  virtual bool IsHintLinked() const;
  virtual bool IsImageIndexLinked() const;
  virtual bool IsShortCutLinked() const;
  virtual bool IsVisibleLinked() const;
  void Changed() { Fire(OnChange, FAction); }

  std::function<void(TBasicAction*)> OnChange;

 protected:
  TCustomAction* CustomAction() const { return dynamic_cast<TCustomAction*>(FAction); }

 private:
  TBasicAction* FAction = nullptr;
};

class TControl;
class TControlActionLink : public TBasicActionLink {
 public:
  explicit TControlActionLink(TControl* client) : FClient(client) {}
  TControl* Client() const { return FClient; }
  // Linked while the control's value equals the action's.
  bool IsCaptionLinked() const override;
  bool IsEnabledLinked() const override;
  bool IsHintLinked() const override;
  bool IsVisibleLinked() const override;

 private:
  TControl* FClient;
};
