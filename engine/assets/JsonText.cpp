// Bounded-depth JSON parsing for data from outside.
#include "engine/assets/JsonText.h"

#include "engine/math/WholeNumber.h"

namespace engine {

std::optional<size_t> JsonTooDeepAt(std::string_view text, int maxDepth) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return std::nullopt;
}

nlohmann::json ParseJsonText(std::string_view text) {
  if (auto at = JsonTooDeepAt(text))
    throw nlohmann::json::parse_error::create(
        101, *at + 1, "nesting deeper than " + std::to_string(kMaxJsonDepth) + " levels at byte " + std::to_string(*at),
        nullptr);
  return nlohmann::json::parse(text);
}

std::optional<nlohmann::json> TryParseJsonText(std::string_view text, std::string& why) {
  try {
    return ParseJsonText(text);
  } catch (const nlohmann::json::exception& e) {
    why = e.what();
    return std::nullopt;
  }
}

std::optional<int32_t> JsonInt32(const nlohmann::json& value) {
  if (value.is_number_integer()) {
    // Compared as 64-bit values: a double would round the largest ones.
    if (value.is_number_unsigned()) {
      auto u = value.get<uint64_t>();
      return u <= static_cast<uint64_t>(INT32_MAX) ? std::optional<int32_t>(static_cast<int32_t>(u)) : std::nullopt;
    }
    auto v = value.get<int64_t>();
    return v >= INT32_MIN && v <= INT32_MAX ? std::optional<int32_t>(static_cast<int32_t>(v)) : std::nullopt;
  }
  if (value.is_number_float()) return WholeNumber<int32_t>(value.get<double>());
  return std::nullopt;
}

}  // namespace engine
