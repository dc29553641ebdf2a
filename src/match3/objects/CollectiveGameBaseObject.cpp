// An obstacle that takes pieces of one type offered by the goal manager until it is satisfied.
#include "match3/objects/CollectiveGameBaseObject.h"

#include "match3/GoalStepManager.h"

namespace MatchGame {

CollectiveGameBaseObject::~CollectiveGameBaseObject() { GoalStepManager::Instance()->UnRegisterCollectiveObj(this); }

}  // namespace MatchGame
