#pragma once
// The class registry: classes a stream may name, found and created by name.
#include "platform/classes/TypInfo.h"
#include "platform/rtl/RtlTypes.h"
#include "platform/rtl/SysUtils.h"

KES_DECLARE_EXCEPTION(EFilerError, EStreamError)
KES_DECLARE_EXCEPTION(EClassNotFound, EFilerError)

// Registering the same class twice is harmless; another class under a registered name
// raises EFilerError "A class named %s already exists".
void RegisterClass(const TClassInfo& info);
template <class C>
void RegisterClass() {
  RegisterClass(C::StaticClassInfo());
}
template <class... C>
void RegisterClasses() {
  (RegisterClass<C>(), ...);
}
void UnRegisterClass(const TClassInfo& info);

// Names are compared ignoring ASCII case.
const TClassInfo* GetClass(const String& name);   // nullptr when unknown
const TClassInfo& FindClass(const String& name);  // EClassNotFound "Class %s not found"

// A new instance through the class's virtual constructor; EClassNotFound when unknown or
// abstract. The caller owns the result unless owner took it.
TPersistent* CreateByClassName(const String& name, TComponent* owner);
