// JSON text from outside (assets, stored values, downloads): nesting is bounded before the parser sees it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Deeper documents are refused: walking a parsed document (copies, comparisons, dumps, readers) recurses
// once per level, so hostile input could otherwise exhaust the stack.
constexpr int kMaxJsonDepth = 512;

// The byte offset where `text` first nests arrays and objects deeper than `maxDepth`, if it does.
// Strings are skipped; the rest of the syntax is left to the parser.
std::optional<size_t> JsonTooDeepAt(std::string_view text, int maxDepth = kMaxJsonDepth);

// Parses `text`; throws nlohmann::json::parse_error for bad or too deeply nested text and
// nlohmann::json::out_of_range for a number no double holds (1e999).
nlohmann::json ParseJsonText(std::string_view text);

// The same without throwing: empty, with the reason in `why`.
std::optional<nlohmann::json> TryParseJsonText(std::string_view text, std::string& why);

// A JSON number that is a whole 32-bit integer (3 or 3.0); empty for anything else, 1e20 included.
std::optional<int32_t> JsonInt32(const nlohmann::json& value);

}  // namespace engine
