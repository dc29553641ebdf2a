// HTML colour parsing and hex printing.
#include "engine/math/ColorUtility.h"

#include <cstdint>

namespace engine::ColorUtility {

namespace {

// Turns HTML colour text into a Color and prints a Color as hex digits. Parsing branches on the
// first character: a '#' sends the rest to the hex parser with no fallback to names, and other
// text is looked up in the name table. Both paths produce bytes, which become floats on assignment
// to the caller's Color. Printing converts to bytes first, then writes two digits per channel.
struct NamedColor {
  std::string_view name;
  Color32 value;
};

// Independent of the Color constants: "green" is (0, 128, 0) here, and it is "lime" that equals
// Color::green().
constexpr NamedColor kNamedColors[] = {
    {"red", {255, 0, 0, 255}},       {"cyan", {0, 255, 255, 255}},      {"blue", {0, 0, 255, 255}},
    {"darkblue", {0, 0, 160, 255}},  {"lightblue", {173, 216, 230, 255}}, {"purple", {128, 0, 128, 255}},
    {"yellow", {255, 255, 0, 255}},  {"lime", {0, 255, 0, 255}},        {"fuchsia", {255, 0, 255, 255}},
    {"white", {255, 255, 255, 255}}, {"silver", {192, 192, 192, 255}},  {"grey", {128, 128, 128, 255}},
    {"black", {0, 0, 0, 255}},       {"orange", {255, 165, 0, 255}},    {"brown", {165, 42, 42, 255}},
    {"maroon", {128, 0, 0, 255}},    {"green", {0, 128, 0, 255}},       {"olive", {128, 128, 0, 255}},
    {"navy", {0, 0, 128, 255}},      {"teal", {0, 128, 128, 255}},      {"aqua", {0, 255, 255, 255}},
    {"magenta", {255, 0, 255, 255}},
};

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Folds ASCII letters only, so the result does not depend on the locale.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char ca = a[i], cb = b[i];
    if (ca >= 'A' && ca <= 'Z') ca = static_cast<char>(ca - 'A' + 'a');
    if (cb >= 'A' && cb <= 'Z') cb = static_cast<char>(cb - 'A' + 'a');
    if (ca != cb) return false;
  }
  return true;
}

bool ParseHex(std::string_view hex, Color32& out) {
  size_t n = hex.size();
  // Also keeps the digits within the eight-element array below.
  if (n != 3 && n != 4 && n != 6 && n != 8) return false;
  int digits[8];
  for (size_t i = 0; i < n; ++i)
    if ((digits[i] = HexValue(hex[i])) < 0) return false;
  // Alpha starts opaque and is overwritten only by the 4 and 8 digit forms.
  uint8_t ch[4] = {0, 0, 0, 255};
  if (n <= 4) {
    // One digit per channel: "F" means 0xFF.
    for (size_t i = 0; i < n; ++i) ch[i] = static_cast<uint8_t>(digits[i] * 17);
  } else {
    for (size_t i = 0; i < n / 2; ++i) ch[i] = static_cast<uint8_t>(digits[2 * i] * 16 + digits[2 * i + 1]);
  }
  out = {ch[0], ch[1], ch[2], ch[3]};
  return true;
}

void AppendHexByte(std::string& s, uint8_t v) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  s.push_back(kDigits[v >> 4]);
  s.push_back(kDigits[v & 0xF]);
}

}  // namespace

bool TryParseHtmlString(std::string_view htmlString, Color& color) {
  Color32 parsed;
  // The empty test must come before reading the first character; empty text then goes to the
  // table, where no name matches.
  if (!htmlString.empty() && htmlString[0] == '#') {
    if (!ParseHex(htmlString.substr(1), parsed)) return false;
    color = parsed;
    return true;
  }
  for (const NamedColor& named : kNamedColors) {
    if (EqualsIgnoreCase(named.name, htmlString)) {
      color = named.value;
      return true;
    }
  }
  return false;
}

std::string ToHtmlStringRGB(Color color) {
  // A channel of 0.5 becomes 127.5, rounds to the even 128 and prints as "80".
  Color32 c = color;
  std::string s;
  s.reserve(6);
  AppendHexByte(s, c.r);
  AppendHexByte(s, c.g);
  AppendHexByte(s, c.b);
  return s;
}

std::string ToHtmlStringRGBA(Color color) {
  Color32 c = color;
  std::string s = ToHtmlStringRGB(color);
  AppendHexByte(s, c.a);
  return s;
}

}  // namespace engine::ColorUtility
