#pragma once
// A designer field holding a Value (an event argument, a parameter default), read with the
// same rules as a binding's argument: a number, true or false, a string, or null.

#include "platform/core/field_codec.h"
#include "platform/core/type_info.h"
#include "platform/core/value.h"

namespace bv::animation {

template <class T>
void valueField(TypeBuilder<T>& t, const char* name, Value T::*member) {
  FieldInfo f;
  f.name = name;
  f.read = [member](void* self, const Json& v, LoadContext& c) {
    readValue(v, static_cast<T*>(self)->*member, c);
  };
  f.write = [member](const void* self, WriteContext& w) {
    return writeValue(static_cast<const T*>(self)->*member, w);
  };
  f.copy = [member](void* target, const void* source, CopyContext&) {
    static_cast<T*>(target)->*member = static_cast<const T*>(source)->*member;
  };
  t.info().fields.push_back(std::move(f));
}

}  // namespace bv::animation
