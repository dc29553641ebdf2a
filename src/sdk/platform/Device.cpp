// The back key through the engine's back-key hook (Escape on the desktop).
#include "sdk/platform/Device.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/platform/BackButton.h"

namespace QuenlowSDK {

ENGINE_REGISTER_COMPONENT(Device);

void Device::InitImmediately() {
  if (!backKeyToken_) backKeyToken_ = engine::BackButton::AddCallback([this] { OnBackKey(); });
}

Device::~Device() {
  if (backKeyToken_) engine::BackButton::RemoveCallback(*backKeyToken_);
}

void Device::AddBackButtonCallback(BackAction action) {
  if (action) BackButtonCallbacks.push_back(std::move(action));
}

void Device::RemoveBackButtonCallback(const BackAction& action) {
  for (auto it = BackButtonCallbacks.rbegin(); it != BackButtonCallbacks.rend(); ++it)
    if (*it == action) {
      BackButtonCallbacks.erase(std::next(it).base());
      return;
    }
}

// A copy is walked, so an action may add or remove actions; a failing one ends this press's walk, as a
// multicast call would.
void Device::OnBackKey() {
  if (BackButtonCallbacks.empty()) return;
  auto actions = BackButtonCallbacks;
  for (const auto& action : actions)
    if (*action) (*action)();
}

}  // namespace QuenlowSDK
