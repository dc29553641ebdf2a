// Random draws, sampling, parsing and small list helpers.
#include "framework/utils/CommonUtilsRandom.h"

#include <locale.h>
#include <wctype.h>

#include <cctype>
#include <charconv>
#include <memory>
#include <set>
#include <stdexcept>
#include <string_view>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "framework/utils/EWUtils.h"
#include "framework/utils/Utf8.h"
#include "sdk/util/DebugUtil.h"

namespace CommonUtils {

namespace {
// Draws random values and parses small texts for the rest of the game. Three sources of chance are
// in use: the shared generator held here, which GetRandomer creates on demand; the engine's own
// random, used for weights; and a generator local to GenerateRandom, seeded from the clock. The
// parsers take a pointer so that null has a defined answer, and they report bad text through a log
// line or a false result rather than by throwing. The text checks decode UTF-8 first and then
// classify whole characters.
std::unique_ptr<Randomer>& shared() {
  static std::unique_ptr<Randomer> s;
  // The static initialiser registers the hook once, on the first call. After a reset the pointer
  // is empty and the next GetRandomer seeds a new generator.
  static bool hooked = (engine::Application::AddResetHook([] { s.reset(); }), true);
  (void)hooked;
  return s;
}
}  // namespace

// Keeps the low 32 bits of the local time in milliseconds. Two generators seeded within the same
// millisecond produce the same sequence.
uint32_t ClockSeed() { return static_cast<uint32_t>(engine::WallClock::UtcToLocalMs(engine::WallClock::NowUtcMs())); }

// The seed is a value from 0 to 999, so there are at most 1000 different sequences. Don't keep the
// reference across an application reset, because the hook destroys the generator behind it.
Randomer& GetRandomer() {
  auto& s = shared();
  if (!s) s = std::make_unique<Randomer>(static_cast<uint32_t>(engine::WallClock::LocalNow().millisecond));
  return *s;
}

// Gives 1 for about a quarter of the draws and 0 for the rest.
int32_t Random0And1() { return GetRandomer().NextDouble() > 0.75 ? 1 : 0; }

// Scales a draw from [0, 1) onto the range: 0.25 between 2 and 6 gives 3. The final rounding to
// float can land on max itself.
float RandomFloatBetween(float min, float max) {
  return static_cast<float>(GetRandomer().NextDouble() * (max - min) + min);
}

// Neither component is ever negative, so the direction lies between straight right and straight
// up.
engine::Vector2 RandomMoveDir() {
  auto& rng = GetRandomer();
  float x = static_cast<float>(rng.NextDouble());
  float y = static_cast<float>(rng.NextDouble());
  return engine::Vector2(x, y).normalized();
}

// Walks the weights, taking each one off the draw until the rest fits. With weights 30, 50, 20 a
// draw of 65 fails 30, becomes 35, is below 50 and gives index 1.
int32_t GetRandomWeightResult(const std::vector<int32_t>& weight) {
  int32_t r = engine::Random::Range(0, 100);
  for (size_t i = 0; i < weight.size(); ++i) {
    if (r < weight[i]) return static_cast<int32_t>(i);
    r -= weight[i];
  }
  return static_cast<int32_t>(weight.size()) - 1;
}

std::vector<int32_t> GenerateRandom(int32_t count, int32_t min, int32_t max) {
  // Widened to 64 bits, since max - min can exceed an int32 when min is negative.
  int64_t span = static_cast<int64_t>(max) - min;
  if (min >= max || count < 0 || (span > 0 && count > span))
    throw std::out_of_range("Range " + std::to_string(min) + " to " + std::to_string(max) + " (" +
                            std::to_string(span) + " values), or count " + std::to_string(count) + " is illegal");
  Randomer rng(ClockSeed());
  std::set<int32_t> chosen;
  std::vector<int32_t> order;
  // Floyd's sampling: one draw per result and no retries. For 3 values in [0, 10) top runs 7, 8,
  // 9, and the draws 5, 5, 2 give 5, 8, 2. The results come in the order picked, not sorted.
  for (int64_t top = static_cast<int64_t>(max) - count; top < max; ++top) {
    int32_t r = rng.Next(min, static_cast<int32_t>(top + 1));
    // A repeated draw is replaced by top, which cannot be taken yet because all earlier picks were
    // below it. This is what keeps the values distinct.
    int32_t pick = chosen.count(r) ? static_cast<int32_t>(top) : r;
    chosen.insert(pick);
    order.push_back(pick);
  }
  return order;
}

// Goes to the nearest multiple for values from 0 up: 8 has remainder 2 and becomes 9, while 7 has
// remainder 1 and becomes 6.
int32_t UpToMultipleOf3(int32_t value) {
  int32_t q = value / 3;
  int32_t r = value - 3 * q;
  if (r == 2) q += 1;
  return 3 * q;
}

// Null gives 0 silently; text that doesn't parse gives 0 with an error line, so a caller cannot
// tell either from a real "0".
int32_t StringToInt(const std::string* text) {
  if (!text) return 0;
  std::string s = *text;
  auto b = s.find_first_not_of(" \t\r\n"), e = s.find_last_not_of(" \t\r\n");
  s = b == std::string::npos ? "" : s.substr(b, e - b + 1);
  const char* first = s.data();
  // from_chars accepts a minus sign but no plus sign, so a leading plus is stepped over.
  if (!s.empty() && s[0] == '+') ++first;
  int32_t value = 0;
  auto [ptr, ec] = std::from_chars(first, s.data() + s.size(), value);
  // The number must use up the whole trimmed text: "12a" stops at the "a" and is refused.
  if (s.empty() || ec != std::errc() || ptr != s.data() + s.size()) {
    const char* why = ec == std::errc::result_out_of_range ? "Value was either too large or too small for an Int32."
                                                            : "Input string was not in a correct format.";
    EWUtils::LogError(std::invalid_argument(why), why);
    return 0;
  }
  return value;
}

// An empty piece still takes its place in the list, as 0 with an error line: "1,,3" gives 1, 0, 3,
// and "" gives a single 0. Only null gives an empty list.
std::vector<int32_t> StringToIntList(const std::string* text) {
  std::vector<int32_t> out;
  if (!text) {
    QuenlowSDK::DebugUtil::LogError(std::string("Value cannot be null."));
    return out;
  }
  size_t start = 0;
  while (true) {
    size_t comma = text->find(',', start);
    std::string piece = text->substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    out.push_back(StringToInt(&piece));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return out;
}

namespace {

using Framework::AppendUtf8;
using Framework::DecodeUtf8;

// The C library's C.UTF-8 character classes and case rules cover every script; it ships with the
// C library itself. Without it only ASCII is classified.
locale_t UnicodeCType() {
  static locale_t loc = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  return loc;
}

// Unicode White_Space, which is what trimming removes.
bool IsWhiteSpace(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

bool IsAsciiLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiAlnum(char32_t c) { return IsAsciiLetter(c) || (c >= '0' && c <= '9'); }

// A word character: a letter of any script, a digit or the underscore.
bool IsWordChar(char32_t c) {
  if (c < 0x80) return IsAsciiAlnum(c) || c == '_';
  locale_t loc = UnicodeCType();
  return loc && iswalnum_l(static_cast<wint_t>(c), loc);
}

// [0-9a-zA-Z] first and last, every character allowed; `withDot` lets "." inside too.
bool IsLabel(std::u32string_view s, bool withDot, size_t minLength) {
  // The length test comes first and protects front() and back() on an empty view, so minLength
  // must be at least 1.
  if (s.size() < minLength || !IsAsciiAlnum(s.front()) || !IsAsciiAlnum(s.back())) return false;
  for (char32_t c : s)
    if (!(IsWordChar(c) || c == '-' || (withDot && c == '.'))) return false;
  return true;
}

}  // namespace

// The pattern ^([0-9a-zA-Z]([-.\w]*[0-9a-zA-Z])*@([0-9a-zA-Z][-\w]*[0-9a-zA-Z]\.)+[a-zA-Z]{2,9})$ taken
// apart: a local part, then domain labels of two or more characters, then a final label of 2 to 9 ASCII
// letters. Matched in one pass, so no text can make it backtrack for long.
bool IsEmail(const std::string* text) {
  if (!text || text->empty()) return false;
  std::u32string all;
  if (!DecodeUtf8(*text, all)) return false;
  std::u32string_view s(all);
  while (!s.empty() && IsWhiteSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsWhiteSpace(s.back())) s.remove_suffix(1);
  // Splits at the first "@". A second one ends up in the domain, where no label accepts it.
  size_t at = s.find(U'@');
  if (at == std::u32string_view::npos || !IsLabel(s.substr(0, at), true, 1)) return false;
  std::u32string_view domain = s.substr(at + 1);
  size_t lastDot = domain.rfind(U'.');
  if (lastDot == std::u32string_view::npos) return false;
  std::u32string_view top = domain.substr(lastDot + 1);
  if (top.size() < 2 || top.size() > 9) return false;
  for (char32_t c : top)
    if (!IsAsciiLetter(c)) return false;
  for (std::u32string_view rest = domain.substr(0, lastDot);;) {
    size_t dot = rest.find(U'.');
    if (!IsLabel(rest.substr(0, dot), false, 2)) return false;
    if (dot == std::u32string_view::npos) return true;
    rest.remove_prefix(dot + 1);
  }
}

std::string FirstCharToUpper(const std::string& text) {
  if (text.empty()) return text;
  auto lead = static_cast<unsigned char>(text[0]);
  // Reads the character's byte length from the high bits of its first byte: 0xC3 starts a two-byte
  // character. A continuation byte gives 0 and the text comes back unchanged.
  size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
  std::u32string first;
  if (length == 0 || length > text.size() || !DecodeUtf8(std::string_view(text).substr(0, length), first))
    return text;  // not a character to change
  locale_t loc = UnicodeCType();
  char32_t upper = first[0];
  if (upper < 0x80) upper = static_cast<char32_t>(std::toupper(static_cast<int>(upper)));
  else if (loc) upper = static_cast<char32_t>(towupper_l(static_cast<wint_t>(upper), loc));
  std::string out;
  AppendUtf8(upper, out);
  // Copies from the end of the old character, so the new one may take a different number of bytes.
  out.append(text, length);
  return out;
}

}  // namespace CommonUtils
