// Seasonal events: the events running for the player and the hook points where the game asks them, the
// first event that handles a point deciding; with no running event every point gives its neutral answer.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/EventDispatcher.h"
#include "framework/core/SubSystem.h"
#include "progress/activity/Activity.h"

class ActivitySubSystem : public Framework::GlobalSystem<ActivitySubSystem>, public Framework::IUpdatable {
 public:
  // Takes the open events of the configuration and of the player's stored open dates, then has their bundles
  // brought up to date; the answer loads the design data and creates the events.
  void Init();
  // The configured control rows ("activitycontrol" of the user-group configuration) whose window holds now and
  // whose level the player has passed, by type.
  static std::map<int32_t, ActivityControlDataJson> ConfiguredOpenings();
  bool IsInited() const { return m_Inited; }
  bool IsUpdateOver() const { return m_UpdatedState == 1 || m_UpdatedState == 2; }
  void Update(float deltatime) override;
  using SubSystem::Update;

  bool ShallHaveActivity() const { return !m_OpeningActivities.empty(); }
  std::vector<std::shared_ptr<Quenlow::Activity>> GetOpeningActivities() const;
  bool HasActivity() const { return m_Inited && !m_WorkingActivties.empty(); }
  std::shared_ptr<Quenlow::Activity> GetActivity(ActivityType at) const;
  template <typename T>
  std::shared_ptr<T> GetActivity() const {
    if (!m_Inited) return nullptr;
    for (const auto& a : m_WorkingActivties)
      if (auto t = std::dynamic_pointer_cast<T>(a)) return t;
    return nullptr;
  }
  void LevelPassed(int32_t ret);

  // The resource updater's answer: on success the design data are loaded and the open events created.
  void OnActivityResUpdateOver(bool suc);
  // Creates the event of a control row; no event class exists for any type, so none is made.
  void CreateActivity(const ActivityControlDataJson& row);

  // Hook points, over the running events (W) or the running unfinished ones (O).
  std::string ChangeTileGameMusic(const std::string& old);
  bool PopActivityGameSuc();
  bool PopAtReturnHome();
  std::shared_ptr<Quenlow::Activity> IsActivityChangeInGameReviveDialog();
  std::string ChangeInGameBoardAppearence();
  bool PopUpActivity();
  bool ActivityGuide();
  bool ShouldPlayActivityLevel();
  void TipPlayActivityLevel(engine::GameObject* go);
  void UpdateRoomBubble(const std::map<int32_t, std::shared_ptr<TableRoom_Node>>& exist);
  bool TryActivityBubbleClick(const TableRoom_Node& node);
  std::vector<ResData> AddDailyBonus(engine::Transform* act_root);
  bool GameRewardExtra(const std::function<void()>& ca);
  bool ActivityDoGuide();
  void DecoDailyBonus(engine::Transform* act_root);
  bool IsRoomInActivity(int32_t room_id);
  void ActivityRoomEnter(int32_t room_id);
  bool UseLeftCornerExitHome();
  std::string ChangeReviveADPlacement();
  bool UseMainLevel();
  bool ChangeCurrencyShow(int32_t& tt);
  void ExitActivityRoom();
  bool PopAfterGameSuc(const std::function<void()>& after_cb);
  bool PopBeforeRetry(const std::function<void()>& after_cb);
  std::string ChangeDecoBubbleIcon(int32_t node_id, const std::string& icon_name);

 protected:
  std::map<int32_t, ActivityControlDataJson> m_OpeningActivities;
  bool m_Inited = false;
  Framework::EventListener m_LevelFailed;
  int32_t m_UpdatedState = 0;
  std::vector<std::shared_ptr<Quenlow::Activity>> m_WorkingActivties;
  std::vector<std::shared_ptr<Quenlow::Activity>> m_Finished;

 private:
  const std::vector<std::shared_ptr<Quenlow::Activity>>& W() const;
  std::vector<std::shared_ptr<Quenlow::Activity>> O() const;
};
