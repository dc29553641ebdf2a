// Logged text conversions.
#include "framework/utils/StringUtils.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <limits>
#include <stdexcept>

#include "sdk/util/DebugUtil.h"

namespace Framework {

namespace {
// Parses numbers, lists, vectors and colours from text, and changes the case style of names.
// Split, ParseInteger and ParseFloat do the reading; the two parsers throw on bad text, and the
// public methods that call them catch, log and return a fallback. Lists go piece by piece through
// StringToInt, so one bad piece becomes 0 and the rest survive.
std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    size_t p = s.find(sep, start);
    // Empty pieces are kept: "1,,2" gives three pieces and an empty text gives one, which
    // StringToIntList turns into a single 0 with a logged error.
    out.push_back(s.substr(start, p == std::string::npos ? std::string::npos : p - start));
    if (p == std::string::npos) break;
    start = p + 1;
  }
  return out;
}

long long ParseInteger(const std::string& s, long long min, long long max) {
  size_t b = s.find_first_not_of(" \t");
  size_t e = s.find_last_not_of(" \t");
  if (b == std::string::npos) throw std::invalid_argument("Input string was not in a correct format.");
  std::string t = s.substr(b, e - b + 1);
  // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would reject
  // a good number.
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(t.c_str(), &end, 10);
  if (!end || *end != '\0' || t.empty() || t == "+" || t == "-")
    throw std::invalid_argument("Input string was not in a correct format.");
  // "3000000000" fits a long long and passes for StringToUInt, but throws for StringToInt; "-1"
  // throws for StringToUInt.
  if (errno == ERANGE || v < min || v > max) throw std::out_of_range("Value was either too large or too small.");
  return v;
}

float ParseFloat(const std::string& s) {
  char* end = nullptr;
  std::string t = s;
  float v = std::strtof(t.c_str(), &end);
  while (end && *end == ' ') ++end;
  // The blank test is needed because for an empty or all-space text strtof converts nothing, the
  // loop above runs to the end, and the text would pass as 0.
  if (!end || *end != '\0' || t.find_first_not_of(" ") == std::string::npos)
    throw std::invalid_argument("Input string was not in a correct format.");
  return v;
}
}  // namespace

int32_t StringUtils::StringToInt(const std::string* text) {
  if (!text) return 0;
  try {
    return static_cast<int32_t>(ParseInteger(*text, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
  } catch (const std::exception& e) {
    QuenlowSDK::DebugUtil::LogError(e);
    return 0;
  }
}

uint32_t StringUtils::StringToUInt(const std::string* text) {
  if (!text) return 0;
  try {
    return static_cast<uint32_t>(ParseInteger(*text, 0, std::numeric_limits<uint32_t>::max()));
  } catch (const std::exception& e) {
    QuenlowSDK::DebugUtil::LogError(e);
    return 0;
  }
}

std::vector<int32_t> StringUtils::StringToIntList(const std::string* text) {
  std::vector<int32_t> out;
  if (!text) return out;
  for (const auto& piece : Split(*text, ',')) out.push_back(StringToInt(piece));
  return out;
}

engine::Vector3 StringUtils::StringToVector3(const std::string& text) {
  try {
    auto p = Split(text, ',');
    // Pieces after the third are ignored.
    if (p.size() < 3) throw std::out_of_range("Index was outside the bounds of the array.");
    return engine::Vector3(ParseFloat(p[0]), ParseFloat(p[1]), ParseFloat(p[2]));
  } catch (const std::exception& e) {
    QuenlowSDK::DebugUtil::LogError(e);
    return engine::Vector3(0, 0, 0);
  }
}

engine::Color StringUtils::StringToColor(const std::string& xBase16) {
  try {
    std::string t = xBase16;
    if (t.rfind("0x", 0) == 0 || t.rfind("0X", 0) == 0) t = t.substr(2);
    // Checked before the conversion because strtoull would accept a sign or leading blanks and
    // stop silently at a wrong character.
    if (t.empty() || t.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
      throw std::invalid_argument("Could not find any recognizable digits.");
    unsigned long long v = std::strtoull(t.c_str(), nullptr, 16);
    // "FF8000" gives 255, 128 and 0 before the division; a short text such as "FF" sets only blue.
    return engine::Color(static_cast<float>(v >> 16) / 255.0f, static_cast<float>((v >> 8) % 256) / 255.0f,
                         static_cast<float>(v % 256) / 255.0f, 1.0f);
  } catch (const std::exception& e) {
    QuenlowSDK::DebugUtil::LogError(e);
    return engine::Color(1, 1, 1, 1);
  }
}

bool StringUtils::ParsePosAndRot(const std::string& str, engine::Vector3& position, engine::Quaternion& rotation,
                                 float& fov) {
  // Overwrites all three outputs, also a position and rotation already set when the last piece
  // fails, so false comes with the same values each time.
  auto fallback = [&] {
    position = engine::Vector3(1, 1, 1);
    rotation = engine::Quaternion::identity();
    fov = 55;
    return false;
  };
  if (str.empty()) return fallback();
  auto pieces = Split(str, ';');
  if (pieces.size() != 3) return fallback();
  try {
    // StringToVector3 handles its own errors: a bad vector piece becomes zeros and the result can
    // still be true. ParseFloat throws into the catch below.
    position = StringToVector3(pieces[0]);
    rotation = engine::Quaternion::Euler(StringToVector3(pieces[1]));
    fov = ParseFloat(pieces[2]);
    return true;
  } catch (const std::exception& e) {
    QuenlowSDK::DebugUtil::LogError(e);
    return fallback();
  }
}

std::string StringUtils::UPPER_UNDERLINE_2_UpperCamelCase(const std::string& text) {
  if (text.empty()) return text;
  std::string out;
  for (const auto& piece : Split(text, '_')) {
    // Skipping empty pieces drops leading and doubled underscores: "MAX__HP_2" becomes "MaxHp2".
    if (piece.empty()) continue;
    for (size_t i = 0; i < piece.size(); ++i) {
      char c = static_cast<char>(std::tolower(static_cast<unsigned char>(piece[i])));
      out.push_back(i == 0 ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c);
    }
  }
  return out;
}

// A negative length gives an empty text; cast to size_t it would ask for a huge one.
std::string StringUtils::GetDummyString(int32_t length) { return std::string(length > 0 ? static_cast<size_t>(length) : 0, ' '); }

}  // namespace Framework
