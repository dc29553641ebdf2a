// The settings window "Home/UISet": music and sound switches, the display id and version, account binding,
// and the way to the language, contact-us, name, announcements and video-channel windows.
#pragma once
#include <functional>
#include <string>

#include "engine/ui/Text.h"
#include "ui/UIWindow.h"

class UISetController : public UIWindowController {
 public:
  // What the start-up tells the settings views: the build's number ("-1" for none) and branch, and the sender
  // of the attribution event of a successful binding.
  struct BuildInfo {
    std::string JenkinsBuildNumber = "-1";
    std::string GitBranchName;
  };
  static inline std::function<BuildInfo()> BuildInfoSource;
  static inline std::function<void()> SendLoginEvent;

  // Shared with the settings page: the display id text and the version text.
  static std::string PlayerIdText();
  static std::string VersionText();
  static std::string VersionText(const std::string& version, const BuildInfo& build);
  // The notice of a failed binding (Facebook or Apple): sign-in not available on this device, else expired.
  static void ShowBindFailed(bool apple);
  static const char* BindFailedText(bool apple);

  void ReloadUi();
  void SetMusicUi();
  void SetSoundUi();
  void SetFBLoginState();
  void OnClickCloseButton();
  void OnClickMusicButton();
  void OnClickSoundButton();
  void OnClickFBButton();
  void OnClickAppleButton(engine::GameObject* button);
  void OnBindFacebookResult(bool success);
  void OnBindAppleResult(bool success);
  void OnClickContactButton();
  void OnClickEditName();
  void OnChooseLanguageClicked();
  void OnYoutubeClicked();
  void OnShowEvent();
  void OnRestorePurchase();
  void OnClickMultilingualButton();

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const WindowArgs& args) override;
  void OnCloseWindow(bool destroy) override;

 private:
  static void SetSwitchUi(engine::Button* button, engine::GameObject* open, engine::GameObject* close, bool off);
  void CloseThen(std::function<void()> followUp);

  engine::Ref<engine::Button> CloseButton, MusicButton, SoundButton, FBButton, ContactButton;
  engine::Ref<engine::GameObject> MusicOpenSp, MusicCloseSp, SoundOpenSp, SoundCloseSp;
  engine::Ref<engine::Text> PlayerIdText_, VersionText_;
  engine::Ref<engine::GameObject> m_AppleButton, m_ContactRedPoint, m_RestorePurchaseButton;
};
