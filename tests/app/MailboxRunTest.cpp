// The mailbox over the built game, online against the game test server and driven by taps through its control
// channel: mail put in the player's box while the first level is played is asked for on the first visit home,
// whose opening story and guide come first, and its button shows on that visit; the next visit offers its window.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "support/FirstHourPlayer.h"
#include "support/GameProcess.h"
#include "support/GameServer.h"

namespace {

using engine::testing::GameProcess;
using engine::testing::ScreenObject;
using halvory::testing::firsthour::Player;

class MailboxRunTest : public halvory::testing::firsthour::GameRunTest {};

TEST_F(MailboxRunTest, MailSentDuringTheFirstLevelShowsItsButtonOnTheFirstVisitHome) {
  engine::testing::GameServer server;
  HALVORY_REQUIRE_GAME_SERVER(server);
  GameProcess game(HALVORY_BINARY, dataDir, {}, ServerEnv(server));
  ASSERT_EQ(game.error(), "");
  Player player(game, 1);
  player.lastLevel = 1;

  // Once the player has logged in, the server holds a mail for them.
  nlohmann::json me;
  for (int i = 0; i < 400 && me.is_null(); ++i) {
    ASSERT_NE(player.Step(), Player::Did::Lost);
    for (const auto& r : server.Requests())
      if (r["name"] == "CLogin") me = server.Op({{"op", "account"}, {"deviceId", r["request"].value("device_id", "")}})["device"];
  }
  ASSERT_TRUE(me.is_string() || me.is_number()) << me.dump();
  nlohmann::json mail = {{"mail_id", "welcome"},
                         {"mail_info", {{"title", "Welcome"}, {"message", "A gift for the new home"}}},
                         {"rewards", nlohmann::json::array({{{"reward_id", 101}, {"reward_value", 10}}})}};
  server.Op({{"op", "mailbox"}, {"id", me}, {"mails", nlohmann::json::array({mail})}});

  // The first level won, the first visit home: the mail button shows while the level button still leads to the
  // second level, whatever the story and the guide do meanwhile.
  std::optional<std::string> levelShown;
  for (int i = 0; i < 1500 && !levelShown; ++i) {
    auto s = game.Dump();
    ASSERT_TRUE(s);
    for (const ScreenObject& o : s->objects)
      if (o.kind == "button" && o.path.find("LeftGroup/ButtonMail") != std::string::npos)
        if (const ScreenObject* level = s->Text("ButtonLevel/Root/TextLevel")) levelShown = level->text;
    if (!levelShown) {
      ASSERT_NE(player.Step(), Player::Did::Lost);
    }
  }
  ASSERT_TRUE(levelShown) << "the mail button never showed";
  EXPECT_EQ(*levelShown, "Level 2") << "the mail button first showed on a later visit";

  // The guide leads on into the second level; coming home from it, the mail window opens by itself.
  player.lastLevel = 2;
  std::optional<std::string> offeredAt;
  for (int i = 0; i < 1500 && !offeredAt; ++i) {
    auto s = game.Dump();
    ASSERT_TRUE(s);
    if (s->Button("UIMail (Clone)/Root/MailItem/RightGroup/ButtonClaim"))
      if (const ScreenObject* level = s->Text("ButtonLevel/Root/TextLevel")) offeredAt = level->text;
    if (offeredAt) break;
    // Past the path's last level the player only looks; the game goes on meanwhile.
    const Player::Did did = player.Step();
    ASSERT_NE(did, Player::Did::Lost);
    if (did == Player::Did::Waited) {
      ASSERT_TRUE(game.Frames(20));
    }
  }
  ASSERT_TRUE(offeredAt) << "the mail window was never offered";
  EXPECT_EQ(*offeredAt, "Level 3") << "offered on the first visit home after the guided one";
}

}  // namespace
