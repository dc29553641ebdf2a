// The home entry and its check chain: every step in order, one thing at most per run, in gate order; from
// home the chain stops after the mail.
#include <algorithm>
#include <string>
#include <vector>

#include "app/ClientMgr.h"
#include "app/GameStates.h"
#include "economy/mail/MailModel.h"
#include "engine/ui/Screen.h"
#include "framework/core/Main.h"
#include "framework/core/StandInCalls.h"
#include "support/AudioProbe.h"
#include "support/EngineTest.h"
#include "support/SdkLogCapture.h"
#include "ui/UIManager.h"

namespace {

class HomeCheckChainTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::testing::CaptureSdkLog(log);
    saved = Home()->GatedChecks();
  }
  void TearDown() override {
    Home()->GatedChecks() = saved;
    EngineTest::TearDown();
  }
  static StateInHome* Home() { return StateInHome::Instance(); }
  // Every gated check records that it ran; those named in `showing` show something.
  void Script(const std::vector<std::string>& showing) {
    for (auto& check : Home()->GatedChecks()) {
      std::string name = check.gate.empty() ? "battle pass result" : check.gate;
      bool shows = std::find(showing.begin(), showing.end(), name) != showing.end();
      check.show = [this, name, shows] {
        ran.push_back(name);
        return shows;
      };
    }
  }
  std::vector<StateInHome::HomeCheck> saved;
  std::vector<std::string> ran;
};

class NoSubSystemsGame : public Framework::Game {
 protected:
  void _InitSubSystems() override {}
};

// The sub-systems the entry reaches show nothing, so each entry runs every step it has.
TEST_F(HomeCheckChainTest, TheHomeEntryRunsEveryStepInOrderAndLeavingTheRoomUndoesIt) {
  engine::Screen::SetResolution(1080, 1920);
  UIManager::Instance()->Init();
  NoSubSystemsGame game;
  struct Case {
    SceneType from;
    std::vector<std::string> calls;
  };
  // The ad counters and the video shop are real: no stand-in is reached on either entry.
  const std::vector<Case> cases = {{SceneType::Home, {}}, {SceneType::MatchGame, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.from == SceneType::Home ? "from home" : "from a level");
    ClientMgr::Instance()->EnterScene = c.from;
    Framework::StandInCalls::Clear();
    QuenlowSDK::Audio::AudioManager::StopAllMusic(0.0f);
    log.clear();
    bool entered = false;
    Home()->Enter(game, [&] { entered = true; }, {});
    // From a level the entry waits a second.
    EXPECT_EQ(entered, c.from != SceneType::MatchGame);
    RunSeconds(1.1f);
    EXPECT_TRUE(entered);
    EXPECT_EQ(Framework::StandInCalls::All(), c.calls);
    // The activity list is asked for on every entry (without a server, the packaged one is read).
    EXPECT_TRUE(LogContains("Activity -> 开始请求服务器活动配置") ||
                LogContains("Activity -> 活动: no server, the packaged activity list is used"));
    EXPECT_NE(UIManager::Instance()->GetOpenedWindowByPath("Home/UIDecorationMain"), nullptr);
    EXPECT_EQ(audio_testing::CurrentMusicName(), "bgm_room_1");
    EXPECT_TRUE(audio_testing::CurrentMusic()->loop);
    EXPECT_TRUE(Home()->doCheck);
    EXPECT_FALSE(LogContains("Enter Home check interrupted by"));

    Framework::StandInCalls::Clear();
    Home()->Exit(game);
    EXPECT_TRUE(Framework::StandInCalls::All().empty());
    UIManager::Instance()->CloseWindow("Home/UIDecorationMain", true);
    RunFrames(1);
  }
}

TEST_F(HomeCheckChainTest, TheLeastFormsShowNothingAndTheChainRunsToItsEnd) {
  ClientMgr::Instance()->EnterScene = SceneType::MatchGame;
  Home()->ExternalCheck();
  EXPECT_TRUE(Home()->doCheck);
  EXPECT_TRUE(LogContains("CheckSomething"));
  EXPECT_FALSE(LogContains("Enter Home check interrupted by"));
}

TEST_F(HomeCheckChainTest, TheFirstCheckThatShowsSomethingEndsTheRun) {
  struct Case {
    SceneType from;
    std::vector<std::string> showing;
    std::vector<std::string> ran;
    std::string interruptedBy;  // empty: ran to its end
  };
  const std::vector<std::string> homeRun = {"CheckMissionChain", "battle pass result", "CheckBattlePassGuide",
                                            "CheckTMEntranckGuide", "RewardMail"};
  std::vector<std::string> levelRun = homeRun;
  // Like-us and rate-us are checks of the state, but not in the chain.
  levelRun.insert(levelRun.end(), {"CheckRVShop", "BundlePopup"});
  const std::vector<Case> cases = {
      {SceneType::MatchGame, {"CheckBattlePassGuide", "RewardMail"},
       {"CheckMissionChain", "battle pass result", "CheckBattlePassGuide"}, "CheckBattlePassGuide"},
      {SceneType::MatchGame, {"CheckMissionChain"}, {"CheckMissionChain"}, "CheckMissionChain"},
      // The battle pass result has no gate: what it shows does not stop the chain there.
      {SceneType::MatchGame, {"battle pass result"},
       {"CheckMissionChain", "battle pass result", "CheckBattlePassGuide"}, "CheckBattlePassGuide"},
      {SceneType::MatchGame, {"BundlePopup"}, levelRun, "BundlePopup"},
      // From home the chain ends after the mail, before the shop and the bundle.
      {SceneType::Home, {"CheckRVShop", "BundlePopup"}, homeRun, ""},
      {SceneType::Home, {"RewardMail", "CheckRVShop"}, homeRun, "RewardMail"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.showing.front() + (c.from == SceneType::Home ? " from home" : " from a level"));
    ClientMgr::Instance()->EnterScene = c.from;
    Script(c.showing);
    ran.clear();
    log.clear();
    Home()->ExternalCheck();
    EXPECT_EQ(ran, c.ran);
    if (c.interruptedBy.empty())
      EXPECT_FALSE(LogContains("Enter Home check interrupted by"));
    else
      EXPECT_TRUE(LogContains("Enter Home check interrupted by " + c.interruptedBy));
  }
}

// Every run asks for the mailbox, not only the visit's first, which a reward flight or a guide may end early.
TEST_F(HomeCheckChainTest, EveryRunAsksForTheMailbox) {
  for (SceneType from : {SceneType::Home, SceneType::MatchGame}) {
    ClientMgr::Instance()->EnterScene = from;
    log.clear();
    Home()->ExternalCheck();
    EXPECT_TRUE(LogContains("Start RequestMailList")) << (from == SceneType::Home ? "from home" : "from a level");
  }
}

// Mail a reply brought during the visit is offered by the next run of the checks.
TEST_F(HomeCheckChainTest, MailThatCameDuringTheVisitOpensTheMailboxAtTheNextRun) {
  engine::Screen::SetResolution(1080, 1920);
  UIManager::Instance()->Init();
  ClientMgr::Instance()->EnterScene = SceneType::Home;
  Home()->ExternalCheck();
  EXPECT_EQ(UIManager::Instance()->GetOpenedWindowByPath("Home/UIMail"), nullptr);

  QuenlowSDK::Network::API::Protocol::SListMail reply;
  auto* mail = reply.add_mails();
  mail->set_mail_id("late");
  mail->mutable_mail_info()->set_title("Late");
  MailModel::Instance()->OnResponseMailList(reply);
  ASSERT_TRUE(MailModel::Instance()->HasUnReadMail());
  log.clear();
  Home()->ExternalCheck();
  EXPECT_NE(UIManager::Instance()->GetOpenedWindowByPath("Home/UIMail"), nullptr);
  EXPECT_TRUE(LogContains("Enter Home check interrupted by RewardMail"));
}

}  // namespace
