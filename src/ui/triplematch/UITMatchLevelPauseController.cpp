// The triple-match pause popup.
#include "ui/triplematch/UITMatchLevelPauseController.h"

#include "config/CommonUtilsReward.h"
#include "engine/core/ComponentRegistry.h"
#include "framework/utils/TextFormat.h"
#include "sdk/asset/VersionManager.h"
#include "sdk/util/Utils.h"
#include "services/SetModel.h"
#include "services/LocalizationManager.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageCommon.h"
#include "triplematch/TMatchModel.h"
#include "triplematch/TMatchSystem.h"
#include "ui/UIManager.h"
#include "ui/triplematch/UISettlementInterruptController.h"
#include "ui/widgets/helpers/NodeViews.h"

namespace {
// Runs the pause popup: it shows the difficulty look, player id and resource version, and handles
// the sound switches, closing and quitting. PrivateAwake finds the nodes and leaves the buttons
// disabled, OnOpenWindow fills the texts, and OnAppearAnimFinished attaches the handlers and
// enables the buttons. bound_ marks that last step and also gates the back key. The close buttons,
// the back key and quitting all end in Close.
void SetActive(const engine::Ref<engine::GameObject>& node, bool on) {
  if (node) node->SetActive(on);
}
}  // namespace

UITMatchLevelPauseController* UITMatchLevelPauseController::Open() {
  return UIManager::Instance()->OpenWindow<UITMatchLevelPauseController>(Path, nullptr, UIWindowType::PopupTip);
}

void UITMatchLevelPauseController::PrivateAwake() {
  isPlayDefaultCloseAudio = false;
  m_closeBtn = NodeViews::ComponentAt<engine::Button>(gameObject(), "Root/RT/BtClose");
  m_closeBtn2 = NodeViews::ComponentAt<engine::Button>(gameObject(), "Root/BGGroup/CloseButton");
  m_musicBtn = NodeViews::ComponentAt<engine::Button>(gameObject(), "Root/RT/BtMusic");
  m_soundBtn = NodeViews::ComponentAt<engine::Button>(gameObject(), "Root/RT/BtSound");
  m_restartBtn = NodeViews::ComponentAt<engine::Button>(gameObject(), "Root/RT/BtRetry");
  m_quitBtn = NodeViews::ComponentAt<engine::Button>(gameObject(), "Root/RT/BtQuit");
  m_musicOn = NodeViews::Node(gameObject(), "Root/RT/BtMusic/On");
  m_musicOff = NodeViews::Node(gameObject(), "Root/RT/BtMusic/Off");
  m_soundOn = NodeViews::Node(gameObject(), "Root/RT/BtSound/On");
  m_soundOff = NodeViews::Node(gameObject(), "Root/RT/BtSound/Off");
  m_levelDesc = NodeViews::Node(gameObject(), "Root/Level");
  m_versionText = NodeViews::Node(gameObject(), "Root/Version");
  m_userIdText = NodeViews::Node(gameObject(), "Root/ID");
  if (m_restartBtn) m_restartBtn->gameObject()->SetActive(false);
  // The Off mark is lit when the setting is closed, so it starts from the stored state; the
  // handlers below keep it in step.
  SetActive(m_musicOff, SetModel::Instance()->MusicClose());
  SetActive(m_soundOff, SetModel::Instance()->SoundClose());
  // Nothing answers a tap until the popup has appeared.
  SetButtons(false);
}

void UITMatchLevelPauseController::OnOpenWindow(const WindowArgs& args) {
  UIWindowController::OnOpenWindow(args);
  auto* model = TMatchModel::Instance();
  // The look follows the difficulty of the player's current main level, asked from the model at
  // each opening.
  CommonUtils::TMatchRefreshImageByDifficulty(gameObject(), model->GetDifficulty(model->GetMainLevel()));
  auto* common = QuenlowSDK::Storage::StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageCommon>();
  // With no common storage record the id line is built from player id 0.
  std::string id = LocalizationManager::Instance()->GetLocalizedString("UI_setting_user_id_TM");
  // The id support reads back, as the settings window shows it.
  NodeViews::SetText(gameObject(), "Root/ID", id + " " + QuenlowSDK::Utils::PlayerIdToString(common ? common->PlayerId() : 0));
  NodeViews::SetText(gameObject(), "Root/Version",
                     TextFormat::Format("{0}", QuenlowSDK::Asset::VersionManager::GetResDesplayVersion()));
  // Without an animator there is no appear animation to wait for, so the handlers are attached at
  // once; otherwise the popup would stay unresponsive.
  if (!m_Animator) OnAppearAnimFinished();
}

void UITMatchLevelPauseController::OnAppearAnimFinished() {
  // Runs its body once: a second pass would attach every handler again, and a doubled music
  // handler would switch the setting and straight back.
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
  // The music and sound buttons are not in this list; what holds them back before the popup has
  // appeared is that they have no handler yet.
  for (auto* b : {m_closeBtn.get(), m_closeBtn2.get(), m_quitBtn.get()})
    if (b) b->SetInteractable(interactable);
  if (!interactable && m_restartBtn) m_restartBtn->SetInteractable(false);
}

void UITMatchLevelPauseController::Close() {
  // Disabled first, so a second tap while the window goes away does not close it again.
  SetButtons(false);
  CloseWindowWithinUIMgr(true);
}

void UITMatchLevelPauseController::OnMusic() {
  // Through the settings model, so the switch is stored with the others.
  bool off = !SetModel::Instance()->MusicClose();
  // off is the new state: with music playing MusicClose() is false, so off becomes true, is
  // stored, and lights the Off mark.
  SetModel::Instance()->SetMusicClose(off);
  SetActive(m_musicOff, off);
}

void UITMatchLevelPauseController::OnSound() {
  // Same inversion as for music, kept as a separate setting.
  bool off = !SetModel::Instance()->SoundClose();
  SetModel::Instance()->SetSoundClose(off);
  SetActive(m_soundOff, off);
}

void UITMatchLevelPauseController::OnQuit() {
  auto* controller = TMatchSystem::LevelController;
  // With no controller or no level data the level counts as not settled, so quitting still leads
  // to the interrupt popup.
  bool settled = controller && controller->LevelData() && controller->LevelData()->isSettlement;
  Close();
  // A level already settled has nothing left to interrupt, so quitting then only closes this
  // popup.
  if (!settled) UISettlementInterruptController::Open(nullptr);
}

bool UITMatchLevelPauseController::OnBack() {
  // Before the handlers are attached the key closes nothing, in line with the disabled buttons;
  // the result is true either way.
  if (bound_) Close();
  return true;
}

ENGINE_REGISTER_COMPONENT(UITMatchLevelPauseController, UIWindowController);
