// The network test tool's requests.
#include "debug/TestNetwork.h"

#include <cstdlib>

#include "engine/core/ComponentRegistry.h"
#include "framework/utils/Sha1.h"
#include "network/APIManager.h"
#include "network/proto/account.pb.h"
#include "network/proto/profile.pb.h"
#include "sdk/plugins/SDK.h"
#include "sdk/util/DebugUtil.h"
#include "sdk/util/Utils.h"
#include "storage/StorageJson.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageTarv.h"

// Sends test requests to the account and profile service, each one usable by itself. Both logins
// meet in SendLogin, whose reply stores the refresh token and leads on to GetProfile; when the
// server knows no profile, that leads to UpdateProfile. The test values come from environment
// variables read in Awake, so they must be set before the component wakes.
ENGINE_REGISTER_COMPONENT(TestNetwork);

namespace {
namespace Protocol = QuenlowSDK::Network::API::Protocol;
using QuenlowSDK::DebugUtil;
using QuenlowSDK::Network::API::APIManager;
using QuenlowSDK::Network::API::ErrorCode;

std::string Setting(const char* variable) {
  const char* value = std::getenv(variable);
  // getenv gives null for an unset variable, and a std::string must not be built from null. Unset
  // and empty therefore look the same to the tests below.
  return value ? value : "";
}
}  // namespace

void TestNetwork::Awake() {
  testDeviceId = Setting("HALVORY_TEST_NETWORK_DEVICE_ID");
  testSalt = Setting("HALVORY_TEST_NETWORK_SALT");
  testFacebookToken = Setting("HALVORY_TEST_NETWORK_FACEBOOK_TOKEN");
  Pluvex::SDK::Instance()->Initialize(false);
}

void TestNetwork::Login() {
  if (testDeviceId.empty() || testSalt.empty()) {
    DebugUtil::LogWarning("TestNetwork: the test device id and salt are not set");
    return;
  }
  Protocol::CLogin request;
  request.set_device_id(testDeviceId);
  // The checksum covers the device id followed directly by the salt, in that order. The salt
  // itself is not put into the request.
  request.set_checksum(Sha1::HashEx(testDeviceId + testSalt));
  request.set_platform(Protocol::PLATFORM_FACEBOOK);
  SendLogin(request);
}

void TestNetwork::RefreshLogin() {
  Protocol::CLogin request;
  // The token is the one kept from the latest successful login, so Login has to have been answered
  // first.
  request.set_refresh_token(refreshToken);
  request.set_platform(Protocol::PLATFORM_FACEBOOK);
  SendLogin(request);
}

// Either login keeps the refresh token it answers and asks for the profile.
void TestNetwork::SendLogin(const Protocol::CLogin& request) {
  // The reply can arrive after this component is gone, so the callback holds a Ref and tests it
  // before touching the token.
  engine::Ref<TestNetwork> self(this);
  APIManager::Instance()->Send<Protocol::CLogin, Protocol::SLogin>(
      request,
      [self](const Protocol::SLogin& reply) {
        if (!self) return;
        // Stored before the profile request goes out. A failed login leaves the former token in
        // place, as the error callback does nothing.
        self->refreshToken = reply.refresh_token();
        self->GetProfile();
      },
      [](ErrorCode, const std::string&, const Protocol::SLogin*) {});
}

void TestNetwork::GetProfile() {
  engine::Ref<TestNetwork> self(this);
  APIManager::Instance()->Send<Protocol::CGetProfile, Protocol::SGetProfile>(
      Protocol::CGetProfile(), [](const Protocol::SGetProfile&) {},
      [self](ErrorCode code, const std::string&, const Protocol::SGetProfile*) {
        // Just the missing-profile error creates a profile; other errors and a successful answer
        // end the chain without a log line.
        if (self && code == Protocol::PROFILE_NOT_EXISTS_ERROR) self->UpdateProfile();
      });
}

void TestNetwork::UpdateProfile() {
  Protocol::CUpdateProfile request;
  request.mutable_profile()->set_json("{\"hello\":\"world\"}");
  APIManager::Instance()->Send<Protocol::CUpdateProfile, Protocol::SUpdateProfile>(
      request, [](const Protocol::SUpdateProfile&) {},
      [](ErrorCode, const std::string&, const Protocol::SUpdateProfile*) {});
}

void TestNetwork::FacebookTest() {
  if (testFacebookToken.empty()) {
    DebugUtil::LogWarning("TestNetwork: the test Facebook token is not set");
    return;
  }
  Protocol::CBindFacebook request;
  request.set_facebook_token(testFacebookToken);
  APIManager::Instance()->Send<Protocol::CBindFacebook, Protocol::SBindFacebook>(
      request, [](const Protocol::SBindFacebook&) { DebugUtil::Log("{0}", QuenlowSDK::Network::API::kMessageText); },
      [](ErrorCode code, const std::string& message, const Protocol::SBindFacebook*) {
        DebugUtil::Log("{0}", static_cast<int32_t>(code));
        DebugUtil::Log("{0}", message);
      });
}

void TestNetwork::StorageTest() {
  auto* storage = QuenlowSDK::Storage::StorageManager::Instance();
  auto* tarv = storage->GetStorage<QuenlowSDK::Storage::StorageTarv>();
  std::string coin = "null";
  if (tarv) {
    // The "null" set above stands for a missing record, so it is removed before the writer gets
    // the string.
    coin.clear();
    QuenlowSDK::Storage::SaveJsonWriter out(&coin, nullptr);
    QuenlowSDK::Storage::detail::WriteValue(tarv->Coin(), out);
    out.Finish();
  }
  DebugUtil::Log("{0}", coin);
  DebugUtil::Log("{0}", storage->ToJson());
}

void TestNetwork::PlayerIdTest() {
  const uint64_t id = 123456;
  const std::string text = QuenlowSDK::Utils::PlayerIdToString(id);
  const auto back = QuenlowSDK::Utils::StringToPlayerId(text);
  // A round trip: the first and third values should both read 123456, and "none" means the text
  // could not be turned back into an id.
  DebugUtil::Log("{0} {1} {2}", id, text, back ? std::to_string(*back) : std::string("none"));
}
