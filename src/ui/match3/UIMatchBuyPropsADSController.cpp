// The video buy window.
#include "ui/match3/UIMatchBuyPropsADSController.h"

#include "economy/UserData.h"
#include "config/tables/MainDataConfigManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "framework/core/EventMgr.h"
#include "framework/core/MatchEvent.h"
#include "framework/utils/TextFormat.h"
#include "monetisation/AdSubSystem.h"
#include "sdk/util/DebugUtil.h"
#include "services/AudioManager.h"
#include "services/HapticService.h"
#include "services/LocalizationManager.h"
#include "framework/core/SfxNameConst.h"
#include "ui/UIManager.h"

namespace {
// Does nothing when the object or its text component is missing.
void SetText(UIWindow& w, const char* path, const std::string& value) {
  if (auto* go = w.FindObj(path))
    if (auto text = go->GetComponent<engine::Text>()) text->SetText(value);
}
}  // namespace

// Opens the window, then fills it. When it cannot open, or the path gives another type, the result
// is null and close_cb is never called, so the caller has to handle null itself.
UIMatchBuyPropsADSController* UIMatchBuyPropsADSController::Show(int32_t rv_id, std::function<void(bool)> close_cb,
                                                                 bool with_limit) {
  auto* window = dynamic_cast<UIMatchBuyPropsADSController*>(UIManager::Instance()->OpenWindow(Path));
  if (!window) {
    QuenlowSDK::DebugUtil::LogError("UIMatchBuyPropsADS: the window could not open for video {0}", rv_id);
    return nullptr;
  }
  window->SetData(rv_id, std::move(close_cb), with_limit);
  return window;
}

void UIMatchBuyPropsADSController::PrivateAwake() {
  AddClickListener("Root/BgPopupCommonMedium/ButtonClose", [this] { OnCloseClicked(); });
  AddClickListener("Root/MiddleGroup/ButtonWatch", [this] { OnWatchClicked(); });
}

// Paired with the Release in OnCloseWindow, which covers closing by the button and after a video
// alike.
void UIMatchBuyPropsADSController::OnOpenWindow(const WindowArgs&) { m_Hold.Take(); }

void UIMatchBuyPropsADSController::OnCloseWindow(bool destroy) {
  m_Hold.Release();
  UIWindow::OnCloseWindow(destroy);
}

// Stores the callback and the id before looking anything up, so closing and watching still work
// when the config or its reward is not found; the texts and the icon then stay as they are.
void UIMatchBuyPropsADSController::SetData(int32_t rv_id, std::function<void(bool)> close_cb, bool with_limit) {
  m_CB = std::move(close_cb);
  m_RVId = rv_id;
  m_WithLimit = with_limit;
  auto* ads = Quenlow::AdDataConfigManager::Instance();
  m_RVConfig = ads->GetRVData(rv_id);
  m_Reward = m_RVConfig ? ads->GetBonus(m_RVConfig->bonus) : std::nullopt;
  if (!m_Reward) return;
  if (const auto* row = Quenlow::MainDataConfigManager::Instance()->GetBoost(m_Reward->id)) {
    auto* loc = LocalizationManager::Instance();
    SetText(*this, "Root/BgPopupCommonMedium/Text", loc->GetLocalizedString(row->name));
    SetText(*this, "Root/MiddleGroup/TextHint", loc->GetLocalizedString(row->desc));
  }
  if (auto* icon = FindObj("Root/MiddleGroup/Icon"))
    if (auto image = icon->GetComponent<engine::Image>())
      image->SetSprite(UserData::GetResourceIcon(static_cast<ResourceId>(m_Reward->id)));
  SetText(*this, "Root/MiddleGroup/TextCount", TextFormat::Format("x{0}", m_Reward->num.Num()));
}

void UIMatchBuyPropsADSController::OnCloseClicked() {
  HapticService::Vibrate();
  Quenlow::AudioManager::PlaySound(SfxNameConst::sfx_common_click);
  // Taking the callback out of the member means that a second press finds it empty and cannot
  // report twice. It runs only after the window has closed.
  auto cb = std::exchange(m_CB, nullptr);
  CloseWindowWithinUIMgr(true, [cb] {
    if (cb) cb(false);
  });
}

void UIMatchBuyPropsADSController::OnWatchClicked() {
  HapticService::Vibrate();
  Quenlow::AudioManager::PlaySound(SfxNameConst::sfx_common_click);
  // Falls back to the id passed in when the config row was not found.
  const int32_t id = m_RVConfig ? m_RVConfig->id : m_RVId;
  // The video can outlast the window, so the callback holds a reference it can check instead of a
  // bare pointer.
  engine::Ref<UIMatchBuyPropsADSController> self(this);
  AdSubSystem::Instance()->PlayRV(
      id,
      [self](bool ok) {
        // A failed or aborted video leaves the window as it was.
        if (!ok || !self) return;
        // Sent before closing, so listeners such as the level start window refresh their items
        // before close_cb hears true.
        Framework::EventMgr::Brocast(MatchEvent::OnBuyWithADPreGameSucceed);
        auto cb = std::exchange(self->m_CB, nullptr);
        self->CloseWindowWithinUIMgr(true, [cb] {
          if (cb) cb(true);
        });
      },
      m_WithLimit, false);
}

ENGINE_REGISTER_COMPONENT(UIMatchBuyPropsADSController, UIWindow);
