// The back key as SDK callbacks: one press runs every added action once, in the order added.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Event.h"
#include "framework/core/Manager.h"

namespace QuenlowSDK {

class Device : public Framework::Manager<Device> {
 public:
  // An action with an identity, so that the one added can be removed again.
  using BackAction = std::shared_ptr<const std::function<void()>>;
  static BackAction MakeAction(std::function<void()> action) {
    return std::make_shared<const std::function<void()>>(std::move(action));
  }

  void AddBackButtonCallback(BackAction action);
  // Removes the last occurrence of `action`.
  void RemoveBackButtonCallback(const BackAction& action);
  std::vector<BackAction> BackButtonCallbacks;

  void InitImmediately() override;
  ~Device() override;

 private:
  void OnBackKey();
  std::optional<engine::EventToken> backKeyToken_;
};

}  // namespace QuenlowSDK
