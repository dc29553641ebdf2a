// The callback test component.
#include "debug/TestDelegate.h"

#include <functional>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "network/ProtoWire.h"
#include "network/proto/account.pb.h"
#include "sdk/util/DebugUtil.h"

// Test passes its request through a std::function that is called on the spot, so neither the
// captured this nor the reference to the local request outlives the call.
ENGINE_REGISTER_COMPONENT(TestDelegate);

void TestDelegate::Test() {
  QuenlowSDK::Network::API::Protocol::CLogin request;
  request.set_device_id("hello");
  std::function<void(const QuenlowSDK::Network::API::Protocol::CLogin&)> callback =
      [this](const QuenlowSDK::Network::API::Protocol::CLogin& r) { OnLoginResult(r); };
  callback(request);
}

void TestDelegate::OnLoginResult(const QuenlowSDK::Network::API::Protocol::CLogin&) {
  // The request is not read: the line holds kMessageText, so the sample device id does not show in
  // the log.
  QuenlowSDK::DebugUtil::Log("{0}", QuenlowSDK::Network::API::kMessageText);
}
