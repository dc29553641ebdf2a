// A tester's component for a test scene: sample login, profile and bind requests to the game server, the save
// records in the log and the player-id round trip. Its test device id, checksum salt and Facebook token are
// settings (HALVORY_TEST_NETWORK_DEVICE_ID, HALVORY_TEST_NETWORK_SALT, HALVORY_TEST_NETWORK_FACEBOOK_TOKEN,
// or set on the component); none is built in, and the salt and token are never logged.
#pragma once
#include <string>

#include "engine/core/Behaviour.h"

namespace QuenlowSDK::Network::API::Protocol {
class CLogin;
}

class TestNetwork : public engine::Behaviour {
 public:
  std::string refreshToken;
  std::string testDeviceId;
  std::string testSalt;
  std::string testFacebookToken;

  void Awake() override;
  void Login();
  void RefreshLogin();
  void GetProfile();
  void UpdateProfile();
  void FacebookTest();
  void StorageTest();
  void PlayerIdTest();
  void BiTest() {}

 private:
  void SendLogin(const QuenlowSDK::Network::API::Protocol::CLogin& request);
};
