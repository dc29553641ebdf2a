// The end-of-level windows' hooks, wired to the pre-level item buttons, the win-streak widget and the level's outcome.
#include "ui/match3/MatchWindowSeams.h"

#include <memory>

#include "engine/core/Application.h"
#include "match3/LevelOutcome.h"
#include "match3/MatchLevelInfo.h"
#include "ui/match3/PreItemWrapper.h"
#include "ui/match3/UIMatchContinueController.h"
#include "ui/match3/UIMatchDefeatController.h"
#include "ui/match3/UIMatchQuitController.h"
#include "ui/match3/UIWinChallengePartInDefeat.h"

namespace {

// The defeat window drives the same buttons the level start window shows.
class DefeatItemButton final : public IDefeatItemButton {
 public:
  DefeatItemButton(ResourceId item, engine::GameObject* go, std::function<void(ResourceId)> buy_cb) {
    m_Wrapper.Init(item, go, std::move(buy_cb));
  }
  ResourceId Item() const override { return m_Wrapper.Item(); }
  void Save() override { m_Wrapper.Save(); }
  void OnCountChanged() override { m_Wrapper.OnCountChanged(); }
  void Refresh() override { m_Wrapper.Update(); }

 private:
  // Its button's listener holds the wrapper's address: it lives here, never moved.
  PreItemWrapper m_Wrapper;
};

class DefeatWinStreakPart final : public IDefeatWinStreakPart {
 public:
  explicit DefeatWinStreakPart(engine::Ref<UIWinChallengePartInDefeat> part) : m_Part(part) {}
  void SetOldWinChallenge(int32_t level) override {
    if (m_Part) m_Part->Init(level);
  }
  void Update2Current() override {
    if (m_Part) m_Part->Update2Current();
  }

 private:
  engine::Ref<UIWinChallengePartInDefeat> m_Part;
};

void Unwire() {
  UIMatchDefeatController::CreateItemWrapper = nullptr;
  UIMatchDefeatController::CreateWinStreakPart = nullptr;
  UIMatchContinueController::HasUseAd2Resurrection = nullptr;
  UIMatchContinueController::UseAdResurrection = nullptr;
  UIMatchQuitController::LevelData = nullptr;
  UIMatchQuitController::LevelClose = nullptr;
}

// A reset engine starts with the windows unwired, as the game does before its window system starts.
const bool kUnwiredOnReset = [] {
  engine::Application::AddResetHook(Unwire);
  return true;
}();

}  // namespace

void MatchWindowSeams::Wire() {
  UIMatchDefeatController::CreateItemWrapper = [](ResourceId item, engine::GameObject* go,
                                                  std::function<void(ResourceId)> buy_cb) -> std::unique_ptr<IDefeatItemButton> {
    return std::make_unique<DefeatItemButton>(item, go, std::move(buy_cb));
  };
  UIMatchDefeatController::CreateWinStreakPart = [](engine::GameObject* item) -> std::unique_ptr<IDefeatWinStreakPart> {
    if (!item) return nullptr;
    engine::Ref<UIWinChallengePartInDefeat> part = item->GetComponent<UIWinChallengePartInDefeat>();
    if (!part) part = item->AddComponent<UIWinChallengePartInDefeat>();
    return std::make_unique<DefeatWinStreakPart>(part);
  };
  using MatchGame::LevelOutcome;
  UIMatchContinueController::HasUseAd2Resurrection = [] { return LevelOutcome::Instance()->HasUseAd2Resurrection(); };
  UIMatchContinueController::UseAdResurrection = [] { LevelOutcome::Instance()->UseAdResurrection(true); };
  UIMatchQuitController::LevelData = []() -> MatchGame::MatchLevelInfo* { return LevelOutcome::Instance()->LevelData(); };
  UIMatchQuitController::LevelClose = [] { return LevelOutcome::CloseValues(); };
}
