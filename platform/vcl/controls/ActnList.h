#pragma once
// Actions: commands with a caption, an enabled state and a handler, shared by
// the controls linked to them.
#include <functional>
#include <memory>
#include <vector>

#include "platform/classes/Component.h"

class TBasicActionLink;

class TBasicAction : public TComponent {
  KES_CLASS(TBasicAction, TComponent)

 public:
  explicit TBasicAction(TComponent* owner) : TComponent(owner) {}
  ~TBasicAction() override;
  // Runs OnExecute; false when there is none.
  virtual bool Execute();
  // Runs OnUpdate; false when there is none.
  virtual bool Update();
  void RegisterChanges(TBasicActionLink* link);
  void UnRegisterChanges(TBasicActionLink* link);
  // Whether the action acts on target, and doing so; a control's
  // ExecuteAction asks the first and runs the second.
  virtual bool HandlesTarget(TPersistent* target);
  virtual void ExecuteTarget(TPersistent* target);

  std::function<void(TPersistent* Sender)> OnExecute;
  std::function<void(TPersistent* Sender)> OnUpdate;

 protected:
  // Tells every linked client that a property changed.
  void Change();

 private:
  std::vector<TBasicActionLink*> FClients;
};

class TCustomAction : public TBasicAction {
  KES_CLASS(TCustomAction, TBasicAction)

 public:
  explicit TCustomAction(TComponent* owner) : TBasicAction(owner) {}
  // A disabled action does not run.
  bool Execute() override;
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

 private:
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
  // Whether the client shows the action's caption, checked state and group;
  // here: whether the action has them at all. Client links narrow this to
  // "and the client's value equals the action's".
  virtual bool IsCaptionLinked() const;
  virtual bool IsCheckedLinked() const;
  virtual bool IsGroupIndexLinked() const;
  void Changed() {
    if (OnChange) OnChange(FAction);
  }

  std::function<void(TBasicAction*)> OnChange;

 private:
  TBasicAction* FAction = nullptr;
};

class TControl;
class TControlActionLink : public TBasicActionLink {
 public:
  explicit TControlActionLink(TControl* client) : FClient(client) {}
  TControl* Client() const { return FClient; }
  // Linked while the control's caption equals the action's.
  bool IsCaptionLinked() const override;

 private:
  TControl* FClient;
};
