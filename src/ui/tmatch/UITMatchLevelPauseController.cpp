// The triple-match pause popup.
#include "ui/tmatch/UITMatchLevelPauseController.h"

#include "config/CommonUtilsReward.h"
#include "engine/core/ComponentRegistry.h"
#include "framework/utils/TextFormat.h"
#include "services/AudioManager.h"
#include "services/LocalizationManager.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageCommon.h"
#include "triplematch/TMatchModel.h"
#include "triplematch/TMatchSystem.h"
#include "ui/UIManager.h"
#include "ui/tmatch/UISettlementInterruptController.h"
#include "ui/widgets/helpers/NodeViews.h"

namespace {
// Shows the pause popup of a level, with music and sound switches, the player id and resource
// version, and ways to close or quit. Nodes are looked up once on awake and may be absent, so they
// are tested before use. Control then waits for the popup to appear: OnAppearAnimFinished binds
// the handlers and unlocks the buttons, and bound_ records that this has happened. Closing locks
// the buttons again.
engine::Ref<engine::Button> ButtonAt(UIWindowController& w, const char* path) {
  auto* go = w.FindObj(path);
  return go ? go->GetComponent<engine::Button>() : engine::Ref<engine::Button>();
}
engine::Ref<engine::GameObject> NodeAt(UIWindowController& w, const char* path) {
  return engine::Ref<engine::GameObject>(w.FindObj(path));
}
void SetActive(const engine::Ref<engine::GameObject>& node, bool on) {
  if (node) node->SetActive(on);
}
}  // namespace

UITMatchLevelPauseController* UITMatchLevelPauseController::Open() {
  return UIManager::Instance()->OpenWindow<UITMatchLevelPauseController>(Path, nullptr, UIWindowType::PopupTip);
}

void UITMatchLevelPauseController::PrivateAwake() {
  isPlayDefaultCloseAudio = false;
  m_closeBtn = ButtonAt(*this, "Root/RT/BtClose");
  m_closeBtn2 = ButtonAt(*this, "Root/BGGroup/CloseButton");
  m_musicBtn = ButtonAt(*this, "Root/RT/BtMusic");
  m_soundBtn = ButtonAt(*this, "Root/RT/BtSound");
  m_restartBtn = ButtonAt(*this, "Root/RT/BtRetry");
  m_quitBtn = ButtonAt(*this, "Root/RT/BtQuit");
  m_musicOn = NodeAt(*this, "Root/RT/BtMusic/On");
  m_musicOff = NodeAt(*this, "Root/RT/BtMusic/Off");
  m_soundOn = NodeAt(*this, "Root/RT/BtSound/On");
  m_soundOff = NodeAt(*this, "Root/RT/BtSound/Off");
  m_levelDesc = NodeAt(*this, "Root/Level");
  m_versionText = NodeAt(*this, "Root/Version");
  m_userIdText = NodeAt(*this, "Root/ID");
  if (m_restartBtn) m_restartBtn->gameObject()->SetActive(false);
  // The on or off state lives in AudioManager; the Off nodes only mirror it, here and after each
  // switch.
  SetActive(m_musicOff, Quenlow::AudioManager::MusicClose());
  SetActive(m_soundOff, Quenlow::AudioManager::SoundClose());
  // Nothing answers a tap until the popup has appeared.
  SetButtons(false);
}

void UITMatchLevelPauseController::OnOpenWindow(const WindowArgs& args) {
  UIWindowController::OnOpenWindow(args);
  auto* model = TMatchModel::Instance();
  CommonUtils::TMatchRefreshImageByDifficulty(gameObject(), model->GetDifficulty(model->GetMainLevel()));
  auto* common = QuenlowSDK::Storage::StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageCommon>();
  std::string id = LocalizationManager::Instance()->GetLocalizedString("UI_setting_user_id_TM");
  // The label and id are joined by a space: a label "ID" and player 42 give "ID 42".
  NodeViews::SetText(gameObject(), "Root/ID", id + " " + std::to_string(common->PlayerId()));
  // The version is optional; when there is none the node shows empty text.
  NodeViews::SetText(gameObject(), "Root/Version", TextFormat::Format("{0}", common->ResVersion().value_or("")));
  // With no animator there is no appear animation to wait for, so the buttons are bound and
  // unlocked right away; otherwise they would stay locked.
  if (!m_Animator) OnAppearAnimFinished();
}

void UITMatchLevelPauseController::OnAppearAnimFinished() {
  // Runs once per popup: with OnMusic bound twice, a single tap would switch the music and switch
  // it back.
  if (bound_) return;
  bound_ = true;
  BindEvent(m_closeBtn.get(), [this] { Close(); }, false);
  BindEvent(m_closeBtn2.get(), [this] { Close(); }, false);
  BindEvent(m_musicBtn.get(), [this] { OnMusic(); }, false);
  BindEvent(m_soundBtn.get(), [this] { OnSound(); }, false);
  BindEvent(m_quitBtn.get(), [this] { OnQuit(); }, false);
  SetButtons(true);
}

void UITMatchLevelPauseController::SetButtons(bool interactable) {
  // Music and sound are not in this list. Before the popup has appeared they do nothing because
  // their handlers are not bound yet.
  for (auto* b : {m_closeBtn.get(), m_closeBtn2.get(), m_quitBtn.get()})
    if (b) b->SetInteractable(interactable);
  // The retry button is hidden on awake and gets no handler, so unlocking leaves it as it is.
  if (!interactable && m_restartBtn) m_restartBtn->SetInteractable(false);
}

void UITMatchLevelPauseController::Close() {
  // Locked before the close starts, so another tap on close or quit cannot run its handler
  // meanwhile.
  SetButtons(false);
  CloseWindowWithinUIMgr(true);
}

void UITMatchLevelPauseController::OnMusic() {
  // Holds the new state, not the current one: with music playing, MusicClose() is false, so off is
  // true, the music is closed and the Off node shows.
  bool off = !Quenlow::AudioManager::MusicClose();
  Quenlow::AudioManager::SetMusicClose(off);
  SetActive(m_musicOff, off);
}

void UITMatchLevelPauseController::OnSound() {
  bool off = !Quenlow::AudioManager::SoundClose();
  Quenlow::AudioManager::SetSoundClose(off);
  SetActive(m_soundOff, off);
}

void UITMatchLevelPauseController::OnQuit() {
  auto* controller = TMatchSystem::LevelController;
  // Read before Close(), so the answer does not depend on what closing changes. A missing
  // controller or missing level data counts as not settled, and the interrupt window opens; only a
  // level already in settlement just closes the popup.
  bool settled = controller && controller->LevelData() && controller->LevelData()->isSettlement;
  Close();
  if (!settled) UISettlementInterruptController::Open(nullptr);
}

bool UITMatchLevelPauseController::OnBack() {
  // Back follows the same rule as the buttons: before the popup has appeared it is consumed
  // without closing anything.
  if (bound_) Close();
  return true;
}

ENGINE_REGISTER_COMPONENT(UITMatchLevelPauseController, UIWindowController);
