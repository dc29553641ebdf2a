// The red-point centre: a tree of badge values keyed by dotted paths; a set leaf updates every ancestor.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "framework/core/Manager.h"
#include "engine/routines/Routine.h"
#include "services/RedPointCfgModel.h"

// Holds the badge tree for the whole game as a singleton that works on nodes owned by the
// configuration model. Init has to run before values are set, since without a table no key is
// found and Set just logs and returns. Callers write leaves through Set and read any node through
// Get or FindKey.
class RedPointCenter : public Framework::Singleton<RedPointCenter> {
 public:
  static constexpr const char* ContactUsRedPointKey = "menu.set.contact_us";
  static constexpr const char* DailyBonusRedPointKey = "menu.dailybonus";
  // A key without a dot has no prefix to look up, so its node never gets a parent.
  static constexpr const char* SelectMapKey = "SelectMapKey";
  static constexpr const char* RedPointType_RvShop = "RedPointType_RvShop";
  static constexpr const char* RedPointTypeWinStreak2 = "RedPointTypeWinStreak2";
  static constexpr const char* RedPointTypeBeginnerHelp = "RedPointTypeBeginnerHelp";
  static constexpr const char* RedPointTypeRouletteDraw = "RedPointTypeRouletteDraw";
  static constexpr const char* RedPointTypeStepBundle = "RedPointTypeStepBundle";
  static constexpr const char* RedPointTypeSportsWinStreak = "RedPointTypeSportsWinStreak";
  static constexpr const char* RedPointTypeFlyBack = "RedPointTypeFlyBack";
  static constexpr const char* RedPointTypeFlyBack_Login = "RedPointTypeFlyBack.Login";
  static constexpr const char* RedPointTypeFlyBack_FT = "RedPointTypeFlyBack.FT";
  // The dots, not the constant's name, decide the place in the tree: this one belongs under
  // "RedPointTypeFlyBack.FT", beside the Task branch.
  static constexpr const char* RedPointTypeFlyBack_FinalReward = "RedPointTypeFlyBack.FT.FinalReward";
  static constexpr const char* RedPointTypeFlyBack_Task = "RedPointTypeFlyBack.FT.Task";
  static constexpr const char* RedPointTypeFlyBack_Task_Day1 = "RedPointTypeFlyBack.FT.Task.Day1";
  static constexpr const char* RedPointTypeFlyBack_Task_Day2 = "RedPointTypeFlyBack.FT.Task.Day2";
  static constexpr const char* RedPointTypeFlyBack_Task_Day3 = "RedPointTypeFlyBack.FT.Task.Day3";
  static constexpr const char* RedPointTypeFlyBack_Task_Day4 = "RedPointTypeFlyBack.FT.Task.Day4";
  static constexpr const char* RedPointTypeFlyBack_Task_Day5 = "RedPointTypeFlyBack.FT.Task.Day5";
  static constexpr const char* RedPointTypeFlyBack_Task_Day6 = "RedPointTypeFlyBack.FT.Task.Day6";
  static constexpr const char* RedPointTypeFlyBack_Task_Day7 = "RedPointTypeFlyBack.FT.Task.Day7";
  static constexpr const char* BPEvent = "bpevent";
  // Not a child of "bpevent", because prefixes are cut at dots.
  static constexpr const char* BPEventOther = "bpeventother";
  static constexpr const char* RedPointTypeEndlessBundle = "RedPointTypeEndlessBundle";

  std::string EventKey = "RedPoint:";

  void Init();
  void Set(const std::string& key, int32_t value);
  int32_t Get(const std::string& key) const;
  // The node stays owned by the table, so callers must not delete it; null means an unknown key or
  // a call before Init.
  RedPointConfig* FindKey(const std::string& key, bool flag = false) const;
  bool Inited() const { return _redPointCfgs != nullptr; }

 private:
  friend class Framework::Singleton<RedPointCenter>;
  RedPointCenter() = default;
  void InitCfg();
  void Upup(RedPointConfig* node);
  static engine::Routine SendAtEndOfFrame(int32_t index, int32_t value);

  // Borrowed from the model, and null until Init. The const covers the map, not the nodes it
  // points to, whose values change.
  const RedPointCfgModel::Table* _redPointCfgs = nullptr;
};
