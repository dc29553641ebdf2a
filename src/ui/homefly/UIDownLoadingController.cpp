// The room download window over the room queue of the resource updater.
#include "ui/homefly/UIDownLoadingController.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/platform/net/Reachability.h"
#include "engine/routines/Wait.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/core/ConstDefine.h"
#include "framework/utils/CommonUtilsLog.h"
#include "home/CommonUtilsStory.h"
#include "home/resources/ResourceUpdateSubSystem.h"
#include "services/HapticService.h"
#include "services/LocalizationManager.h"
#include "ui/windows/NoticeController.h"

// Shows the state of the room download queue and lets the player start it. UpdateDownloadState
// reads the updater and picks the view; while a download runs it also starts RefreshLater, which
// waits a second and calls it again. The static IsShow tells UIDownLoadFinishController whether
// this window has to be closed first.
ENGINE_REGISTER_COMPONENT(UIDownLoadingController, UIWindow);

namespace {
ResourceUpdateSubSystem* Updater() { return ResourceUpdateSubSystem::Instance(); }
}  // namespace

void UIDownLoadingController::PrivateAwake() {
  m_LoadingProgress = engine::Ref<engine::GameObject>(FindObj(kSlider));
  m_DownloadBtn = engine::Ref<engine::GameObject>(FindObj(kDownload));
  if (m_LoadingProgress) slider_ = engine::Ref<engine::Slider>(m_LoadingProgress->GetComponent<engine::Slider>().get());
  if (auto* text = FindObj(kProgressText)) progressText_ = engine::Ref<engine::Text>(text->GetComponent<engine::Text>().get());
  // Each handler gives its own tick, with no click sound.
  AddClickListener(kDownload, [this] { OnDownloadClicked(); });
  AddClickListener(kClose, [this] { OnCloseClicked(); });
  if (auto* person = FindObj(kPerson))
    CommonUtils::CreateSpineNpcAt(person->transform(), ConstDefine::AnnieID, "idle", false, this);
}

void UIDownLoadingController::OnOpenWindow(const WindowArgs& objs) {
  UIWindow::OnOpenWindow(objs);
  IsShow = true;
  UpdateDownloadState();
}

void UIDownLoadingController::OnCloseWindow(bool destroy) {
  UIWindow::OnCloseWindow(destroy);
  IsShow = false;
}

// Covers a window destroyed without being closed first. A stale true would make the finish notice
// skip its home screen check.
void UIDownLoadingController::OnDestroy() { IsShow = false; }

// Picks one of three views: progress while downloading, the button while files wait, or a full bar
// when nothing is left. The button and the bar are never switched on together.
void UIDownLoadingController::UpdateDownloadState() {
  auto* res = Updater();
  auto show = [](engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
  };
  auto write = [this](float value, const std::string& text) {
    if (slider_) slider_->SetValue(value);
    if (progressText_) progressText_->SetText(text);
  };
  if (res->IsDownloadingRoomRes()) {
    show(m_DownloadBtn.get(), false);
    show(m_LoadingProgress.get(), true);
    write(res->GetDownloadProcess(),
          LocalizationManager::Instance()->GetLocalizedString("UI_common_downloading") + res->GetDownloadProcessString());
    // One refresh chain at a time, however often the state is asked for.
    if (!refreshing_) {
      // Reopening the window within the second finds this still set, so the pending refresh
      // carries on and no second one starts.
      refreshing_ = true;
      StartCoroutine(RefreshLater());
    }
  } else if (res->HasRoomResToDownLoad()) {
    show(m_DownloadBtn.get(), true);
    show(m_LoadingProgress.get(), false);
  } else {
    show(m_DownloadBtn.get(), false);
    show(m_LoadingProgress.get(), true);
    write(1.0f, res->GetDownloadProcessString());
  }
}

engine::Routine UIDownLoadingController::RefreshLater() {
  co_await engine::WaitForSeconds{1.0f};
  // Must be cleared before the update below, which would otherwise see a refresh pending and start
  // no new one, freezing the progress after one second.
  refreshing_ = false;
  // A window closed meanwhile (hidden, not destroyed) stops refreshing until it opens again.
  if (IsWindowOpened()) UpdateDownloadState();
}

void UIDownLoadingController::OnDownloadClicked() {
  HapticService::Vibrate();
  if (engine::Reachability::internetReachability() != engine::NetworkReachability::NotReachable) {
    Updater()->DownloadRoomRes();
    // Redraws at once, so a started download shows its progress and begins the refresh chain
    // without a second tap.
    UpdateDownloadState();
    return;
  }
  // Offline, the queue is not started. The notice opens after this window has closed, and the
  // callback captures nothing, so it does not depend on the window.
  CloseWindowWithinUIMgr(true, [] {
    auto notice = std::make_shared<NoticeUIData>();
    notice->TitleText = "UI_panel_small_title_notice_text";
    notice->DescString = "&key.UI_no_internet_tips";
    notice->OKButtonText = "&key.UI_button_ok";
    notice->CancelButtonText = "&key.UI_button_ok";
    if (!CommonUtils::OpenCommonConfirmWindow(notice))
      CommonUtils::LogWarning("UIDownLoadingController: cannot open the no-internet notice");
  });
}

void UIDownLoadingController::OnCloseClicked() {
  HapticService::Vibrate();
  CloseWindowWithinUIMgr(true);
}
