// Texts the story windows show as they stand: a player's name or a line holding it is never read as a key.
#pragma once
#include <string>

#include "engine/ui/Text.h"

namespace StoryTexts {

// The localisation marker a label's text is resolved by.
inline constexpr const char* kKeyMarker = "&key";
// A word joiner: drawn as nothing, it keeps a text that begins with the marker from being resolved.
inline constexpr const char* kJoiner = "\xE2\x81\xA0";

// The text as a label shows it literally.
inline std::string Literal(const std::string& text) {
  return text.rfind(kKeyMarker, 0) == 0 ? kJoiner + text : text;
}
// The text without the joiner Literal may have put in front.
inline std::string Unliteral(const std::string& shown) {
  const std::string joiner = kJoiner;
  return shown.rfind(joiner, 0) == 0 ? shown.substr(joiner.size()) : shown;
}
inline void SetLiteral(engine::Text* label, const std::string& text) {
  if (label) label->SetText(Literal(text));
}

}  // namespace StoryTexts
