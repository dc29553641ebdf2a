// A process that keeps claiming room-reward mail is killed at random moments: every reopen finds each claimed
// mail's reward granted and its id gone from the save together, never one without the other. A process killed
// around the server's answer to a mail claim finds that mail's reward once after the restart.
#include <gtest/gtest.h>
#include <unistd.h>

#include "config/tables/MainDataConfigManager.h"
#include "economy/DiamondModel.h"
#include "economy/UserData.h"
#include "economy/mail/MailModel.h"
#include "storage/StorageTestSupport.h"
#include "storage/records/StorageMain.h"
#include "network/proto/mail.pb.h"

using namespace storage_testing;

namespace {

constexpr int32_t kMails = 4000;
constexpr int32_t kPerMail = 5;

class MailClaimKillTest : public StorageTest {
 protected:
  static void Prepare() {
    Quenlow::MainDataConfigManager::Instance()->InitConfigsFromText(
        R"({"global": [{}], "resource": [], "boosts": [], "sound": [], "bonus": [{"id": 1, "rewardid": 101, "num": 5}]})");
    MailModel::GetRoomNodeReward = [](int32_t id) -> std::optional<RoomRewardRow> {
      return RoomRewardRow{id, {1}, 1, {}};
    };
  }
  void TearDown() override {
    MailModel::GetRoomNodeReward = nullptr;
    StorageTest::TearDown();
  }
  QuenlowSDK::Storage::StorageMailData& Saved() { return Get<QuenlowSDK::Storage::StorageMain>()->MailData(); }
};

TEST_F(MailClaimKillTest, AKillWhileClaimingKeepsEachGrantWithItsClaim) {
  int lastLeft = kMails;
  KillWhileWriting(
      20, 20261231,
      [&](const std::function<void()>& ready) {
        InitManager();
        Prepare();
        if (Saved().RoomRewards().Count() == 0 && DiamondModel::Instance()->DiamondNumber() == 0) {
          std::vector<int32_t> ids;
          for (int32_t i = 1; i <= kMails; ++i) ids.push_back(i);
          Saved().RoomRewards().AddRange(ids);
          Manager()->SaveToLocal();
          Manager()->WaitForSaves();
        }
        ready();
        auto* box = MailModel::Instance();
        box->ReadSavedNodeReward();
        for (const auto& mail : box->MailList()) {
          // The model grants and commits with the mail's removal.
          box->ClaimMail(mail, nullptr, nullptr);
        }
        Manager()->WaitForSaves();
        for (;;) pause();
      },
      [&](int round) {
        const int32_t left = Saved().RoomRewards().Count();
        const int32_t claimed = kMails - left;
        EXPECT_EQ(DiamondModel::Instance()->DiamondNumber(), claimed * kPerMail)
            << "round " << round << ": " << claimed << " mails claimed";
        EXPECT_LE(left, lastLeft) << "round " << round;
        lastLeft = left;
      },
      // Up to 100 ms: an instrumented build reads the 4000 mails for longer than the default.
      100000);
  EXPECT_LT(lastLeft, kMails) << "the kills came after some claims";
}

// Runs frames until every request of the double is answered by `answer` (name, body -> reply body).
void AnswerAll(ScriptedTransport& transport,
               const std::function<std::string(const std::string&, const std::string&)>& answer) {
  for (int frame = 0; frame < 200; ++frame) {
    while (!transport.pending.empty()) {
      auto r = transport.Take();
      r.done(0, "", answer(r.name, r.body));
    }
    engine::Application::Tick(1.0f / 60.0f);
  }
}

TEST_F(MailClaimKillTest, AKillAroundTheServersAnswerToAClaimGrantsItOnceAfterTheRestart) {
  using namespace QuenlowSDK::Network::API::Protocol;
  constexpr int32_t kReward = 10;
  auto serverClaimed = [](const std::string& name, const std::string& body) -> std::string {
    if (name == "CCheckClaimMails") {
      CCheckClaimMails asked;
      asked.ParseFromString(body);
      SCheckClaimMails reply;
      for (const auto& id : asked.mail_ids()) (*reply.mutable_check_result())[id] = true;  // the server claimed it
      return reply.SerializeAsString();
    }
    return std::string();  // the list: the claimed mail is no longer there
  };
  KillWhileWriting(
      12, 20270101,
      [&](const std::function<void()>& ready) {
        InitManager();
        Login();
        transport->Reinstall();
        // One new mail per round, named by the rounds granted so far.
        const std::string id = "m" + std::to_string(DiamondModel::Instance()->DiamondNumber() / kReward);
        SListMail list;
        auto* mail = list.add_mails();
        mail->set_mail_id(id);
        auto* reward = mail->add_rewards();
        reward->set_reward_id(101);
        reward->set_reward_value(kReward);
        auto* box = MailModel::Instance();
        box->OnResponseMailList(list);
        box->ClaimMail(box->MailList().back(), nullptr, nullptr);
        for (int i = 0; i < 10 && transport->pending.empty(); ++i) engine::Application::Tick(1.0f / 60.0f);
        ASSERT_EQ(transport->pending.size(), 1u);
        auto claim = transport->Take();
        SClaimMail echo;
        echo.set_mail_id(id);
        ready();
        claim.done(0, "", echo.SerializeAsString());
        for (int i = 0; i < 3; ++i) engine::Application::Tick(1.0f / 60.0f);
        Manager()->WaitForSaves();
        for (;;) pause();
      },
      [&](int round) {
        Login();
        MailModel::Instance()->RequestMailList();
        AnswerAll(*transport, serverClaimed);
        EXPECT_EQ(MailModel::Instance()->PendingClaims().size(), 0u) << "round " << round;
        EXPECT_EQ(DiamondModel::Instance()->DiamondNumber(), kReward * (round + 1))
            << "round " << round << ": each claimed mail granted once";
      });
}

}  // namespace
