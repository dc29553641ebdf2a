// Parsing of the control channel's lines.
#include "apps/halvory/ControlLine.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace halvory {

namespace {

// Turns one line of text into a ControlCommand or a reason for refusing it. ParseControlLine drops
// a trailing carriage return, checks length and bytes, splits the line with Words, then branches
// on the first word, with Coordinate and Key reading the values. The words are views into the
// caller's text, which must stay alive during the call. The command is stored in the result only
// at the very end, so a refused line carries an error and no command.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

std::optional<float> Coordinate(std::string_view word) {
  if (word.empty() || word.size() > 16) return std::nullopt;
  std::string text(word);
  char* end = nullptr;
  double d = std::strtod(text.c_str(), &end);
  // strtod has to stop exactly at the end of the text, so "12px" is refused although it starts
  // with a number.
  if (end != text.c_str() + text.size() || !std::isfinite(d) || d < 0 || d > kMaxControlCoordinate) return std::nullopt;
  return static_cast<float>(d);
}

std::optional<engine::KeyCode> Key(std::string_view name) {
  using engine::KeyCode;
  if (name == "back") return KeyCode::Escape;
  if (name == "return") return KeyCode::Return;
  if (name == "space") return KeyCode::Space;
  if (name == "backspace") return KeyCode::Backspace;
  // Counts on the letters being consecutive in KeyCode: "c" gives KeyCode::A + 2.
  if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z')
    return static_cast<KeyCode>(static_cast<int32_t>(KeyCode::A) + (name[0] - 'a'));
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
    return static_cast<KeyCode>(static_cast<int32_t>(KeyCode::Alpha0) + (name[0] - '0'));
  return std::nullopt;
}

}  // namespace

ParsedControlLine ParseControlLine(std::string_view line) {
  ParsedControlLine parsed;
  // Done before the checks below, since a line ending in CR LF would otherwise be refused for its
  // control character.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (line.size() > kMaxControlLine) {
    parsed.error = "longer than " + std::to_string(kMaxControlLine) + " bytes";
    return parsed;
  }
  // Without the cast, bytes from 0x80 up would be negative where char is signed, and UTF-8 text
  // would count as control characters.
  for (char c : line)
    if (static_cast<unsigned char>(c) < 0x20 && c != '\t') {
      parsed.error = "holds a control character";
      return parsed;
    }
  const auto words = Words(line);
  if (words.empty()) return parsed;
  ControlCommand command;
  const std::string_view verb = words[0];
  // The count leaves out the verb: "tap 10 20" is three words and passes arity(2). On a mismatch
  // the error is already set, so callers just return.
  auto arity = [&](size_t n) {
    if (words.size() == n + 1) return true;
    parsed.error = std::string(verb) + " takes " + std::to_string(n) + (n == 1 ? " value" : " values");
    return false;
  };
  if (verb == "tap") {
    if (!arity(2)) return parsed;
    auto x = Coordinate(words[1]), y = Coordinate(words[2]);
    if (!x || !y) {
      parsed.error = "tap wants X and Y from 0 to 8192";
      return parsed;
    }
    command.kind = ControlCommand::Kind::Tap;
    command.at = engine::Vector2(*x, *y);
  } else if (verb == "key") {
    if (!arity(1)) return parsed;
    auto key = Key(words[1]);
    if (!key) {
      parsed.error = "unknown key " + std::string(words[1].substr(0, 32));
      return parsed;
    }
    command.kind = ControlCommand::Kind::Key;
    command.key = *key;
  } else if (verb == "frames") {
    if (!arity(1)) return parsed;
    const std::string_view w = words[1];
    // Seven digits are enough for 1000000 and keep stoll from throwing on a number too large for
    // it.
    const bool digits = !w.empty() && w.size() <= 7 && w.find_first_not_of("0123456789") == std::string_view::npos;
    int64_t count = digits ? std::stoll(std::string(w)) : 0;
    if (!digits || count < 1 || count > kMaxControlFrames) {
      parsed.error = "frames wants a whole number from 1 to " + std::to_string(kMaxControlFrames);
      return parsed;
    }
    command.kind = ControlCommand::Kind::Frames;
    command.frames = count;
  } else if (verb == "dump" || verb == "stats" || verb == "slowest" || verb == "quit") {
    if (!arity(0)) return parsed;
    // Quit is the fallback, so a verb added to the condition above needs its own arm here or it
    // would end up as Quit.
    command.kind = verb == "dump"      ? ControlCommand::Kind::Dump
                   : verb == "stats"   ? ControlCommand::Kind::Stats
                   : verb == "slowest" ? ControlCommand::Kind::Slowest
                                       : ControlCommand::Kind::Quit;
  } else {
    parsed.error = "unknown command " + std::string(verb.substr(0, 32));
    return parsed;
  }
  parsed.command = command;
  return parsed;
}

}  // namespace halvory
