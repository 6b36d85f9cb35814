/*
 * Gives persistent objects their copying fallback, their events bound by name and their class
 * name. Assign on the target hands the work to AssignTo on the source, so either side can
 * implement a copy, and the base AssignTo raises when neither does. The binding list only records
 * which method an event property holds.
 */
#include "platform/classes/Persistent.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "platform/classes/TypInfo.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Unicode.h"

void TPersistent::Assign(const TPersistent& source) { source.AssignTo(*this); }

void TPersistent::AssignTo(TPersistent& dest) const {
  // The class library's message, with the source's class name or "nil".
  throw EConvertError(u"Cannot assign a " + ClassName() + u" to a " + dest.ClassName());
}

void TPersistent::DefineProperties(TFiler&) {}

TMethod TPersistent::BoundMethod(const String& propName) const {
  for (const auto& binding : FBoundMethods)
    if (binding.first == propName) return binding.second;
  return {};
}

// Entries are emptied, not erased, so BoundMethod then answers as it does for a property never
// bound.
void TPersistent::ForgetBindingsTo(const TPersistent* data) {
  for (auto& binding : FBoundMethods)
    if (binding.second.Data == data) binding.second = TMethod{};
}

void TPersistent::SetBoundMethod(const String& propName, const TMethod& method) {
  for (auto& binding : FBoundMethods)
    if (binding.first == propName) {
      binding.second = method;
      return;
    }
  FBoundMethods.emplace_back(propName, method);
}

String TPersistent::GetNamePath() const { return ClassName(); }

const TClassInfo& TPersistent::StaticClassInfo() {
  static const TClassInfo info = [] {
    TClassInfo root;
    root.ClassName = u"TPersistent";
    root.Type = &typeid(TPersistent);
    return root;
  }();
  return info;
}

String TPersistent::ClassName() const {
  const TClassInfo* info = ClassInfo();
  // The published name counts only when it belongs to the object's exact dynamic type, since
  // ClassInfo may come from an ancestor.
  if (info && info->Type && *info->Type == typeid(*this)) return info->ClassName;
  int status = 0;
  // __cxa_demangle allocates with malloc, hence std::free.
  std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status),
                                                   &std::free);
  return Utf8ToString(status == 0 ? name.get() : typeid(*this).name());
}
