/*
 * Looks up reflected fields, operations and types by name, returning null when nothing matches.
 * Inherited members are already copied into each type's own lists, so only isA follows the base
 * links.
 */
#include "platform/core/type_info.h"

namespace bv {

const FieldInfo* TypeInfo::findField(std::string_view fieldName) const {
  for (const FieldInfo& f : fields) {
    if (f.name == fieldName) return &f;
  }
  return nullptr;
}

const MethodInfo* TypeInfo::findMethod(std::string_view methodName) const {
  // Later entries belong to the derived type, so a redeclared operation wins.
  for (auto it = methods.rbegin(); it != methods.rend(); ++it) {
    if (it->name == methodName) return &*it;
  }
  return nullptr;
}

bool TypeInfo::isA(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->base) {
    if (t == &other) return true;
  }
  return false;
}

TypeRegistry& TypeRegistry::global() {
  static TypeRegistry registry;
  return registry;
}

// Stores only the address, so the info must outlive the registry's use of it; typeOf's static
// objects do. Adding a second type under the same name replaces the first.
void TypeRegistry::add(const TypeInfo& info) { types_[info.name] = &info; }

const TypeInfo* TypeRegistry::find(std::string_view name) const {
  auto it = types_.find(name);
  return it != types_.end() ? it->second : nullptr;
}

std::vector<const TypeInfo*> TypeRegistry::all() const {
  std::vector<const TypeInfo*> result;
  for (const auto& [name, info] : types_) result.push_back(info);
  return result;
}

}  // namespace bv
