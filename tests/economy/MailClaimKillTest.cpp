// A process that keeps claiming room-reward mail is killed at random moments: every reopen finds each claimed
// mail's reward granted and its id gone from the save together, never one without the other.
#include <gtest/gtest.h>
#include <unistd.h>

#include "config/tables/MainDataConfigManager.h"
#include "economy/DiamondModel.h"
#include "economy/UserData.h"
#include "economy/mail/MailModel.h"
#include "storage/StorageTestSupport.h"
#include "storage/records/StorageMain.h"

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
          box->ClaimMail(
              mail,
              [](const MailModel::MailPtr& m) {
                UserData::Instance()->AddRes(m->GetRewards(), static_cast<int32_t>(ItemChangeReason::MailSystem));
              },
              nullptr);
          Manager()->SaveToLocal();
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

}  // namespace
