// The shared confirmation notice.
#include "ui/windows/NoticeController.h"

#include "services/HapticService.h"
#include "framework/core/SubSystem.h"
#include "framework/utils/CommonUtilsTween.h"
#include "services/LocalizationManager.h"
#include "ui/UIManager.h"
#include "framework/core/UINameConst.h"

namespace {
// Runs the shared confirmation notice from a NoticeUIData record. OpenCommonConfirmWindow opens
// the window and passes the record to SetData, and ReloadUi turns it into texts and one of two
// button layouts. Every answer ends in OnClickOKButton or OnClickCloseButton, which run the
// matching callback and then close the window. The back key lock is one static flag shared by all
// notices: ReloadUi sets it from the record and OnDestroy clears it.
bool& LockFlag() {
  static bool locked = false;
  // A local static is initialised once, so the reset is registered on the first call only. The
  // lambda calls LockFlag again, which is fine because it runs later, when both statics exist.
  static bool hooked = (Framework::detail::RegisterSingletonReset([] { LockFlag() = false; }), true);
  (void)hooked;
  return locked;
}

template <typename T>
engine::Ref<T> Find(UIWindow& w, const char* path) {
  auto* go = w.FindObj(path);
  if (!go) return nullptr;
  // A GameObject is not a component, so it is wrapped directly instead of being fetched with
  // GetComponent.
  if constexpr (std::is_same_v<T, engine::GameObject>) return engine::Ref<engine::GameObject>(go);
  else return go->GetComponent<T>();
}
void SetShown(const engine::Ref<engine::GameObject>& go, bool shown) {
  if (go) go->SetActive(shown);
}
}  // namespace

bool NoticeController::IsLockSystemBack() { return LockFlag(); }

void NoticeController::PrivateAwake() {
  CloseButton = Find<engine::GameObject>(*this, "Root/BgPopupCommonSmall/ButtonClose");
  DescText = Find<engine::Text>(*this, "Root/Text");
  CancelButton = Find<engine::GameObject>(*this, "Root/ButtonObject/MapButton");
  CancelButtonText = Find<engine::Text>(*this, "Root/ButtonObject/MapButton/Text");
  OKButton = Find<engine::GameObject>(*this, "Root/ButtonObject/RetryButton");
  OKButtonText = Find<engine::Text>(*this, "Root/ButtonObject/RetryButton/Text");
  BigOKButton = Find<engine::GameObject>(*this, "Root/Button/Root");
  BigOKText = Find<engine::Text>(*this, "Root/Button/Root/Text");
  TitleLabel = Find<engine::Text>(*this, "Root/BgPopupCommonSmall/Text");
  AddClickListenerWithSound("Root/ButtonObject/RetryButton", [this] { OnClickOKButton(); });
  AddClickListenerWithSound("Root/Button/Root", [this] { OnBigOKClicked(); });
  AddClickListenerWithSound("Root/ButtonObject/MapButton", [this] { OnClickCancelButton(); });
  AddClickListenerWithSound("Root/BgPopupCommonSmall/ButtonClose", [this] { OnClickCloseButton(); });
}

void NoticeController::SetData(std::shared_ptr<NoticeUIData> data) {
  // A null record becomes a default one: no cancel button, a close button, and the back key not
  // locked.
  Data_ = data ? std::move(data) : std::make_shared<NoticeUIData>();
  ReloadUi();
}

void NoticeController::ReloadUi() {
  if (!Data_) Data_ = std::make_shared<NoticeUIData>();
  const NoticeUIData& d = *Data_;
  auto& loc = *LocalizationManager::Instance();
  LockFlag() = d.IsLockSystemBack;
  if (DescText) DescText->SetText(d.DescString);
  SetShown(CloseButton, d.HasCloseButton);
  // The title is a localisation key, whereas the description above is set just as the record has
  // it. An empty title leaves the label alone.
  if (!d.TitleText.empty() && TitleLabel) TitleLabel->SetText(loc.GetLocalizedString(d.TitleText));
  // The large button sits at Root/Button/Root, so it is its parent Root/Button that is switched on
  // and off.
  engine::GameObject* bigParent =
      BigOKButton && BigOKButton->transform()->parent() ? BigOKButton->transform()->parent()->gameObject() : nullptr;
  if (d.HasCancelButton) {
    if (bigParent) bigParent->SetActive(false);
    if (auto* group = FindObj("Root/ButtonObject")) group->SetActive(true);
    SetShown(OKButton, true);
    SetShown(CancelButton, true);
    // A text given in the record is shown as it is; only the fallback goes through the
    // localisation.
    if (OKButtonText) OKButtonText->SetText(d.OKButtonText ? *d.OKButtonText : loc.GetLocalizedString("&key.UI_button_ok"));
    if (CancelButtonText)
      CancelButtonText->SetText(d.CancelButtonText ? *d.CancelButtonText : loc.GetLocalizedString("&key.UI_button_no"));
  } else {
    if (bigParent) bigParent->SetActive(true);
    SetShown(OKButton, false);
    SetShown(CancelButton, false);
    if (auto* group = FindObj("Root/ButtonObject")) group->SetActive(false);
    // No fallback here: without a text in the record the large button keeps the one it has.
    if (d.OKButtonText && BigOKText) BigOKText->SetText(*d.OKButtonText);
  }
}

void NoticeController::OnClickOKButton() {
  HapticService::Vibrate();
  // This copy keeps the record, and the callback being run, alive even if the callback gives the
  // notice a new record through SetData.
  auto data = Data_;
  if (data && data->OKCallback) data->OKCallback();
  CloseWindowWithinUIMgr(true);
}

void NoticeController::OnClickCloseButton() {
  HapticService::Vibrate();
  auto data = Data_;
  // The cancel button comes here too, so CancelCallback answers for cancel, close and the back
  // key.
  if (data && data->CancelCallback) data->CancelCallback();
  CloseWindowWithinUIMgr(true);
}

bool NoticeController::OnBack() {
  // The key answers as the cancel or close button would; a notice with only its OK (or one that locks the
  // key) waits for a tap.
  const bool cancellable = Data_ && (Data_->HasCancelButton || Data_->HasCloseButton) && !Data_->IsLockSystemBack;
  if (cancellable) OnClickCloseButton();
  // Returned even when nothing was closed, so an ignored press still counts as handled.
  return true;
}

void NoticeController::OnOpenWindow(const WindowArgs&) {
  if (auto* root = FindObj("Root")) CommonUtils::TweenOpen(root->transform(), false);
}

void NoticeController::OnCloseWindow(bool) { HapticService::Vibrate(); }

// Without this, a notice that locked the back key would leave it locked after it is gone.
void NoticeController::OnDestroy() { LockFlag() = false; }

NoticeController* CommonUtils::OpenCommonConfirmWindow(std::shared_ptr<NoticeUIData> data) {
  auto* notice = dynamic_cast<NoticeController*>(UIManager::Instance()->OpenHomeWindow(UINameConst::UINotice));
  if (notice) notice->SetData(std::move(data));
  return notice;
}

ENGINE_REGISTER_COMPONENT(NoticeController, UIWindow);

NoticeController* CommonUtils::OpenUnreadableDataNotice(std::function<void()> onOk) {
  auto notice = std::make_shared<NoticeUIData>();
  notice->TitleText = "UI_panel_small_title_notice_text";
  notice->DescString = "&key.UI_game_data_unreadable_desc";
  // HasCloseButton keeps its default of true, so the close button and the back key work here and
  // lead to CancelCallback.
  notice->HasCancelButton = false;
  // Copied here because the next line moves the function away.
  notice->OKCallback = onOk;
  notice->CancelCallback = std::move(onOk);  // closing it is the same answer
  return OpenCommonConfirmWindow(std::move(notice));
}
