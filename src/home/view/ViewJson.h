// Reading the room view files and variant records: field lists bound by exact member name, absent members
// left at their defaults, unknown members ignored, a value of the wrong kind refused with its place named.
#pragma once
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "framework/utils/Reflection.h"

namespace Home::Core::ViewJson {

// Where a value sits ("nodes[2].items[0].id"), spelled out only when a value is refused.
struct Where {
  // Links point at the caller's Where, a temporary that lives on the stack while the nested Read
  // runs, so a Where must not be kept after that call returns.
  const Where* parent = nullptr;
  const char* member = nullptr;  // null: an index into the parent list
  size_t index = 0;
  // Builds the place from the root outward by recursion. For nodes[2].id the chain gives "nodes",
  // then "nodes[2]", then "nodes[2].id". A root with neither parent nor member gives empty text,
  // so the first member gets no leading dot.
  std::string Text() const {
    if (!parent && !member) return {};
    std::string head = parent ? parent->Text() : std::string();
    if (!member) return head + "[" + std::to_string(index) + "]";
    return head.empty() ? std::string(member) : head + "." + member;
  }
};

[[noreturn]] inline void Refuse(const Where& where, const char* expected, const nlohmann::json& v) {
  std::string at = where.Text();
  throw std::invalid_argument((at.empty() ? std::string("the file") : at) + ": must be " + expected + ", not " +
                              v.type_name());
}

inline void Read(const nlohmann::json& v, bool& out, const Where& where) {
  if (!v.is_boolean()) Refuse(where, "true or false", v);
  out = v.get<bool>();
}

template <typename I>
  requires(std::is_integral_v<I> && !std::is_same_v<I, bool>)
void Read(const nlohmann::json& v, I& out, const Where& where) {
  // Unsigned values must be tested first, because is_number_integer() is also true for them and a
  // value above the int64_t range would not survive the signed branch. For a uint8_t, 300 is
  // refused here.
  if (v.is_number_unsigned()) {
    auto u = v.get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<I>::max())) Refuse(where, "a smaller whole number", v);
    out = static_cast<I>(u);
    return;
  }
  if (v.is_number_integer()) {
    auto i = v.get<int64_t>();
    // The upper bound is compared as unsigned so that it also holds for uint64_t; the i > 0 test
    // keeps a negative number from turning into a huge unsigned one.
    if (i < static_cast<int64_t>(std::numeric_limits<I>::min()) ||
        (i > 0 && static_cast<uint64_t>(i) > static_cast<uint64_t>(std::numeric_limits<I>::max())))
      Refuse(where, "a whole number in range", v);
    out = static_cast<I>(i);
    return;
  }
  // Floating-point numbers end here too, so 2.0 is refused for a whole-number field.
  Refuse(where, "a whole number", v);
}

inline void Read(const nlohmann::json& v, float& out, const Where& where) {
  if (!v.is_number()) Refuse(where, "a number", v);
  out = v.get<float>();
}

inline void Read(const nlohmann::json& v, std::string& out, const Where& where) {
  if (!v.is_string()) Refuse(where, "text", v);
  out = v.get_ref<const std::string&>();
}

inline void Read(const nlohmann::json& v, engine::Vector2& out, const Where& where) {
  if (!v.is_object()) Refuse(where, "an object with \"x\" and \"y\"", v);
  // An absent axis keeps the value already in out.
  if (auto it = v.find("x"); it != v.end()) Read(*it, out.x, Where{&where, "x"});
  if (auto it = v.find("y"); it != v.end()) Read(*it, out.y, Where{&where, "y"});
}

inline void Read(const nlohmann::json& v, engine::Vector3& out, const Where& where) {
  if (!v.is_object()) Refuse(where, "an object with \"x\", \"y\" and \"z\"", v);
  if (auto it = v.find("x"); it != v.end()) Read(*it, out.x, Where{&where, "x"});
  if (auto it = v.find("y"); it != v.end()) Read(*it, out.y, Where{&where, "y"});
  if (auto it = v.find("z"); it != v.end()) Read(*it, out.z, Where{&where, "z"});
}

// Declared ahead because lists and records nest in each other.
template <Reflection::Reflected T>
void Read(const nlohmann::json& v, T& out, const Where& where);

template <typename T>
void Read(const nlohmann::json& v, std::vector<T>& out, const Where& where) {
  if (!v.is_array()) Refuse(where, "a list", v);
  // A list replaces the old contents instead of merging with them. If an element is refused, those
  // read before it stay in out.
  out.clear();
  out.reserve(v.size());
  size_t i = 0;
  for (const auto& element : v) {
    // A new item for each element keeps members absent from one element from inheriting the
    // previous element's values.
    T item{};
    Read(element, item, Where{&where, nullptr, i++});
    out.push_back(std::move(item));
  }
}

template <Reflection::Reflected T>
void Read(const nlohmann::json& v, T& out, const Where& where) {
  if (!v.is_object()) Refuse(where, "an object", v);
  Reflection::ForEachField(out, [&](const auto& field, auto& value) {
    auto it = v.find(field.name);
    // Only an absent member keeps its default: one present as null is passed on, and a float
    // field, for example, refuses it.
    if (it != v.end()) Read(*it, value, Where{&where, field.name});
  });
}

}  // namespace Home::Core::ViewJson
