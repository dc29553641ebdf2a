// The base of a seasonal event: the hooks the game asks at each point an event may change, with their neutral
// answers, and the bookkeeping of the event's open dates in the save data.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "framework/utils/ResData.h"
#include "progress/activity/ActivityControlDataJson.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class TableRoom_Node;

namespace Quenlow {

class Activity {
 public:
  explicit Activity(::ActivityType type) : Type(type) {}
  virtual ~Activity() = default;

  const ::ActivityType Type;
  // The stored entry's finished flag; an event never opened counts as finished (with a warning).
  bool IsFinished() const;
  // The stored end date, read once.
  engine::WallClock::DateTime EndTime();
  // Starts the wanted guide once; false when there is none or it does not start.
  bool TryGuide();

  virtual std::string ChangeInGameBoardAppearence() { return {}; }
  virtual std::string GetEntranceOnMain() = 0;
  virtual void Update(float /*deltatime*/) {}
  virtual void BindMainEntrance(engine::GameObject* /*go*/) {}
  virtual void UpdatePlayBtn(engine::GameObject* /*go*/) {}
  virtual void UnBindMainEntrance() {}
  virtual void ActivityLevelPassed(int32_t /*ret*/) {}
  virtual void NormalLevelPassed(int32_t /*ret*/) {}
  virtual bool Change2ActivityLevel() { return false; }
  virtual int32_t GetCurActivityLevelID() { return -1; }
  virtual bool PopActivityGameSuc() { return false; }
  virtual void ClearActivityStorage() = 0;
  virtual bool ChangeTileGameMusic(const std::string& old, std::string& new_music) {
    new_music = old;
    return false;
  }
  virtual int32_t GetPopUpIntervalInSecond() { return -1; }
  virtual void PopUp() {}
  virtual bool PopAtReturnHome() { return false; }
  virtual bool ChangeInGameReviveDialog() { return false; }
  virtual engine::GameObject* GetReviveDialog(engine::Transform* /*root*/) { return nullptr; }
  virtual void AddActivityDecor4ReviveDialog(engine::Transform* /*root*/) {}
  virtual bool UseLeftCornerExitHome() { return false; }
  virtual bool ChangeDecoBubbleIcon(int32_t /*node_id*/, const std::string& org_icon, std::string& change_icon) {
    change_icon = org_icon;
    return false;
  }
  virtual std::function<void(engine::GameObject*)> GetReviveDialogChangeHandler() { return {}; }
  virtual bool GameRewardExtra(const std::function<void()>& /*ca*/) { return false; }
  virtual bool UpdateRoomBubble(const std::map<int32_t, std::shared_ptr<TableRoom_Node>>& /*nodes*/) { return false; }
  virtual bool TryActivityBubbleClick(const TableRoom_Node& /*node*/) { return false; }
  virtual std::string GetInGameTitle() { return {}; }
  virtual bool ActivityDoGuide() { return false; }
  virtual bool ChangeCurrencyShow(int32_t& tt) {
    tt = 0;
    return false;
  }
  virtual std::optional<std::vector<ResData>> AddDailyBonus(engine::Transform* /*act_root*/) { return std::nullopt; }
  virtual bool ExitActivityRoom() { return false; }
  virtual bool ShowEnterLevelTip(engine::GameObject* /*go*/) { return false; }
  virtual bool DecoDailyBonus(engine::Transform* /*t*/) { return false; }
  virtual int32_t GetActivityRoomID() { return 0; }
  virtual void Change2ActivityMain() {}
  virtual bool IsRoomInActivity(int32_t /*room_id*/) { return false; }
  virtual bool ActivityRoomEnter(int32_t /*room_id*/) { return false; }
  virtual std::string ChangeReviveADPlacement() { return {}; }
  virtual bool UseMainLevel() { return false; }
  virtual bool PopAfterGameSuc(const std::function<void()>& /*after_cb*/) { return false; }
  virtual bool PopBeforeRetry(const std::function<void()>& /*before_cb*/) { return false; }
  // Records the open date (first open, or reopened with a new date and cleared storage); false when the
  // player has already finished this opening.
  virtual bool Init(const ActivityControlDataJson& ad);

 protected:
  virtual void ActivityFinish();
  virtual void ActivityBegin() {}
  void SetGuide(int32_t id) { m_GuideID = id; }

  int32_t m_GuideID = 0;

 private:
  std::optional<engine::WallClock::DateTime> _endtime;
};

}  // namespace Quenlow
