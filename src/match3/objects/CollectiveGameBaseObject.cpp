#include "match3/objects/CollectiveGameBaseObject.h"

#include "match3/GoalStepManager.h"

namespace MatchGame {

CollectiveGameBaseObject::~CollectiveGameBaseObject() { GoalStepManager::Instance()->UnRegisterCollectiveObj(this); }

}  // namespace MatchGame
