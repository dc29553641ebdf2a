// The level scene's hand-over into the triple-match level state.
#include "app/TripleMatchGame.h"

#include "app/SceneFsmStates.h"
#include "app/TMatchGameStates.h"
#include "engine/core/ComponentRegistry.h"
#include "framework/core/Main.h"
#include "sdk/util/DebugUtil.h"

ENGINE_REGISTER_COMPONENT(TripleMatchGame);

void TripleMatchGame::Start() {
  QuenlowSDK::DebugUtil::LogError("TripleMatch Start");
  // The engine has no scene lighting to set yet; the ambient light stays as it is.
  if (SceneFsmTMGame::Instance) fsmParamTMatch = SceneFsmTMGame::Instance->CurFsmParamTMatch;
  InitLevelController(fsmParamTMatch);
  CreateLevel();
  if (auto* game = Framework::Main::Game())
    game->ChangeState(StateTMatch::Instance(), true, nullptr, true, std::any(fsmParamTMatch));
}
