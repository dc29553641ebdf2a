// Command-line parsing for halvory.
#include "apps/halvory/Options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "engine/math/WholeNumber.h"

namespace halvory {

namespace {

// The whole text as a finite number; "inf", "nan" and trailing text are not numbers.
std::optional<double> FiniteNumber(const char* text) {
  char* end = nullptr;
  double d = std::strtod(text, &end);
  // Empty text leaves end at its start, and "1e999" overflows to infinity; both are refused.
  if (end == text || *end != '\0' || !std::isfinite(d)) return std::nullopt;
  return d;
}

// Reads the text through a double, so "1e3" reaches WholeNumber as 1000, and integers beyond 2^53
// may already have been rounded by then.
template <typename I>
std::optional<I> WholeOption(const char* text) {
  auto d = FiniteNumber(text);
  return d ? engine::WholeNumber<I>(*d) : std::nullopt;
}

// One side of a window size: digits only, within the limits.
std::optional<int32_t> Side(std::string_view text) {
  int32_t n = 0;
  if (text.empty() || text.size() > 5) return std::nullopt;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  // from_chars stops quietly at the first character it can't use, so "720p" is caught only by
  // comparing end.
  if (ec != std::errc() || end != text.data() + text.size() || text[0] == '-' || text[0] == '+') return std::nullopt;
  if (n < kMinWindowSide || n > kMaxWindowSide) return std::nullopt;
  return n;
}

}  // namespace

const char* UsageText() {
  // The limits and defaults are written out by hand here and have to follow the constants and
  // Options in the header.
  return "usage: halvory [--frames N] [--seconds S] [--fps F] [--data-dir DIR] [--seed N] [--accept-privacy]\n"
         "               [--headless] [--window WxH] [--labels] [--control SOURCE]\n"
         "Runs the game in a window when a display is present, else (or with --headless) headless.\n"
         "Without --frames or --seconds it runs until interrupted or the window is closed.\n"
         "--accept-privacy gives the privacy consent a first start asks for, as the player's tap would.\n"
         "N for --frames is a whole number from 0, S from 0 to 1e9, F from 1 to 1000,\n"
         "N for --seed a whole number from -2147483648 to 2147483647,\n"
         "W and H for --window whole numbers from 64 to 8192 (default 720x1280).\n"
         "--labels names the sprites drawn without art.\n"
         "--control reads taps, keys and screen dumps, one a line, from SOURCE (- for standard input).\n";
}

ParsedOptions ParseOptions(int argc, const char* const* argv) {
  ParsedOptions parsed;
  Options& o = parsed.options;
  // Returns a copy of the whole result, so options read before the refused one are still filled
  // in; callers check error first.
  auto refuse = [&](std::string line) {
    parsed.error = "halvory: " + std::move(line);
    return parsed;
  };
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    // Ends parsing at once: "--help --bogus" shows the help, while "--bogus --help" is refused.
    if (arg == "--help" || arg == "-h") {
      o.help = true;
      return parsed;
    }
    if (arg == "--accept-privacy") {
      o.acceptPrivacy = true;
      continue;
    }
    if (arg == "--headless" || arg == "--labels") {
      (arg == "--headless" ? o.headless : o.labels) = true;
      continue;
    }
    // Checked before the value is looked for, so a mistyped last option is reported as unknown and
    // not as lacking a value. A name listed here without a branch below would be taken as the data
    // folder.
    bool known = arg == "--window" || arg == "--frames" || arg == "--seconds" || arg == "--fps" || arg == "--seed" || arg == "--data-dir" ||
                 arg == "--control";
    if (!known) return refuse("unknown option " + std::string(arg));
    if (i + 1 >= argc) return refuse(std::string(arg) + " needs a value");
    // The next argument is taken whatever it looks like: "--data-dir --headless" names a folder
    // "--headless". When an option is repeated, the last value wins.
    const char* value = argv[++i];
    std::string bad = std::string(arg) + " " + value + " is out of range";
    if (arg == "--frames") {
      auto n = WholeOption<int64_t>(value);
      // WholeOption lets negative numbers through, as the seed needs them, so the lower bound is
      // tested here.
      if (!n || *n < 0) return refuse(bad + " (a whole number from 0)");
      o.run.frames = *n;
    } else if (arg == "--seconds") {
      auto s = FiniteNumber(value);
      if (!s || *s < 0 || *s > kMaxSeconds) return refuse(bad + " (0 to 1e9)");
      o.run.seconds = *s;
    } else if (arg == "--fps") {
      auto f = FiniteNumber(value);
      if (!f || *f < kMinFps || *f > kMaxFps) return refuse(bad + " (1 to 1000)");
      o.run.fps = static_cast<float>(*f);
    } else if (arg == "--seed") {
      auto n = WholeOption<int32_t>(value);
      if (!n) return refuse(bad + " (a whole number from -2147483648 to 2147483647)");
      o.seed = *n;
    } else if (arg == "--window") {
      std::string_view v = value;
      // Splits at the first "x": "720x1280" gives 720 and 1280, while "1x2x3" leaves "2x3" for the
      // height, which Side refuses. With nothing after the "x", Side gets empty text and refuses
      // that too.
      size_t x = v.find('x');
      std::optional<int32_t> w, h;
      if (x != std::string_view::npos) {
        w = Side(v.substr(0, x));
        h = Side(v.substr(x + 1));
      }
      if (!w || !h) return refuse(bad + " (WxH, each a whole number from 64 to 8192)");
      o.windowWidth = *w;
      o.windowHeight = *h;
    } else if (arg == "--control") {
      if (!*value) return refuse("--control needs a source (- for standard input)");
      o.control = value;
    } else {
      // Only --data-dir gets this far. An empty value is accepted and acts as if the option was
      // not given, since main sets the path only when the text is not empty.
      o.dataDir = value;
    }
  }
  return parsed;
}

}  // namespace halvory
