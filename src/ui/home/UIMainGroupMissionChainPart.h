// The mission-chain panel of the home screen: the current mission's target, progress bar, reward and time left;
// after a won level it moves the earned amount onto the bar and completes missions one after another.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/utils/ResData.h"

namespace MatchGame {
struct MissionChainJson;
}
namespace engine {
class Animator;
}

// The bar animation on its own: values, time, the switch at ChangeTime and the end callback, run once.
struct MissionChainSliderAnim {
  static constexpr float ChangeTime = 0.1f;
  bool m_UpdateSlider = false;
  float m_SliderStart = 0, m_SliderEnd = 0;
  int32_t m_TextStart = 0, m_TextEnd = 0, m_TextBase = 0;
  float m_UpdateTime = 0;
  bool m_ChangeDest = false;
  float m_TotalUpdateTime = 0;
  std::function<void()> m_UpdateCB;

  void Start(float s_start, float s_end, int32_t t_start, int32_t t_end, int32_t t_total, float total_time,
             bool change_dest, std::function<void()> cb);
  // Advances by dt; `onChange` runs when the time passes ChangeTime with a switch set. Writes the bar value and
  // the label numbers; runs the end callback once when the time is reached.
  void Advance(float dt, float& bar, int32_t& text, const std::function<void()>& onChange);
};

class UIMainGroupMissionChainPart : public engine::Behaviour {
 public:
  static inline const std::string PrefabPath = "Prefabs/UI/Home/MainUIMissionChainItem";
  static constexpr float ChangeTime = MissionChainSliderAnim::ChangeTime;
  static constexpr float TotalUpdateTime = 0.7f;
  static constexpr float ResetTime = 0.35f;

  void Refresh();
  void UpdateTime();
  void SetData(const MatchGame::MissionChainJson* mcj);
  void SetProgress(const MatchGame::MissionChainJson* mcj, int32_t cur);
  void FillChestReward(engine::GameObject* go, int32_t bonus_id);
  void HideReward();
  void StartUpdate(float s_start, float s_end, int32_t t_start, int32_t t_end, int32_t t_total, float total_time,
                   bool change_dest, const MatchGame::MissionChainJson* dest, std::function<void()> cb);
  void UpdateSlider(float dt);
  void OnChangeDest();
  void Reset(std::function<void()> cb);
  void UpGrade();
  void DoMissionLevelUpdate(int32_t cur, int32_t total);
  void OnClicked();
  void OnChestClicked();

  // For the home screen and tests.
  bool Animating() const { return m_Anim.m_UpdateSlider; }
  float AnimLength() const { return m_Anim.m_TotalUpdateTime; }
  const MatchGame::MissionChainJson* CurMission() const { return m_CurMission; }
  size_t ChestRewardClones() const { return m_ChestRewards.size(); }
  // Runs when a sequence wants the home state's pending checks, and when the finished chain's panel should go.
  std::function<void()> onExternalCheck;
  std::function<void()> onFinishChain;

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  engine::GameObject* Child(const std::string& path) const;
  void Hook();
  void SetLabel(int32_t cur, int32_t base);
  void OpenRewards(std::vector<ResData> rewards, std::function<void()> closed);

  engine::Ref<engine::Slider> m_Slider;
  engine::Ref<engine::Text> m_SlideText;
  engine::Ref<engine::Image> m_TargetIcon;
  engine::Ref<engine::Image> m_RewardIcon;
  engine::Ref<engine::Image> m_ChestIcon;
  engine::Ref<engine::Text> m_RewardText;
  engine::Ref<engine::Text> m_TimeText;
  const MatchGame::MissionChainJson* m_CurMission = nullptr;
  float m_TimeCount = 0;
  engine::Ref<engine::Animator> m_ChestBubbleAni;
  engine::Ref<engine::GameObject> m_ChestReward1;
  engine::Ref<engine::GameObject> m_ChestRewardAddRaw;
  std::vector<engine::Ref<engine::GameObject>> m_ChestRewards;
  engine::Ref<engine::Transform> m_ChestBubbleRoot;
  engine::Ref<engine::Image> m_CoinIcon;
  engine::Ref<engine::Text> m_CoinText;
  MissionChainSliderAnim m_Anim;
  const MatchGame::MissionChainJson* m_DestTarget = nullptr;
};
