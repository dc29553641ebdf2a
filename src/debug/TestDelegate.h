// A tester's component: `Test` builds a sample login request and hands it, through a callback, to
// `OnLoginResult`, which writes it to the SDK log.
#pragma once
#include "engine/core/Behaviour.h"

namespace QuenlowSDK::Network::API::Protocol {
class CLogin;
}

class TestDelegate : public engine::Behaviour {
 public:
  void Test();
  void OnLoginResult(const QuenlowSDK::Network::API::Protocol::CLogin& request);
};
