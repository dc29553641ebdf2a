// Contact-us window: lists the conversation on opening, sends what the player typed, scrolls to the newest.
#include "ui/windows/UIContactUsController.h"

#include "framework/utils/CommonUtilsLog.h"
#include "framework/utils/CommonUtilsScreen.h"
#include "sdk/asset/ResourcesManager.h"
#include "services/ContactUsModel.h"
#include "ui/match3/MatchWindowSupport.h"
#include "ui/story/UINameInputField.h"
#include "ui/windows/ContactUsMyCellController.h"
#include "ui/windows/ContactUsOtherCellController.h"
#include "ui/windows/NoticeController.h"
#include "ui/windows/UIWaitingController.h"

using QuenlowSDK::Network::API::Protocol::UserComplainMessage;

namespace {
// Shows the support conversation and sends what the player types. Opening the window asks
// ContactUsModel to refresh, and the result rebuilds the cells from the model's list; a successful
// send adds one cell for the list's last entry. Both requests are covered by the waiting window,
// and their callbacks check that this window still exists. Adding cells starts a short countdown
// in UpdateWaitAction, and Update scrolls to the end when it runs out.
void ShowNotice(const std::string& key) {
  auto data = std::make_shared<NoticeUIData>();
  data->TitleText = "UI_panel_small_title_notice_text";
  data->DescString = key;
  CommonUtils::OpenCommonConfirmWindow(data);
}
}  // namespace

void UIContactUsController::PrivateAwake() {
  isPlayDefaultOpenAudio = true;
  isPlayDefaultCloseAudio = false;  // the close button plays its own click
  auto button = [this](const char* path) {
    engine::GameObject* go = FindObj(path);
    return go ? go->GetComponent<engine::Button>() : engine::Ref<engine::Button>();
  };
  CloseButton = button(kClosePath);
  SendButton = button(kSendPath);
  AddClickListener(kClosePath, [this] { OnClickCloseButton(); });
  AddClickListener(kSendPath, [this] { OnClickSendButton(); });
  if (auto* go = FindObj(kScrollPath)) ScrollView = go->GetComponent<engine::ScrollRect>();
  if (auto* go = FindObj(kContentPath)) Content = engine::Ref<engine::RectTransform>(dynamic_cast<engine::RectTransform*>(go->transform()));
  if (ScrollView && Content) ScrollView->content = Content;
  if (auto* go = FindObj(kInputPath)) {
    InputField = go->GetComponent<UINameInputField>();
    // The field component is added when the layout's input node does not carry one.
    if (!InputField) InputField = go->AddComponent<UINameInputField>();
    engine::Ref<UIContactUsController> self(this);
    // The callback holds a Ref and tests it, so a change reported after the window is gone does
    // nothing.
    InputField->onValueChanged = [self](const std::string& text) {
      if (self) self->OnChangeInputField(text);
    };
  }
  if (auto* go = FindObj(std::string(kInputPath) + "/Text")) InputTextLengthText = go->GetComponent<engine::Text>();
  // A missing part is logged here and the window stays up, which is why the methods below test the
  // parts again.
  if (!ScrollView || !Content || !InputField || !SendButton || !CloseButton)
    CommonUtils::LogError("UIContactUsController: the window's layout lacks a part it needs");
}

void UIContactUsController::OnOpenWindow(const WindowArgs& args) {
  UIWindow::OnOpenWindow(args);
  ReloadUi();
}

void UIContactUsController::ReloadUi() {
  WaitingManager::Instance()->OpenWindow(kListWaitSeconds);
  engine::Ref<UIContactUsController> self(this);
  // The waiting window is closed on every path of this callback, even when this window has gone;
  // otherwise it would stay up until its own time runs out.
  ContactUsModel::Instance()->Refresh([self](bool ok) {
    if (!self) {
      WaitingManager::Instance()->CloseWindow();
      return;
    }
    if (ok) self->OnGetMessageListResult();
    else self->OnGetMessageListError();
  });
}

namespace {
// Turns a model entry into the message type AddCell takes, so the list and a fresh send share one
// path. The player's entries become COMPLAIN, the others REPLY.
UserComplainMessage Message(const ContactUsModel::Entry& entry) {
  UserComplainMessage m;
  m.set_message(entry.message);
  m.set_created_at(entry.createdAt);
  m.set_message_type(entry.fromPlayer ? UserComplainMessage::COMPLAIN : UserComplainMessage::REPLY);
  return m;
}
}  // namespace

void UIContactUsController::OnGetMessageListResult() {
  // Set here as well as in AddCell, so an empty conversation also scrolls into place.
  UpdateWaitAction = 2;
  if (Content)
    for (int i = Content->childCount() - 1; i >= 0; --i) engine::Destroy(Content->GetChild(i)->gameObject());
  for (const auto& entry : ContactUsModel::Instance()->Conversation()) AddCell(Message(entry));
  WaitingManager::Instance()->CloseWindow();
}

// Cells already on show stay as they are; only the waiting window goes.
void UIContactUsController::OnGetMessageListError() {
  WaitingManager::Instance()->CloseWindow();
}

void UIContactUsController::AddCell(const UserComplainMessage& message) {
  const bool mine = message.message_type() == UserComplainMessage::COMPLAIN;
  if (!mine && message.message_type() != UserComplainMessage::REPLY) return;
  // A reference to the member, so the prefab loaded for the first cell of a kind is kept and
  // reused for the later ones.
  auto& prefab = mine ? MyCellUi : OtherCellUi;
  const std::string& path = mine ? MyCellPath : OtherCellPath;
  if (!prefab) prefab = QuenlowSDK::Asset::ResourcesManager::Instance()->LoadResource<engine::Prefab>(path);
  if (!prefab || !Content) {
    CommonUtils::LogError("UIContactUsController: cannot load " + path);
    return;
  }
  auto cell = engine::Instantiate(prefab, Content.get(), false);
  if (!cell) return;
  CommonUtils::AddChild(Content.get(), cell->transform());
  ContactUsCellBase* controller = nullptr;
  if (mine) controller = cell->GetComponent<ContactUsMyCellController>().get();
  else controller = cell->GetComponent<ContactUsOtherCellController>().get();
  if (controller) controller->SetData(this, message);
  // Restarts the countdown for each cell, so twenty cells added in one frame lead to a single
  // scroll.
  UpdateWaitAction = 2;
}

void UIContactUsController::OnChangeInputField(const std::string& text) {
  // Emoji and other characters outside the basic plane are dropped, and the length holds at its limit.
  const std::string kept = ContactUsModel::Typed(text);
  // Written back only when Typed changed something, so ordinary typing leaves the field alone.
  if (kept != text && InputField) InputField->SetText(kept);
}

void UIContactUsController::OnClickSendButton() {
  MatchWindowSupport::ClickFeedback();
  // A missing field reads as empty text and so ends in the same notice, with nothing sent.
  const std::string text = InputField ? InputField->text() : std::string();
  if (text.empty()) {
    CommonUtils::Log("消息不能为空");
    ShowNotice("&key.UI_contactus_panel_input_popup_text");
    return;
  }
  WaitingManager::Instance()->OpenWindow(kSendWaitSeconds);
  engine::Ref<UIContactUsController> self(this);
  ContactUsModel::Instance()->Send(text, [self](bool ok) {
    // Closed before the window check, because the waiting window must go even if the player has
    // left this one.
    WaitingManager::Instance()->CloseWindow();
    if (!self) return;
    if (ok) self->OnSendMessageResult();
    else self->OnSendMessageError();
  });
}

void UIContactUsController::OnSendMessageResult() {
  // The field is cleared only after a success; on an error the typed text stays and can be sent
  // again.
  if (InputField) InputField->SetText("");
  UpdateWaitAction = 2;
  // The sent copy the model kept, not a server echo.
  const auto& conversation = ContactUsModel::Instance()->Conversation();
  // back() is undefined on an empty list, hence the check.
  if (!conversation.empty()) AddCell(Message(conversation.back()));
}

void UIContactUsController::OnSendMessageError() { ShowNotice("&key.UI_contactus_panel_send_err_text"); }

void UIContactUsController::OnClickCloseButton() {
  MatchWindowSupport::ClickFeedback();
  CloseWindowWithinUIMgr(true);
}

// From 2, the first call leaves 1 and the second reaches 0 and scrolls. At 0 the first test fails,
// so nothing more happens until new cells come.
void UIContactUsController::Update() {
  // Waits one whole frame after cells are added, so their layout is done before the content moves.
  if (UpdateWaitAction > 0 && --UpdateWaitAction == 0) GotoScrollviewEnd();
}

void UIContactUsController::GotoScrollviewEnd() {
  if (!ScrollView) return;
  // Zero is the lower end of the scroll range. Stopping the movement keeps a swipe still in motion
  // from carrying the view away again.
  ScrollView->SetVerticalNormalizedPosition(0);
  ScrollView->StopMovement();
}

ENGINE_REGISTER_COMPONENT(UIContactUsController, UIWindow);
