// A story character's skeleton by its story row.
#include "home/CommonUtilsStory.h"

#include "home/resources/StoryDataConfigManager.h"

namespace CommonUtils {

using engine::skeleton::SkeletonGraphic;

// Finds the story row of the id and passes its spine_name to LoadSpineData; an id without a row
// gives null before anything is loaded.
SkeletonGraphic* CreateSpineNpcAt(engine::Transform* root, int32_t npc_id, const std::string& action, bool flip,
                                  engine::Behaviour* cm) {
  const StoryNpcDataJson* npc = StoryDataConfigManager::Instance()->GetNpcData(npc_id);
  return npc ? LoadSpineData(npc->spine_name, action, root, flip, cm) : nullptr;
}

}  // namespace CommonUtils
