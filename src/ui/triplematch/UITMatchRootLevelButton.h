// The lobby's play button: the next level and its difficulty, the level preparation on a tap, the lobby's
// guide target, and the golden-hatter streak icon beside it.
#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/routines/Routine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "framework/core/EventDispatcher.h"

class UITMatchRootLevelButton : public engine::Behaviour {
 public:
  static constexpr int32_t MAXLevel = 2147483647;
  static inline const std::string kStreakKey = "LobbyMain.LevelButton.Streak";
  static engine::GameObject* GetTopView() { return m_topView.get(); }

  void Awake() override;
  void OnDestroy() override;

  void RefreshUI();
  void OnLevelClick();
  bool CloseLock() const;
  bool TryShowGoldenHatterView();
  void ShowGoldenHatterView(int32_t level, bool anim);
  void OnLobbyRefreshShow(Framework::BaseEvent& evt);
  void OnMakeoverSelectSkip(Framework::BaseEvent& evt);

  engine::Ref<engine::Button> m_levelButton;
  engine::Ref<engine::GameObject> m_levelText, m_difficaltText;
  engine::Ref<engine::GameObject> m_normalFrame, m_hardFrame, m_superHardFrame;
  engine::Ref<engine::Image> m_pullIcon;

 private:
  engine::Routine AppearThenRelease();
  static inline engine::Ref<engine::GameObject> m_topView;
  Framework::EventListener refreshListener_;
  bool listening_ = false;
};
