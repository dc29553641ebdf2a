// The level record: every close sends the whole record as the level-info message, with each field at its number.
#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "analytics/BIManager.h"
#include "match3/MatchLevelInfo.h"
#include "network/proto/halvory_bi.pb.h"

namespace {

using halvory_bi::BiEventHalvory;
using MatchGame::MatchLevelClose;
using MatchGame::MatchLevelInfo;
using MatchGame::MatchLevelStart;
using std::chrono::milliseconds;

std::vector<BiEventHalvory::LevelInfo> SentLevelInfos() {
  std::vector<BiEventHalvory::LevelInfo> out;
  for (const auto& e : QuenlowSDK::Network::BI::BIManager::Instance()->QueueSnapshot()) {
    BiEventHalvory event;
    if (event.ParseFromString(e.payload()) && event.payload_case() == BiEventHalvory::kLevelInfo)
      out.push_back(event.level_info());
  }
  return out;
}

TEST(MatchLevelInfoTest, EveryFieldReachesItsNumberInTheMessage) {
  QuenlowSDK::Network::BI::BIManager::Instance()->ClearQueue();
  MatchLevelInfo info;
  const auto t0 = MatchLevelInfo::Clock::now();
  info.Init({1, 2, 3, 10, true, true, true, 21, 22}, t0);
  info.Quit({4, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}, t0 + milliseconds(4600));
  auto sent = SentLevelInfos();
  ASSERT_EQ(sent.size(), 1u);
  // Each field carries a distinct value, so a swapped pair or a wrong number shows up here.
  const auto* d = BiEventHalvory::LevelInfo::descriptor();
  const auto* r = BiEventHalvory::LevelInfo::GetReflection();
  const uint32_t expected[23] = {0, 1, 2, 3, 4, 5, 0, 1, 1, 1, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22};
  for (int n = 1; n <= 22; ++n) {
    SCOPED_TRACE(n);
    const auto* f = d->FindFieldByNumber(n);
    ASSERT_NE(f, nullptr);
    if (n == 6)
      EXPECT_EQ(r->GetString(sent[0], f), "quit");
    else
      EXPECT_EQ(r->GetUInt32(sent[0], f), expected[n]);  // play time 4.6 s rounds to 5
  }
  // The message reads back whole from its bytes.
  BiEventHalvory::LevelInfo back;
  ASSERT_TRUE(back.ParseFromString(sent[0].SerializeAsString()));
  EXPECT_EQ(back.SerializeAsString(), sent[0].SerializeAsString());
}

TEST(MatchLevelInfoTest, ALossThenContinueAndWinSendsTwiceFromTheSameStartAndARetryStartsAgain) {
  QuenlowSDK::Network::BI::BIManager::Instance()->ClearQueue();
  MatchLevelInfo info;
  const auto t0 = MatchLevelInfo::Clock::now();
  MatchLevelStart start;
  start.total_step = 20;
  info.Init(start, t0);
  MatchLevelClose lose;
  lose.power_hammer = 1;
  lose.rocket_gen_count = 3;
  info.Fail(lose, t0 + milliseconds(30400));
  MatchLevelClose win = lose;
  win.add_five_count = 1;
  win.left_step_count = 2;
  info.Win(win, t0 + milliseconds(61500));

  // A retry: a new record and start time; the board's special counts restart, the booster counts do not.
  MatchLevelInfo retry;
  retry.Init(start, t0 + milliseconds(70000));
  MatchLevelClose again;
  again.power_hammer = 2;
  retry.Fail(again, t0 + milliseconds(80000));
  // A clock set back during play reports no time rather than a wrapped one.
  retry.Fail(again, t0);

  auto sent = SentLevelInfos();
  ASSERT_EQ(sent.size(), 4u);
  struct Row {
    std::string result;
    uint32_t add_five, play_time, hammer, rocket_gen, left_step;
  };
  const Row rows[] = {{"fail", 0, 30, 1, 3, 0}, {"pass", 1, 62, 1, 3, 2}, {"fail", 0, 10, 2, 0, 0}, {"fail", 0, 0, 2, 0, 0}};
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(sent[i].level_result(), rows[i].result);
    EXPECT_EQ(sent[i].add_five_count(), rows[i].add_five);
    EXPECT_EQ(sent[i].level_play_time(), rows[i].play_time);
    EXPECT_EQ(sent[i].power_hammer(), rows[i].hammer);
    EXPECT_EQ(sent[i].rocket_gen_count(), rows[i].rocket_gen);
    EXPECT_EQ(sent[i].left_step_count(), rows[i].left_step);
    EXPECT_EQ(sent[i].total_step(), 20u);
    EXPECT_EQ(sent[i].pre_rocket(), 0u);
  }
}

}  // namespace
