#pragma once
// Include in the file that defines a type's reflect(): brings in the field codecs.

#include "platform/core/field_codec.h"
#include "platform/core/type_info.h"

namespace bv {

template <class T>
template <class F>
TypeBuilder<T>& TypeBuilder<T>::field(std::string name, F T::*member) {
  FieldInfo f;
  f.name = std::move(name);
  f.read = [member](void* self, const Json& v, LoadContext& c) {
    FieldCodec<F>::read(static_cast<T*>(self)->*member, v, c);
  };
  f.write = [member](const void* self, WriteContext& w) {
    return FieldCodec<F>::write(static_cast<const T*>(self)->*member, w);
  };
  f.copy = [member](void* target, const void* source, CopyContext& c) {
    FieldCodec<F>::copy(static_cast<T*>(target)->*member, static_cast<const T*>(source)->*member,
                        c);
  };
  info_.fields.push_back(std::move(f));
  return *this;
}

// A field reached through a getter and a setter (platform components whose state has side
// effects). F is the stored value type.
template <class T>
template <class F, class G, class S>
TypeBuilder<T>& TypeBuilder<T>::property(std::string name, G getter, S setter) {
  FieldInfo f;
  f.name = std::move(name);
  f.read = [setter](void* self, const Json& v, LoadContext& c) {
    F value{};
    size_t errors = c.errors.size();
    FieldCodec<F>::read(value, v, c);
    if (c.errors.size() == errors) (static_cast<T*>(self)->*setter)(value);
  };
  f.write = [getter](const void* self, WriteContext& w) {
    return FieldCodec<F>::write((static_cast<const T*>(self)->*getter)(), w);
  };
  f.copy = [getter, setter](void* target, const void* source, CopyContext& c) {
    F value{};
    FieldCodec<F>::copy(value, (static_cast<const T*>(source)->*getter)(), c);
    (static_cast<T*>(target)->*setter)(value);
  };
  info_.fields.push_back(std::move(f));
  return *this;
}

}  // namespace bv
