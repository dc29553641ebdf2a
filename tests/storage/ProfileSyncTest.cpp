// Profile synchronisation: upload and login outcomes, conflicts, the request lock, kills while settling and refused server copies.
#include <algorithm>

#include "sdk/platform/DeviceHelper.h"
#include "analytics/BIManager.h"
#include "network/proto/profile.pb.h"
#include "sdk/core/SDKEvents.h"
#include "storage/StorageTestSupport.h"

using namespace storage_testing;
namespace Protocol = QuenlowSDK::Network::API::Protocol;
using QuenlowSDK::Network::API::ErrorCode;

namespace {

class ProfileSyncTest : public StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    InitManager();
    Login();
    // The first command's "x-device-id" makes and keeps the device id: made here, it moves no version later.
    QuenlowSDK::DeviceHelper::GetDeviceId();
    auto* hub = QuenlowSDK::EventManager::Instance();
    hub->Subscribe<QuenlowSDK::SDKEvents::ProfileConflictEvent>([this](QuenlowSDK::SDKEvents::ProfileConflictEvent&) { ++conflicts; });
    hub->Subscribe<QuenlowSDK::SDKEvents::ProfileReplacedEvent>([this](QuenlowSDK::SDKEvents::ProfileReplacedEvent&) { ++replaced; });
  }
  // The server's profile: a save whose StorageMain says notFirstPlay.
  static std::string ServerProfileReply(bool update, uint64_t version, bool force, std::string json = "") {
    Protocol::Profile p;
    p.set_json(json.empty() ? R"({"StorageMain":{"notFirstPlay":true},"StorageCommon":{"playerId":77}})" : json);
    p.set_version(version);
    p.set_force(force);
    if (update) {
      Protocol::SUpdateProfile r;
      *r.mutable_profile() = p;
      return r.SerializeAsString();
    }
    Protocol::SGetProfile r;
    *r.mutable_profile() = p;
    return r.SerializeAsString();
  }
  void Answer(int32_t code, const std::string& reply = "", const std::string& message = "msg") {
    ASSERT_FALSE(transport->pending.empty());
    auto req = transport->Take();
    req.done(code, message, reply);
    RunFrames(1);
  }
  void SetVersions(uint64_t l, uint64_t ack, uint64_t syn) {
    Manager()->SetLocalVersion(l);
    Manager()->SetRemoteVersionACK(ack);
    Manager()->SetRemoteVersionSYN(syn);
  }
  int conflicts = 0;
  int replaced = 0;
};

TEST_F(ProfileSyncTest, UploadCarriesTheLocalVersionAndAckOnlyRises) {
  SetVersions(10, 4, 7);  // an unconfirmed upload of 7 is out
  Manager()->UploadProfile();
  ASSERT_EQ(transport->pending.size(), 1u);
  Protocol::CUpdateProfile sent;
  ASSERT_TRUE(sent.ParseFromString(transport->pending.front().body));
  EXPECT_EQ(sent.profile().version(), 10u);
  EXPECT_EQ(sent.old_version(), 4u);
  EXPECT_EQ(Manager()->RemoteVersionSYN(), 7u);  // kept: the last upload was not confirmed
  EXPECT_TRUE(Manager()->syncLock());
  Manager()->UploadProfile();                     // refused while in flight
  EXPECT_EQ(transport->pending.size(), 1u);
  Answer(0, ServerProfileReply(true, 3, false));  // below ACK: ACK stays
  EXPECT_EQ(Manager()->RemoteVersionACK(), 4u);
  EXPECT_FALSE(Manager()->syncLock());
}

struct ConflictCase {
  const char* name;
  // Test lists show the case by name, not as raw bytes.
  friend void PrintTo(const ConflictCase& c, std::ostream* os) { *os << c.name; }
  bool atLogin;
  int32_t error;
  uint64_t serverVersion;  // ACK is 4, SYN 7, L 10
  bool force;
  uint64_t ack, syn, local;
  bool conflict, replacedSave, loginResult;
};

class ProfileOutcomeTest : public ProfileSyncTest, public ::testing::WithParamInterface<ConflictCase> {};

TEST_P(ProfileOutcomeTest, FollowsTheVersionRules) {
  const auto& c = GetParam();
  SetVersions(10, 4, 7);
  int loginCalls = 0;
  bool loginOk = false;
  if (c.atLogin)
    Manager()->GetOrCreateProfile([&](bool ok) {
      ++loginCalls;
      loginOk = ok;
    });
  else
    Manager()->UploadProfile();
  ASSERT_EQ(transport->pending.size(), 1u);
  Answer(c.error, ServerProfileReply(!c.atLogin, c.serverVersion, c.force));
  if (c.error == ErrorCode::PROFILE_NOT_EXISTS_ERROR) {
    ASSERT_EQ(transport->pending.size(), 1u);
    EXPECT_EQ(transport->pending.front().name, "CCreateProfile");
    EXPECT_TRUE(Manager()->syncLock());  // handed on to the creation
    Answer(0);
  }
  EXPECT_EQ(Manager()->RemoteVersionACK(), c.ack);
  EXPECT_EQ(Manager()->RemoteVersionSYN(), c.syn);
  EXPECT_EQ(Manager()->LocalVersion(), c.local);
  EXPECT_EQ(Manager()->InConflict(), c.conflict);
  EXPECT_EQ(conflicts, c.conflict ? 1 : 0);
  EXPECT_EQ(replaced, c.replacedSave ? 1 : 0);
  EXPECT_EQ(Get<StorageMain>()->NotFirstPlay(), c.replacedSave);
  EXPECT_FALSE(Manager()->syncLock());
  if (c.atLogin) {
    EXPECT_EQ(loginCalls, c.conflict ? 0 : 1);
    if (!c.conflict) {
      EXPECT_EQ(loginOk, c.loginResult);
    }
  }
}

constexpr int32_t k49 = ErrorCode::PROFILE_NOT_EXISTS_ERROR;
constexpr int32_t k50 = ErrorCode::PROFILE_VERSION_CONFLICTION_ERROR;

// After an upload SYN is 7 (ACK 4 < SYN 7 keeps it); a forced copy sets all three to its version.
INSTANTIATE_TEST_SUITE_P(
    Table, ProfileOutcomeTest,
    ::testing::Values(
        ConflictCase{"Upload50EqualsAck", false, k50, 4, false, 4, 4, 10, false, false, false},
        ConflictCase{"Upload50EqualsSyn", false, k50, 7, false, 7, 7, 10, false, false, false},
        ConflictCase{"Upload50Neither", false, k50, 20, false, 4, 7, 10, true, false, false},
        ConflictCase{"Upload50Forced", false, k50, 20, true, 20, 20, 20, false, true, false},
        ConflictCase{"Upload49Creates", false, k49, 0, false, 10, 7, 10, false, false, false},
        ConflictCase{"Upload500KeepsEverything", false, 6, 0, false, 4, 7, 10, false, false, false},
        ConflictCase{"Login50EqualsAck", true, k50, 4, false, 4, 4, 10, false, false, true},
        ConflictCase{"Login50EqualsSyn", true, k50, 7, false, 7, 7, 10, false, false, true},
        ConflictCase{"Login50Neither", true, k50, 20, false, 4, 7, 10, true, false, false},
        ConflictCase{"Login50Forced", true, k50, 20, true, 20, 20, 20, false, true, true},
        ConflictCase{"Login49Creates", true, k49, 0, false, 10, 7, 10, false, false, true},
        ConflictCase{"LoginOtherError", true, 5, 0, false, 4, 7, 10, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProfileSyncTest, RealConflictWaitsForTheChoiceAndKeepingLocalOverwritesTheServerNext) {
  SetVersions(10, 4, 7);
  bool loginOk = false;
  Manager()->GetOrCreateProfile([&](bool ok) { loginOk = ok; });
  Answer(ErrorCode::PROFILE_VERSION_CONFLICTION_ERROR, ServerProfileReply(false, 30, false));
  ASSERT_TRUE(Manager()->InConflict());
  ASSERT_TRUE(Manager()->InConflictProfile());
  Manager()->ResolveProfileConfict(*Manager()->InConflictProfile(), false);
  EXPECT_TRUE(loginOk);
  EXPECT_EQ(Manager()->RemoteVersionACK(), 30u);
  EXPECT_EQ(Manager()->RemoteVersionSYN(), 30u);
  EXPECT_EQ(Manager()->LocalVersion(), 31u);
  EXPECT_FALSE(Get<StorageMain>()->NotFirstPlay());
  Manager()->SetSyncForceRemote(true);
  RunFrames(1);
  ASSERT_EQ(transport->sent.back(), "CUpdateProfile");
}

TEST_F(ProfileSyncTest, TakingTheServerCopyKeepsThePushTokenAndRejectsABadServerJsonUntouched) {
  Get<StorageCommon>()->SetFirebaseInstanceId(std::string("push-token"));
  Get<StorageTMatch>()->SetMainLevelFailCnt(3);
  SetVersions(10, 4, 7);
  Protocol::Profile bad;
  bad.set_json(R"({"StorageTMatch":{"mainLevelFailCnt":"three"}})");
  bad.set_version(50);
  bad.set_force(true);
  bool result = true;
  Manager()->OnServerProfileConfict(bad, [&](bool ok) { result = ok; });
  EXPECT_FALSE(result);
  EXPECT_EQ(Get<StorageTMatch>()->MainLevelFailCnt(), 3);
  EXPECT_EQ(Manager()->LocalVersion(), 10u);
  EXPECT_EQ(Manager()->RemoteVersionACK(), 4u);
  EXPECT_TRUE(LogContains("server profile refused"));

  Protocol::Profile good;
  good.set_json(R"({"StorageCommon":{"playerId":0}})");
  good.set_version(50);
  Manager()->ResolveProfileConfict(good, true);
  EXPECT_EQ(Get<StorageTMatch>()->MainLevelFailCnt(), 0);
  EXPECT_EQ(*Get<StorageCommon>()->FirebaseInstanceId(), "push-token");
  EXPECT_EQ(Manager()->LocalVersion(), 51u);  // the token write counts past the server version
  EXPECT_EQ(replaced, 1);
}

TEST_F(ProfileSyncTest, ALoginFetchGoesOutBesideTheUploadInFlightAndAStaleReplyCannotReleaseItsLock) {
  SetVersions(10, 4, 4);
  Manager()->UploadProfile();
  int loginCalls = 0;
  Manager()->GetOrCreateProfile([&](bool ok) { loginCalls += ok ? 1 : 100; });
  ASSERT_EQ(transport->pending.size(), 2u);  // the fetch did not wait for the upload's answer
  EXPECT_EQ(transport->sent.back(), "CGetProfile");
  auto upload = transport->Take();
  upload.done(0, "", ServerProfileReply(true, 10, false));
  RunFrames(1);
  EXPECT_TRUE(Manager()->syncLock());  // the fetch is still out
  Manager()->SetLocalVersion(12);
  Manager()->UploadProfile();  // no second upload while it is
  EXPECT_EQ(transport->pending.size(), 1u);
  upload.done(0, "", ServerProfileReply(true, 10, false));  // a duplicate answer of the old request
  RunFrames(1);
  EXPECT_TRUE(Manager()->syncLock());
  Answer(0, ServerProfileReply(false, 10, false));
  EXPECT_EQ(loginCalls, 1);
  EXPECT_FALSE(Manager()->syncLock());
}

TEST_F(ProfileSyncTest, EveryRequestHoldsTheLockWithItsOwnTicket) {
  SetVersions(10, 4, 4);
  Manager()->UploadProfile();
  Manager()->CreateProfile(nullptr);  // asked for while the upload is out
  ASSERT_EQ(transport->pending.size(), 2u);
  auto upload = transport->Take();
  upload.done(0, "", ServerProfileReply(true, 10, false));
  RunFrames(1);
  EXPECT_TRUE(Manager()->syncLock());  // the creation is still out
  Answer(0);
  EXPECT_FALSE(Manager()->syncLock());

  // A missing profile hands the lock on to one creation, however often the answer comes.
  Manager()->SetLocalVersion(11);
  Manager()->UploadProfile();
  auto missing = transport->Take();
  missing.done(k49, "msg", "");
  missing.done(k49, "msg", "");
  RunFrames(1);
  EXPECT_EQ(std::count(transport->sent.begin(), transport->sent.end(), "CCreateProfile"), 2);
  EXPECT_TRUE(Manager()->syncLock());
  Answer(0);
  EXPECT_FALSE(Manager()->syncLock());
  EXPECT_EQ(Manager()->RemoteVersionACK(), 11u);
}

// A child keeps settling conflicts, alternately taking the server's copy and keeping its own, and is
// killed at random moments. The versions and the save are stored together: the save always carries
// the version that ACK and SYN name, so the next run never uploads an old save over the server's copy.
TEST_F(ProfileSyncTest, SettlingAConflictIsWholeWhenKilledAtAnyPoint) {
  uint64_t lastAck = 0;
  KillWhileWriting(
      40, 20240202,
      [&](const std::function<void()>& ready) {
        InitManager();
        const uint64_t first = Manager()->RemoteVersionACK() + 1;
        for (uint64_t v = first;; ++v) {
          Protocol::Profile server;
          server.set_version(v);
          bool useServer = v % 2 == 1;
          if (useServer)
            server.set_json(R"({"StorageM3Game":{"cur_mission_chain_id":)" + std::to_string(v) + "}}");
          else
            Get<StorageM3Game>()->SetCurMissionChainID(static_cast<int32_t>(v));  // the local save that is kept
          Manager()->ResolveProfileConfict(server, useServer);
          if (v == first) Manager()->WaitForSaves();  // the kill points start once a settlement is on disk
          ready();
        }
      },
      [&](int round) {
        uint64_t ack = Manager()->RemoteVersionACK();
        ASSERT_GT(ack, 0u) << "round " << round;
        ASSERT_GE(ack, lastAck) << "round " << round;
        ASSERT_EQ(static_cast<uint64_t>(Get<StorageM3Game>()->CurMissionChainID()), ack) << "round " << round;
        ASSERT_EQ(Manager()->RemoteVersionSYN(), ack) << "round " << round;
        ASSERT_GE(Manager()->LocalVersion(), ack) << "round " << round;
        ASSERT_EQ(CountLog(engine::LogType::Error), 0u) << "round " << round;
        lastAck = ack;
      });
}

TEST_F(ProfileSyncTest, TimerUploadsOnlyWithNetworkLoginAndUnconfirmedChanges) {
  SetVersions(5, 5, 5);
  Manager()->SetSyncForceRemote(true);
  RunFrames(2);
  EXPECT_TRUE(transport->sent.empty());  // ACK equals L
  EXPECT_TRUE(Manager()->SyncForceRemote());
  transport->SetNetwork(false);
  Get<StorageM3Game>()->SetCurDifficulty(1);
  RunSeconds(300, 0.25f);
  EXPECT_TRUE(transport->sent.empty());
  transport->SetNetwork(true);
  RunFrames(1);
  ASSERT_EQ(transport->sent.size(), 1u);
  EXPECT_EQ(transport->sent[0], "CUpdateProfile");
}

TEST_F(ProfileSyncTest, ADamagedLocalSaveTakesTheServersCopyAtLogin) {
  Get<StorageMain>()->SetNotFirstPlay(false);
  engine::Prefs::SetString("StorageData", "broken");
  engine::Prefs::Save();
  engine::Application::ResetForTests();
  transport->Reinstall();
  InitManager();
  Login();
  ASSERT_TRUE(Manager()->RecoveringDamagedSave());
  bool ok = false;
  Manager()->GetOrCreateProfile([&](bool r) { ok = r; });
  Protocol::CGetProfile sent;
  ASSERT_TRUE(sent.ParseFromString(transport->pending.front().body));
  EXPECT_EQ(sent.old_version(), 0u);
  Answer(0, ServerProfileReply(false, 12, false));
  EXPECT_TRUE(ok);
  EXPECT_TRUE(Get<StorageMain>()->NotFirstPlay());
  EXPECT_EQ(Manager()->RemoteVersionACK(), 12u);
  EXPECT_FALSE(Manager()->RecoveringDamagedSave());
  auto events = QuenlowSDK::Network::BI::BIManager::Instance()->QueuedEvents();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().type, QuenlowSDK::Network::BI::CommonGameEventType::ProfileConflictResolved);
}

}  // namespace
