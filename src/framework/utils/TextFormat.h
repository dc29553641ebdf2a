// Composite text formatting ("{0}", "{0:D2}", "{0:N0}", "{1:0.##}") and date-time patterns for the game's texts.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "engine/core/Clock.h"

namespace TextFormat {

// One argument of a composite format: integers, floats, booleans and texts.
struct Arg {
  std::variant<int64_t, uint64_t, double, float, bool, std::string> value;
  Arg(bool v) : value(v) {}
  Arg(float v) : value(v) {}
  Arg(double v) : value(v) {}
  Arg(const char* v) : value(std::string(v ? v : "")) {}
  Arg(std::string v) : value(std::move(v)) {}
  Arg(std::string_view v) : value(std::string(v)) {}
  template <typename T, typename = std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>>
  Arg(T v) {
    if constexpr (std::is_signed_v<T>)
      value = static_cast<int64_t>(v);
    else
      value = static_cast<uint64_t>(v);
  }
  template <typename E, typename = std::enable_if_t<std::is_enum_v<E>>, typename = void>
  Arg(E v) : Arg(static_cast<std::underlying_type_t<E>>(v)) {}
};

// Replaces "{index[,width][:spec]}" with the arguments; "{{" and "}}" are literal braces.
// An index without an argument is left as written.
std::string FormatList(std::string_view format, std::initializer_list<Arg> args);

template <typename... Args>
std::string Format(std::string_view format, Args&&... args) {
  return FormatList(format, {Arg(std::forward<Args>(args))...});
}

// One value with a standard ("D2", "N0", "F1", "X") or custom ("0.##", "#0.0", "00") number spec.
std::string FormatValue(const Arg& value, std::string_view spec);

// The plain text of a value: integers as digits, floats as the shortest text that reads back the same value.
std::string ToText(const Arg& value);

// Date-time pattern: yyyy, yy, MM, M, dd, d, HH, H, hh, h, mm, m, ss, s, fff, ff, f, tt; other characters as written,
// text in single quotes literal.
std::string FormatDateTime(const engine::WallClock::DateTime& dt, std::string_view pattern);

}  // namespace TextFormat
