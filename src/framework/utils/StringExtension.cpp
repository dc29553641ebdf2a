// Lenient text conversions.
#include "framework/utils/StringExtension.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

template <typename T>
T InRange(std::optional<long double> v) {
  // The check comes before the cast because converting a floating value outside the range of T is
  // undefined. "300" for ToByte therefore gives 0, the same as unreadable text.
  if (!v || *v < static_cast<long double>(std::numeric_limits<T>::min()) ||
      *v > static_cast<long double>(std::numeric_limits<T>::max()))
    return 0;
  return static_cast<T>(*v);
}

// Plain integer with an optional sign and no separators.
std::optional<long double> ParsePlainInteger(std::string_view s) {
  // Only outer blanks are removed, so "1,000", "5.0" and "+ 5" return none here although
  // ParseIntegerForm reads all three.
  s = Trim(s);
  bool negative = false;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  if (s.empty()) return std::nullopt;
  long double v = 0;
  for (char c : s) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    v = v * 10 + (c - '0');
  }
  return negative ? -v : v;
}

}  // namespace

std::optional<long double> StringExtension::ParseIntegerForm(std::string_view s) {
  s = Trim(s);
  bool negative = false;
  // Takes one sign, in front or behind: "1,234.00-" gives -1234, while "-5-" fails because the
  // second sign reaches the digit loop.
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  } else if (!s.empty() && (s.back() == '+' || s.back() == '-')) {
    negative = s.back() == '-';
    s.remove_suffix(1);
  }
  // The second trim allows blanks between sign and digits, as in "- 5".
  s = Trim(s);
  if (s.empty()) return std::nullopt;
  long double v = 0;
  bool digits = false, point = false;
  for (char c : s) {
    if (std::isdigit(static_cast<unsigned char>(c))) {
      if (point) {
        if (c != '0') return std::nullopt;  // fractional digits must be zero
      } else {
        v = v * 10 + (c - '0');
      }
      // Set by fractional zeros too, so ".0" reads as 0 while a lone "." gives none.
      digits = true;
    } else if (c == ',' && !point) {
      // The position of separators is not checked: "1,2" reads as 12.
      continue;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return std::nullopt;
    }
  }
  if (!digits) return std::nullopt;
  return negative ? -v : v;
}

bool StringExtension::IsEmptyString(const std::string* s) { return !s || s->empty() || *s == "none"; }

bool StringExtension::ToBool(std::string_view s) {
  s = Trim(s);
  // Only "true", in any letter case, is four characters that can pass; "1" and "yes" are false.
  if (s.size() != 4) return false;
  std::string lower;
  for (char c : s) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  return lower == "true";
}

uint8_t StringExtension::ToByte(std::string_view s) { return InRange<uint8_t>(ParsePlainInteger(s)); }
int8_t StringExtension::ToSbyte(std::string_view s) { return InRange<int8_t>(ParseIntegerForm(s)); }
int16_t StringExtension::ToShort(std::string_view s) { return InRange<int16_t>(ParseIntegerForm(s)); }
uint16_t StringExtension::ToUShort(std::string_view s) { return InRange<uint16_t>(ParseIntegerForm(s)); }
int32_t StringExtension::ToInt(std::string_view s) { return InRange<int32_t>(ParseIntegerForm(s)); }
uint32_t StringExtension::ToUInt(std::string_view s) { return InRange<uint32_t>(ParseIntegerForm(s)); }
int64_t StringExtension::ToLong(std::string_view s) { return InRange<int64_t>(ParseIntegerForm(s)); }
uint64_t StringExtension::ToULong(std::string_view s) { return InRange<uint64_t>(ParseIntegerForm(s)); }

float StringExtension::ToFloat(std::string_view s) {
  std::string text(Trim(s));
  if (text.empty() || text.find(',') != std::string::npos) return 0;
  char* end = nullptr;
  float v = std::strtof(text.c_str(), &end);
  // The whole text must be used up, so "1.5x" gives 0, as do "inf", "nan" and overflowing values.
  return (end && *end == '\0' && std::isfinite(v)) ? v : 0;
}

double StringExtension::ToDouble(std::string_view raw) {
  std::string_view s = Trim(raw);
  bool negative = false;
  // Parentheses mark a negative amount: "($1,250.50)" gives -1250.5.
  if (s.size() >= 2 && s.front() == '(' && s.back() == ')') {
    negative = true;
    s = Trim(s.substr(1, s.size() - 2));
  }
  std::string text;
  for (char c : s)
    if (c != ',' && c != '$') text.push_back(c);
  if (text.empty()) return 0;
  char* end = nullptr;
  double v = std::strtod(text.c_str(), &end);
  if (!end || *end != '\0' || !std::isfinite(v)) return 0;
  return negative ? -v : v;
}

engine::Color StringExtension::HexToColor(std::string_view hex) {
  auto byte = [&](size_t pos) -> float {
    if (pos + 2 > hex.size()) throw std::invalid_argument("HexToColor: text too short");
    int v = 0;
    for (size_t i = pos; i < pos + 2; ++i) {
      char c = hex[i];
      int d = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
              : (c >= 'a' && c <= 'f')                    ? c - 'a' + 10
              : (c >= 'A' && c <= 'F')                    ? c - 'A' + 10
                                                          : -1;
      if (d < 0) throw std::invalid_argument("HexToColor: not a hexadecimal digit");
      v = v * 16 + d;
    }
    return v / 255.0f;
  };
  engine::Color c(byte(0), byte(2), byte(4), 1.0f);
  // The first digit pair starts at position 0, so a leading "#" throws. Alpha is read from eight
  // characters on; a seventh character alone is ignored and alpha stays 1.
  if (hex.size() > 7) c.a = byte(6);
  return c;
}
