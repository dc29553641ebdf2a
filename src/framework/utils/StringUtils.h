// Text conversions that log a failure and return a fallback, and the camel-case converter.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Framework {

// Offers stateless conversions from text. Where a method has two overloads, the reference one
// forwards the address of its argument to the pointer one, so both follow the same path; a null
// pointer gives 0 or an empty list without a log entry.
class StringUtils {
 public:
  static int32_t StringToInt(const std::string* text);
  static int32_t StringToInt(const std::string& text) { return StringToInt(&text); }
  static uint32_t StringToUInt(const std::string* text);
  static uint32_t StringToUInt(const std::string& text) { return StringToUInt(&text); }
  static std::vector<int32_t> StringToIntList(const std::string* text);
  static std::vector<int32_t> StringToIntList(const std::string& text) { return StringToIntList(&text); }
  static engine::Vector3 StringToVector3(const std::string& text);
  static engine::Color StringToColor(const std::string& xBase16);
  // True when the text has three pieces split by ";" and the last reads as a number. All outputs
  // are written either way.
  static bool ParsePosAndRot(const std::string& str, engine::Vector3& position, engine::Quaternion& rotation,
                             float& fov);
  static std::string UPPER_UNDERLINE_2_UpperCamelCase(const std::string& text);
  static std::string GetDummyString(int32_t length);
};

}  // namespace Framework
