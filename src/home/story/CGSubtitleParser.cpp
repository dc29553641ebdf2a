// The SubRip reader and the subtitle queue.
#include "home/story/CGSubtitleParser.h"

#include <cctype>
#include <charconv>
#include <cstdlib>

#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "sdk/asset/ResourcesManager.h"
#include "sdk/util/DebugUtil.h"

namespace Home::Story {

namespace {

// Turns SubRip text into timed blocks and hands them out as time passes. Parse splits the text
// into lines and runs them through a small state machine: number, time line, text, and a state
// that skips a broken block. Time lines go through ParseTimeLine to ParseTimeSpan, whose helpers
// consume a string view from its front. The constructors queue the result in file order without
// sorting, and GetForTime removes finished blocks for good, so callers must pass times that do not
// go backwards.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\n'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

// Accepts surrounding white space and one sign, and gives none for anything else. The plus is
// removed by hand because std::from_chars reads a leading minus but no plus; the extra test then
// keeps "+-5" from being read as -5.
std::optional<int32_t> ParseInt32(std::string_view s) {
  s = Trim(s);
  if (!s.empty() && s.front() == '+') {
    s.remove_prefix(1);
    if (!s.empty() && s.front() == '-') return std::nullopt;
  }
  if (s.empty()) return std::nullopt;
  int32_t value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // Both tests are needed: "12abc" converts without an error but stops early, and 3000000000
  // reports an out-of-range error.
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return value;
}

// Reads 1 to maxDigits digits; none when there are none or more.
std::optional<int64_t> Digits(std::string_view& s, size_t maxDigits) {
  size_t n = 0;
  while (n < s.size() && std::isdigit(static_cast<unsigned char>(s[n]))) ++n;
  // Too many digits is a failure, not a cut: "123" with a limit of 2 gives none, and the view is
  // left unconsumed.
  if (n == 0 || n > maxDigits) return std::nullopt;
  int64_t v = 0;
  for (size_t i = 0; i < n; ++i) v = v * 10 + (s[i] - '0');
  s.remove_prefix(n);
  return v;
}

// Consumes the character just on a match, so a caller can test for an optional separator and go on
// from the same place.
bool Take(std::string_view& s, char c) {
  if (s.empty() || s.front() != c) return false;
  s.remove_prefix(1);
  return true;
}

// CR, LF and CR LF each end one line. The views point into the given text, which must outlive
// them.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.push_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  // The rest is added even when empty, so "a\r\n" gives "a" and "". Parse relies on there being a
  // last line to close its last block.
  lines.push_back(text.substr(start));
  return lines;
}

// The two time parts of "from --> to", commas read as periods and empty parts dropped.
std::optional<std::pair<double, double>> ParseTimeLine(std::string_view line) {
  // The copy is needed for replacing commas. The parts are views into it, which is fine because
  // just numbers leave this function.
  std::string text(line);
  for (char& c : text)
    if (c == ',') c = '.';
  std::vector<std::string_view> parts;
  std::string_view rest(text);
  for (;;) {
    size_t arrow = rest.find("-->");
    std::string_view part = rest.substr(0, arrow);
    if (!part.empty()) parts.push_back(part);
    if (arrow == std::string_view::npos) break;
    rest.remove_prefix(arrow + 3);
  }
  // "00:00:01,500 --> 00:00:04,000" gives 1.5 and 4.0. Further text after the second time makes
  // ParseTimeSpan fail, and with it the whole line.
  if (parts.size() != 2) return std::nullopt;
  auto from = CGSubtitleParser::ParseTimeSpan(parts[0]);
  auto to = CGSubtitleParser::ParseTimeSpan(parts[1]);
  if (!from || !to) return std::nullopt;
  return std::make_pair(*from, *to);
}

}  // namespace

// Its text is the default empty one, so a display loop can treat a gap like any other block and
// simply show nothing.
const std::shared_ptr<const SubtitleBlock>& SubtitleBlock::Blank() {
  static const std::shared_ptr<const SubtitleBlock> blank = std::make_shared<const SubtitleBlock>();
  return blank;
}

// Reads from left to right, each step consuming its part. "1.02:03:04.5" is 86400 + 7200 + 180 +
// 4.5 = 93784.5 seconds.
std::optional<double> CGSubtitleParser::ParseTimeSpan(std::string_view text) {
  std::string_view s = Trim(text);
  // This number may be days or hours; the separator after it decides. That is why up to 8 digits
  // pass here and the range of hours is tested later.
  auto first = Digits(s, 8);
  if (!first) return std::nullopt;
  int64_t days = 0, hours = *first;
  if (Take(s, '.')) {
    days = *first;
    auto h = Digits(s, 2);
    if (!h) return std::nullopt;
    hours = *h;
  }
  if (!Take(s, ':')) return std::nullopt;
  auto minutes = Digits(s, 2);
  // Covers hours from either form: "24:00" is refused, while "1.00:00" gives 86400.
  if (!minutes || hours > 23 || *minutes > 59) return std::nullopt;
  double seconds = 0;
  if (Take(s, ':')) {
    auto sec = Digits(s, 2);
    if (!sec || *sec > 59) return std::nullopt;
    seconds = static_cast<double>(*sec);
    if (Take(s, '.')) {
      std::string_view before = s;
      auto fraction = Digits(s, 7);
      if (!fraction) return std::nullopt;
      // The number of digits consumed sets the scale, so leading zeros count: ".05" is 5 / 100,
      // not 5 / 10.
      size_t n = before.size() - s.size();
      double scale = 1;
      for (size_t i = 0; i < n; ++i) scale *= 10;
      seconds += static_cast<double>(*fraction) / scale;
    }
  }
  if (!s.empty()) return std::nullopt;
  return static_cast<double>(days) * 86400.0 + static_cast<double>(hours) * 3600.0 +
         static_cast<double>(*minutes) * 60.0 + seconds;
}

std::vector<SubtitlePtr> CGSubtitleParser::Parse(std::string_view text, const std::string& where) {
  enum class State { Number, Time, Text, SkipBlock };
  std::vector<SubtitlePtr> blocks;
  const auto lines = SplitLines(text);
  State state = State::Number;
  SubtitleBlock pending;
  bool strayReported = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    const int32_t lineNumber = static_cast<int32_t>(i + 1);
    switch (state) {
      case State::Number:
        if (auto index = ParseInt32(line)) {
          pending = SubtitleBlock();
          pending.Index = *index;
          state = State::Time;
          strayReported = false;
        } else if (!Trim(line).empty() && !strayReported) {
          QuenlowSDK::DebugUtil::LogWarning("{0} line {1}: expected a block number; skipped", where, lineNumber);
          // One warning stands for a whole run of stray lines; the next block number arms it
          // again.
          strayReported = true;
        }
        break;
      case State::Time:
        if (auto times = ParseTimeLine(line)) {
          pending.From = times->first;
          pending.To = times->second;
          pending.Length = pending.To - pending.From;
          state = State::Text;
        } else {
          // Reading the block's text as time lines would glue it to the next block's time: skip the block.
          QuenlowSDK::DebugUtil::LogWarning("{0} line {1}: malformed time line; block {2} skipped", where, lineNumber,
                                            pending.Index);
          // An empty line in place of the time already ends the block. Skipping on from there
          // would swallow the following block as well.
          state = line.empty() ? State::Number : State::SkipBlock;
          strayReported = true;
        }
        break;
      case State::Text: {
        // The closing empty line passes through here too, so "Hello" followed by an empty line is
        // stored as "Hello\r\n".
        if (!pending.Text.empty()) pending.Text += "\r\n";
        pending.Text.append(line);
        // The end of the input closes a block as an empty line does. A line holding just spaces is
        // not empty and stays part of the text.
        if (line.empty() || i + 1 == lines.size()) {
          blocks.push_back(std::make_shared<const SubtitleBlock>(pending));
          state = State::Number;
        }
        break;
      }
      case State::SkipBlock:
        if (line.empty()) state = State::Number;
        break;
    }
  }
  return blocks;
}

std::vector<SubtitlePtr> CGSubtitleParser::Load(const engine::TextAsset* textAsset) {
  if (!textAsset) return {};
  return Parse(textAsset->text, textAsset->name.empty() ? "subtitles" : textAsset->name);
}

CGSubtitleParser::CGSubtitleParser(const engine::TextAsset* textAsset) {
  auto blocks = Load(textAsset);
  m_Subtitles.assign(blocks.begin(), blocks.end());
}

// The path also names the file in warnings. A missing asset leaves the queue empty, so GetForTime
// returns null from the first call.
CGSubtitleParser::CGSubtitleParser(const std::string& textAssetResourcePath) {
  auto asset = QuenlowSDK::Asset::ResourcesManager::Instance()->LoadResource<engine::TextAsset>(textAssetResourcePath);
  auto blocks = Parse(asset ? std::string_view(asset->text) : std::string_view(), textAssetResourcePath);
  if (asset) m_Subtitles.assign(blocks.begin(), blocks.end());
}

SubtitlePtr CGSubtitleParser::GetForTime(float time) {
  if (m_Subtitles.empty()) return nullptr;
  // The end time is exclusive: a block with To = 4.0 is dropped at time 4.0. Because this is a
  // single test and not a loop, a block that ran out between two calls is still returned once
  // before the next call drops it.
  if (m_Subtitles.front()->To <= time) {
    m_Subtitles.pop_front();
    if (m_Subtitles.empty()) return nullptr;
  }
  if (time < m_Subtitles.front()->From) return SubtitleBlock::Blank();
  return m_Subtitles.front();
}

}  // namespace Home::Story
