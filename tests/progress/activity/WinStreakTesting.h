// A win streak listed as the activity list would bring it: running 30 days from `kStart`, its robots falling out
// at one fixed rate, a prize of 1,000 coins.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "progress/activity/Model.h"
#include "progress/activity/TMWinStreak.h"

namespace winstreak_testing {

constexpr int64_t kStart = 1767139200000LL;  // 2025-12-31 00:00 UTC
constexpr int64_t kDay = 86400000LL;

// Lists the streak under `id` with the activity model; the caller checks it is valid.
inline void ListStreak(const std::string& id) {
  Activity::Model::Instance()->Init(nullptr);
  nlohmann::json config = {
      {"base",
       {{{"TurnTime", 86400},
         {"TimeLimit", 7200},
         {"FailWaitTime", 600},
         {"HardControllCnt", {60, 30, 10}},
         {"HardControllMin", {40, 18, 5}},
         {"HardControllMax", {55, 28, 9}},
         {"RewardCnt", {1000}}}}},
      {"outrate", {{{"LevelRange", 99999}, {"OutRateMin", {12, 12, 12}}, {"OutRateMax", {12, 12, 12}}, {"UpRate", 5}}}},
      {"robot", nlohmann::json::array()}};
  QuenlowSDK::Network::API::Protocol::SGetResActivities list;
  auto* e = list.add_activities();
  e->set_activity_type(Activity::TMWinStreak::Model::kType);
  e->set_activity_id(id);
  e->set_start_time(static_cast<uint64_t>(kStart));
  e->set_end_time(static_cast<uint64_t>(kStart + 30 * kDay));
  e->set_reward_end_time(static_cast<uint64_t>(kStart + 31 * kDay));
  e->set_config(config.dump());
  Activity::Model::Instance()->ParseForTest(list);
}

}  // namespace winstreak_testing
