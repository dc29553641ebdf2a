// Composite formatting over fmt, with the standard and custom number specs the game's texts use.
#include "framework/utils/TextFormat.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace TextFormat {

namespace {

// Fills numbered placeholders in a text and formats numbers and dates. FormatList copies literals
// and replaces each item of the form {index,width:spec} with the result of FormatValue, which
// picks ToText, a standard spec or CustomPattern. The N, F and custom forms round through Fixed,
// and C builds on N. FormatDateTime stands apart and reads its pattern in runs of equal
// characters.
bool IsIntegral(const Arg& a) {
  return std::holds_alternative<int64_t>(a.value) || std::holds_alternative<uint64_t>(a.value);
}

// FormatValue sends text and bool to ToText before it gets here; the text branch lets the visitor
// cover each alternative.
double AsDouble(const Arg& a) {
  return std::visit(
      [](auto&& v) -> double {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::string>)
          return std::strtod(v.c_str(), nullptr);
        else
          return static_cast<double>(v);
      },
      a.value);
}

std::string GroupThousands(std::string digits) {
  std::string out;
  int n = static_cast<int>(digits.size());
  for (int i = 0; i < n; ++i) {
    out.push_back(digits[static_cast<size_t>(i)]);
    int left = n - i - 1;
    // In "1234567" six digits are left after the 1 and three after the 4, giving "1,234,567". The
    // input must have no sign: "-123" would become "-,123", so callers take it off first.
    if (left > 0 && left % 3 == 0) out.push_back(',');
  }
  return out;
}

// Rounds half away from zero to `decimals` places, as the standard specs do.
std::string Fixed(double v, int decimals) {
  double scale = std::pow(10.0, decimals);
  // 0.125 at two places scales to 12.5, rounds to 13 and prints "0.13".
  double r = std::round(std::fabs(v) * scale) / scale;
  std::string s = fmt::format("{:.{}f}", r, decimals);
  // Testing the rounded value keeps -0.001 at two places from printing as "-0.00".
  return (v < 0 && r != 0) ? "-" + s : s;
}

// Only "0", "#", "," and the first "." of the pattern have an effect. For 1234.5 and "#,##0.0#",
// at least one and at most two decimals are kept: "1234.50" loses its last zero, is grouped and
// becomes "1,234.5".
std::string CustomPattern(double v, std::string_view pattern) {
  // Digits before the point: count '0' (forced) ; after: '0' forced, '#' optional.
  size_t dot = pattern.find('.');
  std::string_view intPart = pattern.substr(0, dot);
  std::string_view fracPart = dot == std::string_view::npos ? std::string_view{} : pattern.substr(dot + 1);
  int minInt = 0;
  bool grouping = false;
  for (char c : intPart) {
    if (c == '0') ++minInt;
    if (c == ',') grouping = true;
  }
  int minFrac = 0, maxFrac = 0;
  for (char c : fracPart) {
    if (c == '0') {
      ++minFrac;
      ++maxFrac;
    } else if (c == '#') {
      ++maxFrac;
    }
  }
  std::string s = Fixed(std::fabs(v), maxFrac);
  std::string whole = s, frac;
  if (auto p = s.find('.'); p != std::string::npos) {
    whole = s.substr(0, p);
    frac = s.substr(p + 1);
  }
  while (static_cast<int>(frac.size()) > minFrac && !frac.empty() && frac.back() == '0') frac.pop_back();
  // Without a forced digit a zero before the point disappears: 0.5 with "#.0" gives ".5".
  if (whole == "0" && minInt == 0) whole.clear();
  // Padding comes before grouping, so 5 with "0,000" becomes "0005" and then "0,005".
  if (static_cast<int>(whole.size()) < minInt) whole = std::string(static_cast<size_t>(minInt) - whole.size(), '0') + whole;
  if (grouping) whole = GroupThousands(whole);
  std::string out = whole;
  if (!frac.empty()) out.append(".").append(frac);
  if (out.empty()) out.assign(1, '0');
  // A negative value that rounds to nothing but zeros loses its sign.
  bool zero = out.find_first_not_of("0.,") == std::string::npos;
  return (v < 0 && !zero) ? std::string("-").append(out) : out;
}

}  // namespace

std::string ToText(const Arg& a) {
  return std::visit(
      [](auto&& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::string>)
          return v;
        else if constexpr (std::is_same_v<T, bool>)
          return v ? "True" : "False";
        else if constexpr (std::is_floating_point_v<T>) {
          // Handled by hand because fmt would write "nan" and "inf".
          if (std::isnan(v)) return "NaN";
          if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
          return fmt::format("{}", v);
        } else
          return fmt::format("{}", v);
      },
      a.value);
}

std::string FormatValue(const Arg& a, std::string_view spec) {
  if (spec.empty() || std::holds_alternative<std::string>(a.value) || std::holds_alternative<bool>(a.value))
    return ToText(a);
  char kind = spec[0];
  // A letter followed by nothing but digits is standard, such as "D2"; "00" or "0.0" goes to
  // CustomPattern.
  bool standard = std::isalpha(static_cast<unsigned char>(kind)) &&
                  spec.substr(1).find_first_not_of("0123456789") == std::string_view::npos;
  if (!standard) return CustomPattern(AsDouble(a), spec);
  // -1 means no precision was given: N, C and F then use 2 decimals, D and X add no padding.
  int precision = spec.size() > 1 ? std::atoi(std::string(spec.substr(1)).c_str()) : -1;
  switch (kind) {
    case 'D':
    case 'd': {
      if (!IsIntegral(a)) return ToText(a);
      bool negative = std::holds_alternative<int64_t>(a.value) && std::get<int64_t>(a.value) < 0;
      uint64_t magnitude = 0;
      if (std::holds_alternative<int64_t>(a.value)) {
        int64_t v = std::get<int64_t>(a.value);
        // Negating the smallest int64 would overflow, so the value is moved up by one first: -5
        // becomes 4, plus 1 is 5.
        magnitude = negative ? static_cast<uint64_t>(-(v + 1)) + 1 : static_cast<uint64_t>(v);
      } else {
        magnitude = std::get<uint64_t>(a.value);
      }
      std::string digits = fmt::format("{}", magnitude);
      // Precision is a minimum count of digits without the sign: -5 with "D3" gives "-005".
      if (static_cast<int>(digits.size()) < precision)
        digits = std::string(static_cast<size_t>(precision) - digits.size(), '0') + digits;
      return negative ? "-" + digits : digits;
    }
    case 'N':
    case 'n': {
      std::string s = Fixed(AsDouble(a), precision < 0 ? 2 : precision);
      bool negative = !s.empty() && s[0] == '-';
      if (negative) s.erase(0, 1);
      auto p = s.find('.');
      std::string whole = GroupThousands(s.substr(0, p));
      std::string rest = p == std::string::npos ? "" : s.substr(p);
      return (negative ? "-" : "") + whole + rest;
    }
    case 'C':
    case 'c': {
      // The game's culture writes money as US dollars: the symbol before the grouped amount, the sign first.
      std::string s = FormatValue(a, "N" + std::to_string(precision < 0 ? 2 : precision));
      return s[0] == '-' ? "-$" + s.substr(1) : "$" + s;
    }
    case 'F':
    case 'f':
      return Fixed(AsDouble(a), precision < 0 ? 2 : precision);
    case 'X':
    case 'x': {
      // A negative integer shows its two's complement bits, so -1 with "X" gives sixteen F digits.
      uint64_t v = std::holds_alternative<int64_t>(a.value) ? static_cast<uint64_t>(std::get<int64_t>(a.value))
                                                           : static_cast<uint64_t>(AsDouble(a));
      std::string s = kind == 'X' ? fmt::format("{:X}", v) : fmt::format("{:x}", v);
      if (static_cast<int>(s.size()) < precision) s = std::string(static_cast<size_t>(precision) - s.size(), '0') + s;
      return s;
    }
    default:
      return ToText(a);
  }
}

std::string FormatList(std::string_view format, std::initializer_list<Arg> args) {
  const Arg* list = args.begin();
  // Built in a buffer that keeps its capacity, so a short text (a countdown each second) allocates nothing.
  thread_local std::string out;
  // The buffer is shared by all calls on a thread, so it has to start empty, and nothing called
  // from this loop may call FormatList again.
  out.clear();
  for (size_t i = 0; i < format.size(); ++i) {
    char c = format[i];
    if (c == '{') {
      if (i + 1 < format.size() && format[i + 1] == '{') {
        out.push_back('{');
        ++i;
        continue;
      }
      size_t close = format.find('}', i);
      // An item without a closing brace is copied as written, with the rest of the text.
      if (close == std::string_view::npos) {
        out.append(format.substr(i));
        break;
      }
      std::string_view item = format.substr(i + 1, close - i - 1);
      std::string_view spec;
      // The spec is cut off before the comma is looked for; otherwise the comma in "{0:#,##0}"
      // would be taken as the start of a width.
      if (auto colon = item.find(':'); colon != std::string_view::npos) {
        spec = item.substr(colon + 1);
        item = item.substr(0, colon);
      }
      int width = 0;
      if (auto comma = item.find(','); comma != std::string_view::npos) {
        width = std::atoi(std::string(item.substr(comma + 1)).c_str());
        item = item.substr(0, comma);
      }
      bool numeric = !item.empty() && item.find_first_not_of("0123456789 ") == std::string_view::npos;
      // A name instead of a number gets an index past the end, so it takes the same branch as a
      // missing argument and the item is copied with its braces.
      size_t index = numeric ? static_cast<size_t>(std::atoi(std::string(item).c_str())) : args.size();
      if (index >= args.size()) {
        out.append(format.substr(i, close - i + 1));
      } else {
        std::string text = FormatValue(list[index], spec);
        // A positive width pads on the left and a negative one on the right: 42 gives three blanks
        // and "42" for "{0,5}", and the reverse for "{0,-5}". A longer text is not cut.
        int pad = std::abs(width) - static_cast<int>(text.size());
        if (pad > 0 && width > 0) out.append(static_cast<size_t>(pad), ' ');
        out += text;
        if (pad > 0 && width < 0) out.append(static_cast<size_t>(pad), ' ');
      }
      i = close;
    } else if (c == '}') {
      out.push_back('}');
      // Both "}}" and a lone "}" write one brace.
      if (i + 1 < format.size() && format[i + 1] == '}') ++i;
    } else {
      out.push_back(c);
    }
  }
  // A copy, since moving the buffer out would give its capacity away.
  return std::string(out);
}

std::string FormatDateTime(const engine::WallClock::DateTime& dt, std::string_view p) {
  std::string out;
  for (size_t i = 0; i < p.size();) {
    char c = p[i];
    size_t run = 1;
    while (i + run < p.size() && p[i + run] == c) ++run;
    auto num = [&](int v, size_t digits) { out += fmt::format("{:0{}d}", v, digits); };
    switch (c) {
      case 'y':
        if (run >= 4) num(dt.year, run);
        else num(dt.year % 100, run >= 2 ? 2 : 1);
        break;
      case 'M': num(dt.month, run >= 2 ? 2 : 1); break;
      case 'd': num(dt.day, run >= 2 ? 2 : 1); break;
      case 'H': num(dt.hour, run >= 2 ? 2 : 1); break;
      // Hours 0 and 12 both show as 12, and 13 shows as 1.
      case 'h': num(dt.hour % 12 == 0 ? 12 : dt.hour % 12, run >= 2 ? 2 : 1); break;
      case 'm': num(dt.minute, run >= 2 ? 2 : 1); break;
      case 's': num(dt.second, run >= 2 ? 2 : 1); break;
      case 'f': {
        // Fractions are cut, not rounded: 257 milliseconds give "257", "25" and "2" for three, two
        // and one letters.
        int ms = dt.millisecond;
        if (run >= 3) num(ms, 3);
        else if (run == 2) num(ms / 10, 2);
        else num(ms / 100, 1);
        break;
      }
      case 't': out += run >= 2 ? (dt.hour < 12 ? "AM" : "PM") : (dt.hour < 12 ? "A" : "P"); break;
      case '\'': {
        size_t end = p.find('\'', i + 1);
        // Without a closing quote the rest of the pattern is literal.
        if (end == std::string_view::npos) end = p.size();
        out.append(p.substr(i + 1, end - i - 1));
        // Jumps past the closing quote; the continue skips the step by run below, which would move
        // the index a second time.
        i = end + 1;
        continue;
      }
      default: out.append(run, c); break;
    }
    i += run;
  }
  return out;
}

}  // namespace TextFormat
