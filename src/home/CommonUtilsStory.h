// The story characters of CommonUtils.
#pragma once
#include <cstdint>
#include <string>

#include "framework/utils/CommonUtilsSpine.h"

namespace CommonUtils {
// The character of story row `npc_id`; null for an unknown id.
engine::skeleton::SkeletonGraphic* CreateSpineNpcAt(engine::Transform* root, int32_t npc_id, const std::string& action,
                                                    bool flip, engine::Behaviour* cm);
}  // namespace CommonUtils
