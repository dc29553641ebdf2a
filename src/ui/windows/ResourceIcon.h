// A resource's picture by its id, from the resource image rows of the main design table.
#pragma once
#include <cstdint>
#include <memory>

namespace engine {
class Sprite;
}

namespace RewardVisuals {
// The row's normal image from its atlas; null (logged with the id) when the row or sprite is missing.
std::shared_ptr<engine::Sprite> ResourceIcon(int32_t resourceId);
}  // namespace RewardVisuals
