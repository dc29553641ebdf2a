// Reward amounts: parsing the amount text and fixing a random amount once.
#include "framework/utils/ResData.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Random.h"
#include "framework/utils/TextFormat.h"

namespace {
// Reads an amount as a range and shows it as a count or a duration. Init fills min and max through
// ParseWhole, Num draws from them once and keeps the draw in _num, and NumString prints it. Init
// leaves _num as it is, so it has to run before the first Num.
int32_t ParseWhole(const std::string& text) {
  size_t used = 0;
  int32_t v = 0;
  try {
    v = std::stoi(text, &used);
  } catch (const std::exception&) {
    throw std::invalid_argument("ResNum: \"" + text + "\" is not an integer");
  }
  while (used < text.size() && (text[used] == ' ' || text[used] == '\t')) ++used;
  // Trailing blanks pass, but "12x" throws.
  if (used != text.size()) throw std::invalid_argument("ResNum: \"" + text + "\" is not an integer");
  return v;
}
}  // namespace

void ResNum::Init(const std::string& d) {
  size_t comma = d.find(',');
  if (comma == std::string::npos) {
    min = max = ParseWhole(d);
    return;
  }
  // Text from a second comma on is left out: "5,3,9" gives min 3 and max 5.
  size_t next = d.find(',', comma + 1);
  int32_t a = ParseWhole(d.substr(0, comma));
  int32_t b = ParseWhole(d.substr(comma + 1, next == std::string::npos ? std::string::npos : next - comma - 1));
  min = std::min(a, b);
  max = std::max(a, b);
}

int32_t ResNum::Num() { return _num < 0 ? GenNum() : _num; }

// A direct call draws again and replaces the stored amount.
int32_t ResNum::GenNum() {
  _num = min == max ? min : engine::Random::Range(min, max + 1);
  return _num;
}

std::string ResData::NumString(const std::string& prefix) {
  int32_t count = num.Num();
  int32_t minutes = -1;
  // For id 302 a count of 5400 is 90 minutes and prints "1h 30m"; leftover seconds are dropped.
  if (id == 302 || id == 701) minutes = count / 60;
  else if (id >= 8 && id <= 10) minutes = count;
  if (minutes < 0) return prefix + std::to_string(count);
  if (minutes < 60) return TextFormat::Format("{0}m", minutes);
  if (minutes % 60 == 0) return TextFormat::Format("{0}h", minutes / 60);
  return TextFormat::Format("{0}h {1}m", minutes / 60, minutes % 60);
}
