// The progress-choice window: the device's and the server's progress side by side, kept by one choice.
#pragma once
#include <memory>
#include <optional>

#include "engine/ui/Text.h"
#include "storage/ChooseProgressData.h"
#include "ui/UIWindow.h"

namespace QuenlowSDK::Network::API::Protocol {
class Profile;
}

class UIChooseProgressController : public UIWindow {
 public:
  using Profile = QuenlowSDK::Network::API::Protocol::Profile;
  // True from the window's creation until it closes (and while the duplicate-login notice shows).
  static inline bool IsOpenWindow = false;

  void SetData(std::shared_ptr<const Profile> profile);
  void ReloadUi();
  void OnClickLocalButton() { Choose(false); }
  void OnClickServerButton() { Choose(true); }

  std::optional<ChooseProgressData> ServerData, LocalData;
  std::shared_ptr<const Profile> serverProfile;
  engine::Ref<engine::Text> LocalDiamondText, LocalLevelText, LocalTimeText;
  engine::Ref<engine::Text> ServerDiamondText, ServerLevelText, ServerTimeText;

 protected:
  void PrivateAwake() override;
  void OnCloseWindow(bool destroy) override;
  // No way out but a choice.
  bool OnBack() override { return true; }

 private:
  void Choose(bool useServer);
  bool chosen_ = false;
};
