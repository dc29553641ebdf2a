// The window over the match-3 board for the whole level: booster buttons, settings group, the booster-use overlay,
// the top bar's refresh and the level's start, win and loss flow with its analytics.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "economy/ResourceId.h"
#include "engine/core/Event.h"
#include "framework/core/EventDispatcher.h"
#include "match3/BlockType.h"
#include "match3/InputData.h"
#include "match3/LevelOutcome.h"
#include "match3/MatchLevelInfo.h"
#include "monetisation/StrategySubSystem.h"
#include "ui/UIBundleBase.h"
#include "ui/UIWindow.h"
#include "ui/match3/PowerButtonWrapper.h"

class UIMatchGameMainController : public UIWindow, public IInGameBundleHolder, public MatchGame::ILevelOutcomeView {
 public:
  enum class EmojiType : int32_t { Idle = 1, Nervious = 2, Fail = 3, Succeed = 4 };

  static constexpr const char* WindowPath = "Match/UIMatchGameMain";
  static constexpr const char* RolePath = "Prefabs/UI/Match/MatchRole";
  // The name under which the window holds the board's input and pause (settings group, offers).
  static constexpr const char* Holder = "UIMatchGameMain";
  static inline engine::Ref<UIMatchGameMainController> Instance;

  // Once the match scene is visible.
  void Init();
  void ShowBottom(bool show);
  // The current attempt's record, kept by the level's outcome; null before the first level start.
  MatchGame::MatchLevelInfo* LevelData() { return MatchGame::LevelOutcome::Instance()->LevelData(); }
  bool HasUseAd2Resurrection() const { return MatchGame::LevelOutcome::Instance()->HasUseAd2Resurrection(); }
  void UseAdResurrection(bool used) { MatchGame::LevelOutcome::Instance()->UseAdResurrection(used); }
  void SetInGameBundle(std::shared_ptr<BundleDiscountJson> bundle) override;
  const BundleDiscountJson* InGameBundle() const { return m_InGameBundle.get(); }
  void ClickPower(BlockType bt);
  void OnClickedAdd(ResourceId id);
  void ShowPropMask(bool show);
  void UpdateNPCFace(EmojiType face);
  EmojiType CurEmoji() const { return curEmojiType; }
  void OnRetryClicked();

  void OnSetClicked();
  void OnQuitClicked();
  void OnGiftClicked();
  void OnMusicClicked();
  void OnSoundClicked();
  void OnButtonVibrateClicked();
  void OnClickCancelHammer() { OnClickCancel(); }
  void OnClickCancelHorizon() { OnClickCancel(); }
  void OnClickCancelVertical() { OnClickCancel(); }
  void OnClickCancelShuffle() { OnClickCancel(); }

  bool IsWin() const { return m_IsWin; }
  bool IsSetShow() const { return m_IsSetShow; }
  bool Inited() const { return m_Inited; }
  PowerButtonWrapper* PowerButton(ResourceId id);

  // The level outcome's values, by the names the window has always offered.
  static MatchGame::MatchLevelClose CloseValues() { return MatchGame::LevelOutcome::CloseValues(); }
  static int32_t StartFunnel(int32_t level) { return MatchGame::LevelOutcome::StartFunnel(level); }
  static int32_t SuccessFunnel(int32_t level) { return MatchGame::LevelOutcome::SuccessFunnel(level); }
  static int32_t BoardShowFunnel(int32_t level) { return MatchGame::LevelOutcome::BoardShowFunnel(level); }
  static int32_t PassEvent(int32_t level) { return MatchGame::LevelOutcome::PassEvent(level); }

  // What the level's outcome asks the window to show.
  void OnLevelStart(bool retry) override;
  void OnLevelWin() override;
  void OnBonusPlayed() override;
  void OnLevelLose() override;
  // The back key in a level: the quit window while the level is played; the in-level window itself stays.
  bool OnBack() override;
  ~UIMatchGameMainController() override;

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const WindowArgs& args) override;
  void OnCloseWindow(bool destroy) override;
  void LateUpdate() override;

 private:
  void Listen(const char* type, void (UIMatchGameMainController::*handler)(Framework::BaseEvent&));
  void OnGameCreateDone(Framework::BaseEvent&);
  void OnPowerEnd(Framework::BaseEvent&);
  void OnPowerConsume(Framework::BaseEvent& e);
  void OnVerticalReady(Framework::BaseEvent&);
  void OnVerticalEnd(Framework::BaseEvent&);
  void OnResourceChange(Framework::BaseEvent& e);
  void OnSteped();
  void OnVictoryAniFinished();
  void OnVictoryInput(const MatchGame::InputData&);
  void ShowSucPanel();
  void OnClickCancel();
  void ResumeBoard();
  // The settings group closed the way its button closes it: its input hold given back.
  void CloseSetGroup();
  void RefreshGiftBadge();
  void ShowSetButtons(bool show);
  void RefreshCloseMarks();
  void ShowLevelType();
  void InitRole();
  // The board's background: the guide picture before the first win, then the home room as it was last seen.
  void InitLevelBG();
  engine::Routine RegisterFlyPointsNextFrame();
  engine::Routine EnterNextFrame();
  void SetWindowCameraDepth(float depth);
  void Bind(const std::string& path, void (UIMatchGameMainController::*handler)());

  std::map<ResourceId, PowerButtonWrapper> m_PowerBtns;
  bool m_GameCreated = false;
  bool m_Inited = false;
  bool m_IsWin = false;
  bool m_IsSetShow = false;
  bool m_SucShown = false;
  engine::Ref<engine::Animator> m_SetAni, m_BottomAni, m_TopAni, m_RoleAni;
  EmojiType curEmojiType = EmojiType::Idle;
  float m_AniTimeCount = 0;
  std::shared_ptr<BundleDiscountJson> m_InGameBundle;
  engine::Ref<engine::GameObject> tfVibrateBtn;
  int32_t frameCount = 5;

  std::vector<std::pair<std::string, Framework::EventListener>> m_Listeners;
  std::optional<engine::EventToken> m_StepToken;
};
