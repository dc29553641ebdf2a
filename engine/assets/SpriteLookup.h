// The quiet sprite lookup under LoadSprite, for callers that say themselves where a missing sprite was asked for.
#pragma once
#include <memory>
#include <string_view>

namespace engine {

class Sprite;

// A picture file at the path, else the named sprite of the atlas at its folder path; null when neither.
std::shared_ptr<Sprite> FindSprite(std::string_view path);

}  // namespace engine
