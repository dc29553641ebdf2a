// Text conversions that never fail (zero or false for text that does not parse), and hex colours.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/math/Color.h"

class StringExtension {
 public:
  static bool IsEmptyString(const std::string* s);
  static bool IsEmptyString(const std::string& s) { return IsEmptyString(&s); }
  static bool ToBool(std::string_view s);
  static uint8_t ToByte(std::string_view s);
  static int8_t ToSbyte(std::string_view s);
  static int16_t ToShort(std::string_view s);
  static uint16_t ToUShort(std::string_view s);
  static int32_t ToInt(std::string_view s);
  static uint32_t ToUInt(std::string_view s);
  static int64_t ToLong(std::string_view s);
  static uint64_t ToULong(std::string_view s);
  static float ToFloat(std::string_view s);
  static double ToDouble(std::string_view s);
  static long double ToDecimal(std::string_view s) { return ToDouble(s); }
  // "RRGGBB" or "RRGGBBAA"; throws std::invalid_argument for a short or non-hexadecimal text.
  static engine::Color HexToColor(std::string_view hex);

  // An integer in the number form (sign in front or behind, thousands separators, zero decimals).
  static std::optional<long double> ParseIntegerForm(std::string_view s);
};
