#pragma once
// TComponent: an owned, named, streamable object.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/classes/Persistent.h"
#include "platform/classes/TypInfo.h"
#include "platform/rtl/Guard.h"
#include "platform/rtl/RtlTypes.h"
#include "platform/rtl/SysUtils.h"

KES_DECLARE_EXCEPTION(EComponentError, Exception)

enum TComponentStateItem : uint8_t {
  csLoading,
  csReading,
  csWriting,
  csDestroying,
  csDesigning,
  csAncestor,
  csUpdating,
  csFixups,
  csFreeNotification,
  csInline,
  csDesignInstance,
};
using TComponentState = Set<TComponentStateItem, uint32_t>;

enum TComponentStyleItem : uint8_t { csInheritable, csCheckPropAvail, csSubComponent, csTransient };
using TComponentStyle = Set<TComponentStyleItem, uint32_t>;

enum TOperation : uint8_t { opInsert, opRemove };

class TComponent : public TPersistent {
  KES_CLASS(TComponent, TPersistent)

 public:
  explicit TComponent(TComponent* owner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  TComponent* Owner() const { return FOwner; }
  int ComponentCount() const { return static_cast<int>(FComponents.size()); }
  TComponent* Components(int index) const;  // EListError when out of range
  int ComponentIndex() const;
  // Among the owned components, ignoring ASCII case; nullptr when none or name is empty.
  TComponent* FindComponent(const String& name) const;
  void InsertComponent(TComponent* component);
  void RemoveComponent(TComponent* component);

  const String& Name() const { return FName; }
  virtual void SetName(const String& name);
  int64_t Tag() const { return FTag; }
  void SetTag(int64_t tag) { FTag = tag; }

  TComponentState ComponentState() const { return FComponentState; }
  TComponentStyle ComponentStyle() const { return FComponentStyle; }
  void SetDesigning(bool designing, bool setChildren = true);
  void SetSubComponent(bool isSubComponent);

  // Calls back for each component this one writes as its children when root is written.
  virtual void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root);
  virtual TComponent* GetParentComponent() const { return nullptr; }
  virtual void SetParentComponent(TComponent*) {}
  // Reads this component's properties and children from a stream; overrides may act
  // before or after (reader.Parent() is what it is read into).
  virtual void ReadState(TReader& reader);

  // Partners are told with Notification(this, opRemove) when this one goes away.
  void FreeNotification(TComponent* component);
  void RemoveFreeNotification(TComponent* component);

  String GetNamePath() const override;

  // Cleared when destruction starts (csDestroying), so TGuard<...>(component) reads nullptr.
  const TGuardToken& GuardToken() const { return FGuardToken; }

 protected:
  virtual void Loaded();
  virtual void Notification(TComponent* component, TOperation operation);
  virtual void ValidateRename(TComponent* component, const String& currentName, const String& newName);
  TPersistent* GetOwner() const override { return FOwner; }
  void SetState(TComponentStateItem item, bool on);

 private:
  void Insert(TComponent* component);
  void Remove(TComponent* component);
  void DestroyComponents();

  TComponent* FOwner = nullptr;
  std::vector<TComponent*> FComponents;  // owned, in insertion order
  std::vector<TComponent*> FFreeNotifies;
  String FName;
  int64_t FTag = 0;
  TComponentState FComponentState;
  TComponentStyle FComponentStyle = {csInheritable};
  TGuardToken FGuardToken;

  friend class TReader;
  friend class TWriter;
};

// The windows a stream may name in a reference across windows ("Window.Component").
// A component leaves the list by itself when it is destroyed.
void AddGlobalComponent(TComponent* component);
void RemoveGlobalComponent(TComponent* component);
TComponent* FindGlobalComponent(const String& name);  // ignores ASCII case

// True for a valid identifier: a letter or '_' first, then letters, digits and '_'.
bool IsValidIdent(const String& name);
