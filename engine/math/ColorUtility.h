// HTML colour strings: parsing "#RGB[A]", "#RRGGBB[AA]" and colour names, and printing hex.
#pragma once
#include <string>
#include <string_view>

#include "engine/math/Color.h"

namespace engine::ColorUtility {

// False, with `color` untouched, when the text is neither a hex colour nor a known name.
// Hex needs the leading '#'; hex digits and names are case-insensitive. Missing alpha is opaque.
bool TryParseHtmlString(std::string_view htmlString, Color& color);
// Upper-case hex without '#': "RRGGBB" and "RRGGBBAA"; channels are clamped and rounded to bytes.
std::string ToHtmlStringRGB(Color color);
std::string ToHtmlStringRGBA(Color color);

}  // namespace engine::ColorUtility
