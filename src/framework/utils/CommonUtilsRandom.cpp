// Random draws, sampling, parsing and small list helpers.
#include "framework/utils/CommonUtilsRandom.h"

#include <cctype>
#include <charconv>
#include <memory>
#include <regex>
#include <set>
#include <stdexcept>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "framework/utils/EWUtils.h"
#include "sdk/util/DebugUtil.h"

namespace CommonUtils {

namespace {
std::unique_ptr<Randomer>& shared() {
  static std::unique_ptr<Randomer> s;
  static bool hooked = (engine::Application::AddResetHook([] { s.reset(); }), true);
  (void)hooked;
  return s;
}
}  // namespace

uint32_t ClockSeed() { return static_cast<uint32_t>(engine::WallClock::UtcToLocalMs(engine::WallClock::NowUtcMs())); }

Randomer& GetRandomer() {
  auto& s = shared();
  if (!s) s = std::make_unique<Randomer>(static_cast<uint32_t>(engine::WallClock::LocalNow().millisecond));
  return *s;
}

int32_t Random0And1() { return GetRandomer().NextDouble() > 0.75 ? 1 : 0; }

float RandomFloatBetween(float min, float max) {
  return static_cast<float>(GetRandomer().NextDouble() * (max - min) + min);
}

engine::Vector2 RandomMoveDir() {
  auto& rng = GetRandomer();
  float x = static_cast<float>(rng.NextDouble());
  float y = static_cast<float>(rng.NextDouble());
  return engine::Vector2(x, y).normalized();
}

int32_t GetRandomWeightResult(const std::vector<int32_t>& weight) {
  int32_t r = engine::Random::Range(0, 100);
  for (size_t i = 0; i < weight.size(); ++i) {
    if (r < weight[i]) return static_cast<int32_t>(i);
    r -= weight[i];
  }
  return static_cast<int32_t>(weight.size()) - 1;
}

std::vector<int32_t> GenerateRandom(int32_t count, int32_t min, int32_t max) {
  int64_t span = static_cast<int64_t>(max) - min;
  if (min >= max || count < 0 || (span > 0 && count > span))
    throw std::out_of_range("Range " + std::to_string(min) + " to " + std::to_string(max) + " (" +
                            std::to_string(span) + " values), or count " + std::to_string(count) + " is illegal");
  Randomer rng(ClockSeed());
  std::set<int32_t> chosen;
  std::vector<int32_t> order;
  for (int64_t top = static_cast<int64_t>(max) - count; top < max; ++top) {
    int32_t r = rng.Next(min, static_cast<int32_t>(top + 1));
    int32_t pick = chosen.count(r) ? static_cast<int32_t>(top) : r;
    chosen.insert(pick);
    order.push_back(pick);
  }
  return order;
}

std::vector<BlockType> ToBlockType(const std::vector<int32_t>& list) {
  std::vector<BlockType> out;
  for (int32_t v : list) out.push_back(static_cast<BlockType>(v));
  return out;
}

std::vector<BlockType> GetBlockTypeLayers(bool from_top) {
  std::vector<BlockType> layers = {BlockType::UnderLayer, BlockType::MatchLayer, BlockType::LockLayer,
                                   BlockType::CoverLayer, BlockType::TopLayer};
  if (from_top) std::reverse(layers.begin(), layers.end());
  return layers;
}

int32_t UpToMultipleOf3(int32_t value) {
  int32_t q = value / 3;
  int32_t r = value - 3 * q;
  if (r == 2) q += 1;
  return 3 * q;
}

int32_t StringToInt(const std::string* text) {
  if (!text) return 0;
  std::string s = *text;
  auto b = s.find_first_not_of(" \t\r\n"), e = s.find_last_not_of(" \t\r\n");
  s = b == std::string::npos ? "" : s.substr(b, e - b + 1);
  const char* first = s.data();
  if (!s.empty() && s[0] == '+') ++first;
  int32_t value = 0;
  auto [ptr, ec] = std::from_chars(first, s.data() + s.size(), value);
  if (s.empty() || ec != std::errc() || ptr != s.data() + s.size()) {
    const char* why = ec == std::errc::result_out_of_range ? "Value was either too large or too small for an Int32."
                                                            : "Input string was not in a correct format.";
    EWUtils::LogError(std::invalid_argument(why), why);
    return 0;
  }
  return value;
}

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

bool IsEmail(const std::string* text) {
  if (!text || text->empty()) return false;
  static const std::regex pattern(
      R"(^([0-9a-zA-Z]([-.\w]*[0-9a-zA-Z])*@([0-9a-zA-Z][-\w]*[0-9a-zA-Z]\.)+[a-zA-Z]{2,9})$)");
  auto b = text->find_first_not_of(" \t\r\n"), e = text->find_last_not_of(" \t\r\n");
  if (b == std::string::npos) return false;
  return std::regex_match(text->substr(b, e - b + 1), pattern);
}

std::string FirstCharToUpper(const std::string& text) {
  if (text.empty()) return text;
  std::string out = text;
  out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
  return out;
}

}  // namespace CommonUtils
