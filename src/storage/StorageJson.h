// JSON writing, the in-place fill and Clear of save records, derived from their SAVE_FIELDS lists.
#pragma once
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/math/WholeNumber.h"
#include "storage/SaveJsonWriter.h"
#include "storage/StorageBase.h"
#include "storage/StorageDictionary.h"
#include "storage/StorageList.h"

namespace QuenlowSDK::Storage::detail {

// Together with IsRecord, these traits choose a branch in WriteValue and ReadValue at compile
// time. They match the exact template, so a class derived from StorageList is not a list here and
// would stop at the static_assert.
template <typename T>
struct IsList : std::false_type {};
template <typename T>
struct IsList<StorageList<T>> : std::true_type {};
template <typename T>
struct IsDict : std::false_type {};
template <typename K, typename V>
struct IsDict<StorageDictionary<K, V>> : std::true_type {};
template <typename T>
struct IsShared : std::false_type {};
template <typename T>
struct IsShared<std::shared_ptr<T>> : std::true_type {};
// True for a record held by value; a shared_ptr to a record goes through IsShared instead.
template <typename T>
constexpr bool IsRecord = std::is_base_of_v<StorageBase, T>;

template <typename T>
void WriteValue(const T& v, SaveJsonWriter& out);

// JSON member names are strings, so an integer key is written as its decimal digits: 42 becomes
// "42", which ReadKey parses back.
template <typename K>
void WriteKey(const K& key, SaveJsonWriter& out) {
  if constexpr (std::is_same_v<K, std::string>) {
    out.Name(std::string_view(key));
  } else {
    // The longest 64-bit value, -9223372036854775808, takes 20 characters, so to_chars cannot run
    // out of room and its error code needs no check.
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, key);
    out.Name(std::string_view(buf, static_cast<size_t>(res.ptr - buf)));
  }
}

template <typename T>
void WriteValue(const T& v, SaveJsonWriter& out) {
  // bool must be tested before the integral branch, because is_integral is true for it as well.
  if constexpr (std::is_same_v<T, bool>) {
    out.Bool(v);
  } else if constexpr (std::is_integral_v<T>) {
    out.Integer(v);
  } else if constexpr (std::is_floating_point_v<T>) {
    out.Floating(v);
  } else if constexpr (std::is_same_v<T, NullableString>) {
    if (v)
      out.String(*v);
    else
      out.Null();
  } else if constexpr (std::is_same_v<T, std::string>) {
    out.String(v);
  } else if constexpr (IsRecord<T>) {
    v.WriteJson(out);
  } else if constexpr (IsShared<T>::value) {
    // An empty pointer is written as null, and ReadValue skips null items, so a list holding one
    // reads back shorter.
    if (v)
      v->WriteJson(out);
    else
      out.Null();
  } else if constexpr (IsList<T>::value) {
    out.Open('[');
    for (auto& item : v.Raw()) WriteValue(item, out);
    out.Close(']');
  } else if constexpr (IsDict<T>::value) {
    out.Open('{');
    for (auto& [key, value] : v.Raw()) {
      WriteKey(key, out);
      WriteValue(value, out);
    }
    out.Close('}');
  } else {
    static_assert(sizeof(T) == 0, "field type not supported by save records");
  }
}

template <typename R>
void WriteFields(const R& record, SaveJsonWriter& out) {
  out.Open('{');
  Reflection::ForEachField(record, [&](const auto& field, const auto& value) {
    using V = std::remove_cvref_t<decltype(value)>;
    // Decided before Name, because a name once written needs a value after it. The return leaves
    // only the lambda, so the walk goes on with the next field.
    if constexpr (std::is_same_v<V, NullableString>) {
      if (!value) return out.UnsetMember(field.name);
    }
    out.Name(field.name);
    WriteValue(value, out);
  });
  out.Close('}');
}

// Being noreturn, it lets ReadInteger end on a mismatch without a return value.
[[noreturn]] inline void Mismatch(const std::string& where, const char* expected) {
  throw StorageFormatError("save member '" + where + "' is not " + expected);
}

template <typename I>
I ReadInteger(const SaveDom& j, const std::string& where) {
  // Has to come first: is_number_integer is true for unsigned values too, and reading one above
  // the int64_t maximum as signed would change it.
  if (j.is_number_unsigned()) {
    auto u = j.get<uint64_t>();
    // Compared in 64 bits before the cast, so 2147483648 for an int32_t field is refused and does
    // not wrap to a negative number.
    if (u > static_cast<uint64_t>(std::numeric_limits<I>::max())) Mismatch(where, "in range");
    return static_cast<I>(u);
  }
  if (j.is_number_integer()) {
    auto s = j.get<int64_t>();
    if constexpr (std::is_unsigned_v<I>) {
      if (s < 0) Mismatch(where, "in range");
      return static_cast<I>(s);
    } else {
      if (s < std::numeric_limits<I>::min() || s > std::numeric_limits<I>::max()) Mismatch(where, "in range");
      return static_cast<I>(s);
    }
  }
  if (j.is_number_float()) {
    // A whole number written with a fraction part (5.0) still reads; the range is checked before the cast.
    auto v = engine::WholeNumber<I>(j.get<double>());
    if (!v) Mismatch(where, "an integer");
    return *v;
  }
  Mismatch(where, "a number");
}

// Turns a member name back into a dictionary key; string keys pass through unchanged.
template <typename K>
K ReadKey(const std::string& text, const std::string& where) {
  if constexpr (std::is_same_v<K, std::string>) {
    return text;
  } else {
    K key{};
    auto res = std::from_chars(text.data(), text.data() + text.size(), key);
    // The whole text must be used up: for "12a" from_chars stops at the "a" and the key is
    // refused. Empty text and numbers too large for K fail through the error code.
    if (res.ec != std::errc() || res.ptr != text.data() + text.size()) Mismatch(where + "." + text, "an integer key");
    return key;
  }
}

// Reads a non-null JSON value into v (records and collections in place).
template <typename T>
void ReadValue(const SaveDom& j, T& v, const std::string& where) {
  if constexpr (std::is_same_v<T, bool>) {
    if (!j.is_boolean()) Mismatch(where, "a boolean");
    v = j.get<bool>();
  } else if constexpr (std::is_integral_v<T>) {
    v = ReadInteger<T>(j, where);
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!j.is_number()) Mismatch(where, "a number");
    v = static_cast<T>(j.get<double>());
  } else if constexpr (std::is_same_v<T, NullableString> || std::is_same_v<T, std::string>) {
    if (!j.is_string()) Mismatch(where, "a string");
    v = j.get_ref<const std::string&>();
  } else if constexpr (IsRecord<T>) {
    if (!j.is_object()) Mismatch(where, "an object");
    v.FillJson(j);
  } else if constexpr (IsShared<T>::value) {
    // A new object is filled and then swapped in, so other holders of the old one see no change,
    // and v keeps its old pointer if the read throws.
    auto fresh = std::make_shared<typename T::element_type>();
    ReadValue(j, *fresh, where);
    v = std::move(fresh);
  } else if constexpr (IsList<T>::value) {
    if (!j.is_array()) Mismatch(where, "an array");
    // Items go after those already present: a list holding 1 that reads [2, 3] ends as 1, 2, 3. A
    // caller that wants only the stored items must clear first.
    auto& raw = v.Raw();
    for (auto& item : j) {
      if (item.is_null()) continue;
      // Each item is built aside and appended once it has been read, so a bad one is never added
      // half filled; the items before it stay.
      typename T::value_type value{};
      ReadValue(item, value, where + "[]");
      raw.push_back(std::move(value));
    }
  } else if constexpr (IsDict<T>::value) {
    if (!j.is_object()) Mismatch(where, "an object");
    auto& raw = v.Raw();
    for (auto& [keyText, item] : j.items()) {
      if (item.is_null()) continue;
      auto key = ReadKey<typename T::key_type>(keyText, where);
      typename T::mapped_type value{};
      ReadValue(item, value, where + "." + keyText);
      // An entry with a known key is replaced whole, not merged with the old value, and keeps its
      // place in the order.
      raw.insert_or_assign(std::move(key), std::move(value));
    }
  } else {
    static_assert(sizeof(T) == 0, "field type not supported by save records");
  }
}

template <typename R>
void FillFields(R& record, const SaveDom& in) {
  if (!in.is_object()) Mismatch(R::kClassName, "an object");
  // The ordered object stores its members as a vector of pairs, which makes stepping to a position
  // cheap.
  const auto& members = in.get_ref<const SaveDom::object_t&>();
  // Members usually come in field order (the writer's): look at the next one before searching.
  size_t next = 0;
  Reflection::ForEachField(record, [&](const auto& field, auto& value) {
    const SaveDom* member = nullptr;
    auto at = members.begin() + static_cast<std::ptrdiff_t>(next);
    // With fields a, b, c and members a, c: a matches at 0, b meets c and its search finds
    // nothing, then c matches at 1. An unknown member stops the cursor, after which the remaining
    // fields are found by searching; the result is the same, only slower.
    if (next < members.size() && at->first == field.name) {
      member = &at->second;
      ++next;
    } else {
      auto it = in.find(field.name);
      if (it == in.end()) return;
      member = &*it;
    }
    // Tested after the cursor has moved, so a null member does not hold up the fields behind it.
    if (member->is_null()) return;
    ReadValue(*member, value, field.name);
  });
}

template <typename R>
void ClearFields(R& record) {
  Reflection::ForEachField(record, [&](const auto& field, auto& value) {
    using Meta = typename std::remove_cvref_t<decltype(field)>::meta_type;
    using V = std::remove_cvref_t<decltype(value)>;
    if constexpr (std::is_same_v<Meta, WriteStyle::Nested>) {
      // A collection's own Clear logs a warning and counts a change even when it is already empty.
      value.Clear();
    } else if constexpr (std::is_same_v<Meta, WriteStyle::Hidden>) {
      value = V{};
    } else if constexpr (std::is_same_v<V, NullableString>) {
      // V{} would leave the string unset. An empty string is a set value, so it is written to the
      // JSON after a Clear, and clearing an unset field counts as a change under the on-change
      // styles.
      WriteStyle::Write<Meta>(value, NullableString(std::string()));
    } else {
      // The style still decides what counts: a Change field already at 0 counts nothing, an Always
      // field counts again.
      WriteStyle::Write<Meta>(value, V{});
    }
  });
}

}  // namespace QuenlowSDK::Storage::detail
