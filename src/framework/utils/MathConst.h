// Limits of the number types and the constants of the rounding helpers, under the names the game uses.
#pragma once
#include <cstdint>
#include <limits>

struct MathConst {
  static constexpr int32_t MaxInt = std::numeric_limits<int32_t>::max();
  static constexpr int32_t MinInt = std::numeric_limits<int32_t>::min();
  static constexpr uint32_t MaxUInt = std::numeric_limits<uint32_t>::max();
  static constexpr uint32_t MinUInt = 0;
  static constexpr int64_t MaxLong = std::numeric_limits<int64_t>::max();
  static constexpr int64_t MinLong = std::numeric_limits<int64_t>::min();
  static constexpr uint64_t MaxULong = std::numeric_limits<uint64_t>::max();
  static constexpr uint64_t MinULong = 0;
  static constexpr int16_t MaxShort = std::numeric_limits<int16_t>::max();
  static constexpr int16_t MinShort = std::numeric_limits<int16_t>::min();
  static constexpr uint16_t MaxUShort = std::numeric_limits<uint16_t>::max();
  static constexpr uint16_t MinUShort = 0;
  // A UTF-16 code unit.
  static constexpr char16_t MaxChar = std::numeric_limits<char16_t>::max();
  static constexpr char16_t MinChar = 0;
  static constexpr uint8_t MaxByte = std::numeric_limits<uint8_t>::max();
  static constexpr uint8_t MinByte = 0;
  static constexpr int8_t MaxSByte = std::numeric_limits<int8_t>::max();
  static constexpr int8_t MinSByte = std::numeric_limits<int8_t>::min();
  // The extremes, not the smallest positive values.
  static constexpr float MaxFloat = std::numeric_limits<float>::max();
  static constexpr float MinFloat = -std::numeric_limits<float>::max();
  static constexpr double MaxDouble = std::numeric_limits<double>::max();
  static constexpr double MinDouble = -std::numeric_limits<double>::max();
  // The largest 96-bit decimal mantissa (79228162514264337593543950335) at scale 0, as the nearest double:
  // no native type holds it exactly.
  static constexpr double MaxDecimal = 79228162514264337593543950335.0;
  static constexpr double MinDecimal = -MaxDecimal;

  static constexpr double E = 2.718281828459045;
  static constexpr double PI = 3.141592653589793;
  static constexpr double PI2 = 3.141592653589793;
  // Pi as a single-precision value, widened.
  static constexpr double PI1 = 3.1415927410125732;

  static constexpr int32_t maxRoundingDigits = 15;
  static constexpr double doubleRoundLimit = 1e16;
};

static_assert(MathConst::PI1 == static_cast<double>(static_cast<float>(MathConst::PI)));
static_assert(MathConst::MaxShort == 32767 && MathConst::MinShort == -32768 && MathConst::MaxChar == 65535);
