// Reading the local date-time texts of design and configuration rows.
#include "config/tables/LocalDateText.h"

#include <cctype>
#include <stdexcept>
#include <string_view>

namespace Quenlow::Config {

namespace {
// Reads one to `most` digits at `i`.
bool ReadDigits(std::string_view s, size_t& i, size_t most, int& out) {
  size_t start = i;
  out = 0;
  while (i < s.size() && i - start < most && s[i] >= '0' && s[i] <= '9') out = out * 10 + (s[i++] - '0');
  return i > start;
}

}  // namespace

// Read by hand, field by field: the date library's stream parser turns a malformed seconds field into an
// undefined conversion.
engine::WallClock::DateTime ParseLocalDate(const std::string& text, const char* field) {
  auto refuse = [&]() -> void {
    throw std::invalid_argument(std::string(field) + " \"" + text + "\" is not a date-time");
  };
  std::string_view s = text;
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  size_t i = 0;
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (!ReadDigits(s, i, 4, year) || i >= s.size() || (s[i] != '-' && s[i] != '/')) refuse();
  char separator = s[i++];
  if (!ReadDigits(s, i, 2, month) || i >= s.size() || s[i++] != separator || !ReadDigits(s, i, 2, day)) refuse();
  if (i < s.size()) {
    char joint = s[i++];
    if (joint != ' ' && !(joint == 'T' && separator == '-')) refuse();
    if (!ReadDigits(s, i, 2, hour) || i >= s.size() || s[i++] != ':' || !ReadDigits(s, i, 2, minute)) refuse();
    bool seconds = i < s.size();
    if (seconds && (s[i++] != ':' || !ReadDigits(s, i, 2, second))) refuse();
    if (joint == 'T' && !seconds) refuse();
  }
  if (i != s.size()) refuse();
  try {
    return engine::WallClock::ToDateTime(engine::WallClock::FromDateTime(year, month, day, hour, minute, second));
  } catch (const std::out_of_range& e) {
    throw std::invalid_argument(std::string(field) + " \"" + text + "\": " + e.what());
  }
}

}  // namespace Quenlow::Config
