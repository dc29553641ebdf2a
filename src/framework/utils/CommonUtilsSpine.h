// Skeletal-animation characters for story and message windows: loading under a parent and restarting their animation.
#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/media/skeleton/SkeletonGraphic.h"

namespace CommonUtils {

// "Prefabs/StorySpine/<spine_name>" under `root`, named `spine_name`, turned about y when `flip`. Under an
// active root `action` starts looping on track 1 a frame later (a routine on `cm`); otherwise it becomes the
// starting animation. Null, with a warning, for a missing asset.
engine::skeleton::SkeletonGraphic* LoadSpineData(const std::string& spine_name, const std::string& action,
                                                 engine::Transform* root, bool flip, engine::Behaviour* cm);
// The same from an asset path; the instance keeps its own name.
engine::skeleton::SkeletonGraphic* LoadSpineAtPath(const std::string& path, const std::string& action,
                                                   engine::Transform* root, bool flip, engine::Behaviour* cm);
// Clears every track and restarts the starting animation once on track 0 at `time` seconds in.
void ResetSpineAnim(engine::Transform* node, float time);

}  // namespace CommonUtils
