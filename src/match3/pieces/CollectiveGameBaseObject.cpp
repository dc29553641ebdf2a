/*
 * Takes the object off the goal step manager's register when it is destroyed.
 */
#include "match3/pieces/CollectiveGameBaseObject.h"

#include "match3/GoalStepManager.h"

namespace MatchGame {

CollectiveGameBaseObject::~CollectiveGameBaseObject() { GoalStepManager::Instance()->UnRegisterCollectiveObj(this); }

}  // namespace MatchGame
