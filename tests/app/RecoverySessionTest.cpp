// After a damaged save is reset the player can play: the starting grants come again, in one commit with
// their mark and only once per reset however the start is killed, and energy refills offline.
#include <gtest/gtest.h>

#include <string>

#include "app/FirstRunGrant.h"
#include "app/PlayerSession.h"
#include "config/tables/MainDataConfigManager.h"
#include "economy/UserData.h"
#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/Clock.h"
#include "engine/core/Scene.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Screen.h"
#include "storage/StorageManager.h"
#include "storage/StorageTestSupport.h"
#include "storage/records/StorageTMatch.h"
#include "support/GlobalConfigTesting.h"
#include "support/SdkLogCapture.h"

namespace {

using QuenlowSDK::Storage::StorageManager;
using halvory::testing::Progress;

// One character of the stored save changed, as a bad sector or a stray write would; a Base64 letter for
// another, so that the text still decodes and the damage is met by the cipher or the JSON reader.
void ChangeOneCharacterOfTheSave() {
  std::string raw = engine::Prefs::GetString(StorageManager::storageKey);
  ASSERT_GT(raw.size(), 64u);
  char& c = raw[raw.size() / 2];
  c = c == 'A' ? 'B' : 'A';
  engine::Prefs::SetString(StorageManager::storageKey, raw);
  ASSERT_TRUE(engine::Prefs::Save());
}

struct StartingGrant {
  int32_t coins, diamonds, energy;
};
StartingGrant Grant() {
  const auto* global = Quenlow::MainDataConfigManager::Instance()->GlobalConfig();
  return {global->InitCoin, global->InitDiamond, global->MaxUserEnergy};
}

class ResetGrantTest : public storage_testing::StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    engine::testing::CaptureSdkLog(log);
  }
  // A played wallet, saved, then its save damaged.
  void PlayAndDamage(int32_t round) {
    auto* wallet = UserData::Instance();
    wallet->SetRes(ResourceId::Diamond, 7 + round);
    wallet->SetRes(ResourceId::Energy, 1);
    ASSERT_TRUE(Manager()->SaveToLocal());
    ASSERT_TRUE(Manager()->WaitForSaves());
    ChangeOneCharacterOfTheSave();
  }
};

// A start over a damaged save is killed anywhere: before, inside or after the commit that keeps the damaged
// copy, before or after its grant. The start that follows always holds exactly one starting grant.
TEST_F(ResetGrantTest, AGrantAfterAResetLandsOnceWhereverTheStartIsKilled) {
  InitManager();
  engine::testing::LoadGlobalConfigWith({});
  ASSERT_TRUE(FirstRun::Grant());
  const StartingGrant grant = Grant();
  ASSERT_GT(grant.diamonds + grant.energy, 0);
  ASSERT_NO_FATAL_FAILURE(PlayAndDamage(0));
  engine::Application::ResetForTests();  // no goodbye: the store is left as a killed run leaves it

  int regranted = 0;
  // Kills within 2 ms of the start land around the grant's commit; within 60 ms, mostly in the play after
  // it. A fast machine grants before most short kills, so those rounds go on until one came first.
  for (const int maxDelay : {2000, 60000}) {
    KillWhileWriting(
        20, 20260101 + maxDelay,
      [this](const std::function<void()>& ready) {
        ready();
        InitManager();
        engine::testing::LoadGlobalConfigWith({});
        FirstRun::Grant();
        // Play goes on and saves, as a session would.
        for (int i = 0; i < 400; ++i) {
          Get<QuenlowSDK::Storage::StorageTMatch>()->SetMainLevelFailCnt(i);
          Manager()->SaveToLocal();
          Manager()->WaitForSaves();
        }
      },
      [&](int round) {
        engine::testing::LoadGlobalConfigWith({});
        if (FirstRun::Grant()) ++regranted;
        auto* wallet = UserData::Instance();
        EXPECT_EQ(wallet->GetRes(ResourceId::Diamond), grant.diamonds) << "round " << round;
        EXPECT_EQ(wallet->GetRes(ResourceId::Coin), grant.coins) << "round " << round;
        EXPECT_EQ(wallet->GetRes(ResourceId::Energy), grant.energy) << "round " << round;
        EXPECT_TRUE(engine::Prefs::HasKey(StorageManager::runOnceKey));
        EXPECT_TRUE(engine::Prefs::HasKey(std::string(StorageManager::storageKey) + ".damaged"));
        // A later start over this save grants nothing more.
        ReopenAsNewRun();
        engine::testing::LoadGlobalConfigWith({});
        EXPECT_FALSE(FirstRun::Grant()) << "round " << round;
        PlayAndDamage(round + 1);
        engine::Application::ResetForTests();
      },
      maxDelay, [&] { return maxDelay > 2000 || regranted > 0; });
  }
  EXPECT_GT(regranted, 0) << "no start was killed before its grant landed";
}

TEST_F(ResetGrantTest, TheRecoveryLineSaysWhatWasKeptAndWhatThePlayerHasInWordsTrueOffline) {
  for (bool network : {false, true}) {
    SCOPED_TRACE(network ? "online" : "offline");
    transport->SetNetwork(network);
    InitManager();
    ASSERT_NO_FATAL_FAILURE(PlayAndDamage(network));
    ReopenAsNewRun();
    ASSERT_EQ(CountLog(engine::LogType::Error), 1u);
    const std::string& line = log.back().text;
    EXPECT_NE(line.find("kept as \"StorageData.damaged"), std::string::npos) << line;
    EXPECT_NE(line.find("no level passed, the starting coins, diamonds and energy given again"), std::string::npos)
        << line;
    EXPECT_EQ(line.find("server") != std::string::npos, network) << line;
    if (network) { EXPECT_NE(line.find("the server's copy replaces it"), std::string::npos) << line; }
    engine::Application::ResetForTests();
  }
}

class RecoverySessionTest : public halvory::testing::PlayerSession {
 protected:
  // A new process over the same data folder, with one character of the stored save changed first.
  void RestartWithTheSaveDamaged() {
    NewProcessOnTheSameData();
    ChangeOneCharacterOfTheSave();
    engine::Prefs::Close();
    log.clear();
    wins = losses = 0;
  }
};

TEST_F(RecoverySessionTest, AfterADamagedSaveTheNewPlayerWinsLevelOneStartsLevelTwoAndEnergyRefillsOffline) {
  // A player with a won level, saved.
  MatchGame::MatchGameMain* board = BootToLiveBoard();
  ASSERT_NE(board, nullptr);
  ListenForResults();
  PlayToEnd(board, false);
  ASSERT_EQ(wins, 1);
  RunSeconds(3);
  ASSERT_TRUE(StorageManager::Instance()->WaitForSaves());
  ASSERT_EQ(Now().passed, 1);

  ASSERT_NO_FATAL_FAILURE(RestartWithTheSaveDamaged());
  board = BootToLiveBoard();
  ASSERT_NE(board, nullptr) << "the first level never took taps after the recovery";
  size_t damageLines = 0;
  for (const auto& line : log) {
    if (line.text.find("stored \"StorageData\" is damaged") == std::string::npos) continue;
    ++damageLines;
    EXPECT_EQ(line.text.find("server"), std::string::npos) << "offline no server copy comes: " << line.text;
  }
  EXPECT_EQ(damageLines, 1u);
  const StartingGrant grant = Grant();
  const Progress start = Now();
  EXPECT_EQ(start.passed, 0);
  EXPECT_EQ(start.gold, grant.diamonds);
  EXPECT_EQ(start.stars, grant.coins);
  // The starting energy, less the first level's life if its start spent one.
  EXPECT_GE(start.lives, grant.energy - 1);
  EXPECT_LE(start.lives, grant.energy);

  ListenForResults();
  PlayToEnd(board, false);
  ASSERT_EQ(wins, 1);
  ASSERT_NO_FATAL_FAILURE(AfterWinToNextBoard(grant.coins + 1));
  EXPECT_EQ(Now().passed, 1);
  const int32_t lives = Now().lives;
  ASSERT_LT(lives, grant.energy) << "level 2's start spent a life";

  // An hour later, with no server: the refill has filled the energy again.
  clock->AdvanceMs(3600 * 1000);
  RunFrames(2);
  EXPECT_EQ(Now().lives, grant.energy);
}

}  // namespace
