// The end-of-level windows' shared look, wiring and way home.
#include "ui/match3/MatchWindowSupport.h"

#include <memory>

#include "framework/scene/SceneNavigator.h"
#include "framework/scene/EnterWorldParm.h"
#include "services/HapticService.h"
#include "engine/ui/Selectable.h"
#include "framework/utils/CommonUtilsLog.h"
#include "match3/MatchConfigManager.h"
#include "match3/GoalStepManager.h"
#include "match3/MatchGameData.h"
#include "match3/MatchGameMain.h"
#include "match3/level/InGameLevelSubSystem.h"
#include "services/AudioManager.h"
#include "ui/UIWindow.h"

namespace MatchWindowSupport {

int32_t CurLevelType() {
  const MatchGame::LevelConfigJson* row = InGameLevelSubSystem::Instance()->GetCurLevelConfig();
  return row ? row->level_type : 0;
}

// Yields null for a null root as well as for a path that isn't found. The helpers below turn that
// null into a no-op, so a caller may name a node that its prefab lacks.
static engine::GameObject* Node(engine::GameObject* root, const std::string& path) {
  auto* t = root ? root->transform()->Find(path) : nullptr;
  return t ? t->gameObject() : nullptr;
}

void ShowOnlyIndex(engine::GameObject* root, std::initializer_list<const char*> paths, int32_t index) {
  int32_t i = 0;
  // The comparison uses i before it is incremented: with three paths and index 1 the calls get
  // false, true, false. Each path is set on every call, so a node shown by an earlier call is
  // hidden again.
  for (const char* path : paths) SetActive(root, path, i++ == index);
}

void SetActive(engine::GameObject* root, const std::string& path, bool active) {
  if (auto* go = Node(root, path)) go->SetActive(active);
}

// Null means either that the node is missing or that it carries no Text, so callers have to check
// the result as SetTextAt does.
engine::Text* TextAt(engine::GameObject* root, const std::string& path) {
  auto* go = Node(root, path);
  return go ? go->GetComponent<engine::Text>().get() : nullptr;
}

void SetTextAt(engine::GameObject* root, const std::string& path, const std::string& text) {
  if (auto* t = TextAt(root, path)) t->SetText(text);
}

void BindButton(UIWindow& window, const std::string& path, std::function<void()> handler) {
  auto* go = Node(window.gameObject(), path);
  auto button = go ? go->GetComponent<engine::Button>() : nullptr;
  if (!button) {
    // The handler is dropped here, and the window's object name with the path tells which node to
    // look for.
    CommonUtils::LogError("[按钮事件绑定失败]未找到　" + window.gameObject()->name + "/" + path);
    return;
  }
  // The handler joins the listeners already on the button and replaces none, so binding the same
  // path twice runs both handlers on one click.
  button->onClick.AddListener(std::move(handler));
}

void ClickFeedback() {
  HapticService::Vibrate();
  Quenlow::AudioManager::PlaySound("Click_common_1");
}

void EnterWorldAfterLevel(const char* intPos) {
  auto parm = std::make_shared<EnterWorldParm>();
  // Read once and used for both count fields below, so the two can't disagree.
  const int32_t passed = InGameLevelSubSystem::Instance()->GetPassedLevelCount();
  parm->UnPlayedRewardCoins = 0;
  parm->CompletedLevelId = MatchGame::MatchGameData::Instance()->CurLevelID;
  parm->CompletedLevelCount = passed;
  parm->UseMiddleTransition = true;
  parm->sucLevelCount = passed;
  parm->IntPos = intPos;
  Framework::SceneNavigator::BeforeEnterWorld(parm, true);
}

}  // namespace MatchWindowSupport
