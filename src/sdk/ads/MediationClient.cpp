// The mediation client in use.
#include "sdk/ads/MediationClient.h"

#include "engine/core/Installed.h"
#include "sdk/ads/DesktopAdNetwork.h"

namespace Pluvex {

namespace {
engine::Installed<std::shared_ptr<IMediationClient>>& Slot() {
  static engine::Installed<std::shared_ptr<IMediationClient>> slot;
  return slot;
}
}  // namespace

std::shared_ptr<IMediationClient> MediationClient::Shared() {
  // The desktop network is built on first use, and again on the next call after Set was given
  // null. That is a new object, so notices set on an earlier client must be set again.
  if (!Slot().Get()) Slot().Get() = std::make_shared<DesktopAdNetwork>();
  return Slot().Get();
}
IMediationClient& MediationClient::Current() { return *Shared(); }
void MediationClient::Set(std::shared_ptr<IMediationClient> client) { Slot().Set(std::move(client)); }

}  // namespace Pluvex
