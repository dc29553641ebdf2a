// Field lists declared once beside a type's fields, and a visitor over them (save records, table rows).
#pragma once
#include <tuple>
#include <type_traits>

#include "engine/core/Preprocessor.h"

namespace Reflection {

// No extra facts about a field.
struct NoMeta {};

// One declared field: its name as written in the source, its member pointer and a tag type
// the user of the list gives it meaning (the write style of a save record, nothing for a table row).
template <typename Owner, typename T, typename Meta = NoMeta>
struct Field {
  using owner_type = Owner;
  using value_type = T;
  using meta_type = Meta;
  const char* name;
  T Owner::*member;
};

template <typename Meta, typename Owner, typename T>
constexpr Field<Owner, T, Meta> MakeField(const char* name, T Owner::*member) {
  return {name, member};
}

template <typename T>
concept Reflected = requires { std::remove_cvref_t<T>::ReflectFields(); };

// Calls visitor(field, obj.*field.member) for every declared field, in declaration order.
template <typename T, typename Visitor>
void ForEachField(T& obj, Visitor&& visitor) {
  std::apply([&](const auto&... f) { (visitor(f, obj.*(f.member)), ...); }, std::remove_cvref_t<T>::ReflectFields());
}

}  // namespace Reflection

// Preprocessor helpers: m(ctx, x) for each argument, plain or comma-separated.
#define HV_EXPAND(...) __VA_ARGS__
#define HV_CALL(m, ...) m(__VA_ARGS__)
#define HV_FOR_EACH(m, c, ...) ENGINE_PP_FOR_EACH(m, c, __VA_ARGS__)
#define HV_FOR_EACH_LIST(m, c, ...) ENGINE_PP_FOR_EACH_LIST(m, c, __VA_ARGS__)

// Plain field list: REFLECT_FIELDS(Type, a, b, c) inside the type, after the fields.
#define HV_REFLECT_ONE(T, f) ::Reflection::MakeField<::Reflection::NoMeta>(#f, &T::f)
#define REFLECT_FIELDS(T, ...) \
 public:                      \
  static auto ReflectFields() { return std::make_tuple(HV_FOR_EACH_LIST(HV_REFLECT_ONE, T, __VA_ARGS__)); }
