/*
 * Keeps one process-wide list of class descriptions and finds them by name in a linear search that
 * ignores ASCII case. The list holds bare addresses, so a TClassInfo must outlive its
 * registration. Each access takes the mutex, which is not recursive: Lookup runs with it already
 * held, while FindClass and CreateByClassName take it only through GetClass.
 */
#include "platform/classes/ClassRegistry.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/classes/RegisteredClasses.h"
#include "platform/rtl/StrUtils.h"
namespace {

struct Registry {
  std::mutex guard;
  std::vector<const TClassInfo*> classes;
};

Registry& TheRegistry() {
  // Built on the first call, so classes can be registered while other static objects are still
  // being initialised.
  static Registry registry;
  return registry;
}

const TClassInfo* Lookup(std::vector<const TClassInfo*>& classes, const String& name) {
  for (const TClassInfo* info : classes)
    if (SameText(info->ClassName, name)) return info;
  return nullptr;
}

}  // namespace

// Search and append share one lock, so two threads cannot both add the same name. With TFoo
// listed, a different class named tfoo raises.
void RegisterClass(const TClassInfo& info) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.guard);
  const TClassInfo* existing = Lookup(registry.classes, info.ClassName);
  if (existing == &info) return;
  if (existing) throw EFilerError(u"A class named " + info.ClassName + u" already exists");
  registry.classes.push_back(&info);
}

void UnRegisterClass(const TClassInfo& info) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.guard);
  auto& classes = registry.classes;
  classes.erase(std::remove(classes.begin(), classes.end(), &info), classes.end());
}

const TClassInfo* GetClass(const String& name) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.guard);
  return Lookup(registry.classes, name);
}

const TClassInfo& FindClass(const String& name) {
  const TClassInfo* info = GetClass(name);
  if (!info) throw EClassNotFound(u"Class " + name + u" not found");
  return *info;
}

std::vector<const TClassInfo*> RegisteredClasses() {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.guard);
  return registry.classes;
}

TPersistent* CreateByClassName(const String& name, TComponent* owner) {
  const TClassInfo& info = FindClass(name);
  if (!info.Create) throw EClassNotFound(u"Class " + name + u" cannot be created by name");
  return info.Create(owner);
}
