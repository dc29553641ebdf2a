// The level scene's hand-over into the triple-match level state.
#include "app/TripleMatchGame.h"

#include "app/SceneFsmStates.h"
#include "app/TMatchGameStates.h"
#include "engine/core/ComponentRegistry.h"
#include "framework/core/Main.h"
#include "sdk/util/DebugUtil.h"
#include "triplematch/level/TMatchEnvSystem.h"
#include "ui/UIRoot.h"
#include "ui/UISafeArea.h"

ENGINE_REGISTER_COMPONENT(TripleMatchGame);

namespace {
// The level stage fits its walls to the interface's "EnvGroup" anchors under the root canvas, once the
// group is fitted to the device's safe area.
[[maybe_unused]] const bool kAnchorsRegistered = (TMatchEnvSystem::SetAnchorSource([]() -> engine::Transform* {
  if (!UIRoot::HasInstance() || !UIRoot::Instance()->mRootCanvas) return nullptr;
  engine::Transform* group = UIRoot::Instance()->mRootCanvas->transform()->Find("EnvGroup");
  if (!group) return nullptr;
  auto fitter = group->gameObject()->GetComponent<UISafeArea>();
  if (!fitter) fitter = group->gameObject()->AddComponent<UISafeArea>();
  fitter->FixSafeArea();
  return group;
}), true);
}  // namespace

void TripleMatchGame::Start() {
  QuenlowSDK::DebugUtil::LogError("TripleMatch Start");
  // The engine has no scene lighting to set yet; the ambient light stays as it is.
  if (SceneFsmTMGame::Instance) fsmParamTMatch = SceneFsmTMGame::Instance->CurFsmParamTMatch;
  InitLevelController(fsmParamTMatch);
  CreateLevel();
  if (auto* game = Framework::Main::Game())
    game->ChangeState(StateTMatch::Instance(), true, nullptr, true, std::any(fsmParamTMatch));
}
