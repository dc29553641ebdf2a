// The contact-us window: the support conversation with the player's and the service's cells, the text field
// and its send button. The conversation's rules stay in ContactUsModel; the window shows it and calls it.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/assets/Prefab.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "network/proto/user_complain.pb.h"
#include "ui/UIWindow.h"

class UINameInputField;

class UIContactUsController : public UIWindow {
 public:
  static constexpr const char* kClosePath = "Root/BgPopupCommonBig/ButtonClose";
  static constexpr const char* kSendPath = "Root/UI/SendButton";
  static constexpr const char* kScrollPath = "Root/UI/Scroll View";
  static constexpr const char* kContentPath = "Root/UI/Scroll View/Viewport/Content";
  static constexpr const char* kInputPath = "Root/UI/InputField";
  static inline const std::string MyCellPath = "Prefabs/UI/Home/ContactUsMyCell";
  static inline const std::string OtherCellPath = "Prefabs/UI/Home/ContactUsOtherCell";
  static constexpr float kListWaitSeconds = 10.0f;
  static constexpr float kSendWaitSeconds = 30.0f;

  // Shows the newest message: the conversation's scroll view goes to its end.
  void GotoScrollviewEnd();
  void OnClickSendButton();
  void OnClickCloseButton();
  // One cell for a COMPLAIN or REPLY message at the end of the conversation; other kinds add nothing.
  void AddCell(const QuenlowSDK::Network::API::Protocol::UserComplainMessage& message);

  engine::Ref<engine::Button> CloseButton, SendButton;
  std::shared_ptr<engine::Prefab> MyCellUi, OtherCellUi;
  engine::Ref<engine::RectTransform> Content;
  engine::Ref<UINameInputField> InputField;
  engine::Ref<engine::Text> InputTextLengthText;
  engine::Ref<engine::ScrollRect> ScrollView;
  int32_t UpdateWaitAction = 0;
  size_t MaxInputLength = 2000;

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const WindowArgs& args) override;
  using UIWindow::OnOpenWindow;
  void Update() override;

 private:
  void ReloadUi();
  void OnGetMessageListResult();
  void OnGetMessageListError();
  void OnSendMessageResult();
  void OnSendMessageError();
  void OnChangeInputField(const std::string& text);
};
