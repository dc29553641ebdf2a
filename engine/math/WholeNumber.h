// Doubles from outside data as integers, range-checked before the cast (which is undefined outside it).
#pragma once
#include <cmath>
#include <limits>
#include <optional>
#include <type_traits>

namespace engine {

// `d` as an I when it is a whole number that I holds; empty for a fraction, NaN, an infinity or a value out
// of range. The bound above is 2^digits, which a double holds exactly: the type's largest value rounds up to
// it for 64-bit types, so comparing against that would let 2^63 or 2^64 through.
template <typename I>
std::optional<I> WholeNumber(double d) {
  static_assert(std::is_integral_v<I> && !std::is_same_v<I, bool>);
  constexpr double above = static_cast<double>(std::numeric_limits<I>::max() / 2 + 1) * 2.0;
  constexpr double lowest = static_cast<double>(std::numeric_limits<I>::min());
  if (!(std::trunc(d) == d) || d < lowest || d >= above) return std::nullopt;
  return static_cast<I>(d);
}

}  // namespace engine
