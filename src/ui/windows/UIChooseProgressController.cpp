// Progress-choice window.
#include "ui/windows/UIChooseProgressController.h"

#include <exception>

#include "engine/core/Application.h"
#include "framework/scene/SceneNavigator.h"
#include "framework/utils/TextFormat.h"
#include "network/proto/profile.pb.h"
#include "sdk/util/DebugUtil.h"
#include "sdk/util/Utils.h"
#include "services/AudioManager.h"
#include "services/HapticService.h"
#include "services/LocalizationManager.h"
#include "storage/StorageManager.h"

namespace {
// Sets the device's saved progress beside the server's and makes the player pick one. PrivateAwake
// finds the texts and buttons, SetData parses both saves and fills the texts, and either button
// ends in Choose, which closes the window, resolves the conflict and returns to login.
// IsOpenWindow is static and outlives any one window, so a reset hook registered at static
// initialization clears it as well as the close.
[[maybe_unused]] const bool kResetOpen =
    (engine::Application::AddResetHook([] { UIChooseProgressController::IsOpenWindow = false; }), true);

// A missing node gives an empty Ref, which Fill later receives as a null pointer and skips.
engine::Ref<engine::Text> TextAt(UIWindow& window, const std::string& path) {
  auto* go = window.FindObj(path);
  return go ? engine::Ref<engine::Text>(go->GetComponent<engine::Text>().get()) : engine::Ref<engine::Text>();
}

void Fill(const ChooseProgressData& data, engine::Text* diamonds, engine::Text* level, engine::Text* time) {
  if (diamonds) diamonds->SetText(std::to_string(data.DiamoNum));
  if (level)
    level->SetText(TextFormat::Format(LocalizationManager::Instance()->GetLocalizedString("&key.UI_choose_level"),
                                      data.Level));
  if (time)
    time->SetText(QuenlowSDK::Utils::GetTimeStampDateString(static_cast<int64_t>(data.Time), "yyyy-MM-dd HH:mm:ss"));
}
}  // namespace

void UIChooseProgressController::PrivateAwake() {
  isPlayDefaultOpenAudio = false;
  isPlayDefaultCloseAudio = false;
  // With the close button hidden and OnBack swallowed, the two choice buttons are the player's
  // only controls for leaving.
  if (auto* close = FindObj("Root/BgPopupCommonBig/ButtonClose")) close->SetActive(false);
  AddClickListener("Root/Middle/RightGroup/Button", [this] { OnClickLocalButton(); });
  AddClickListener("Root/Middle/LeftGroup/Button", [this] { OnClickServerButton(); });
  LocalDiamondText = TextAt(*this, "Root/Middle/RightGroup/Count/Count");
  LocalLevelText = TextAt(*this, "Root/Middle/RightGroup/TextUsaLeve");
  LocalTimeText = TextAt(*this, "Root/Middle/RightGroup/TextTime");
  ServerDiamondText = TextAt(*this, "Root/Middle/LeftGroup/Count/Count");
  ServerLevelText = TextAt(*this, "Root/Middle/LeftGroup/TextUsaLeve");
  ServerTimeText = TextAt(*this, "Root/Middle/LeftGroup/TextTime");
  IsOpenWindow = true;
}

void UIChooseProgressController::SetData(std::shared_ptr<const Profile> profile) {
  // Stored before any parsing, so Choose still has the profile to resolve when the code below
  // throws.
  serverProfile = std::move(profile);
  try {
    LocalData.emplace(QuenlowSDK::Storage::StorageManager::Instance()->ToJson());
    // A null profile is parsed as an empty text. If either parse throws, ReloadUi is skipped and
    // the error is logged, so the texts keep what they had.
    ServerData.emplace(serverProfile ? serverProfile->json() : std::string());
    ReloadUi();
  } catch (const std::exception& e) {
    QuenlowSDK::DebugUtil::LogError(e);
  }
}

void UIChooseProgressController::ReloadUi() {
  if (LocalData) Fill(*LocalData, LocalDiamondText.get(), LocalLevelText.get(), LocalTimeText.get());
  if (ServerData) Fill(*ServerData, ServerDiamondText.get(), ServerLevelText.get(), ServerTimeText.get());
}

void UIChooseProgressController::Choose(bool useServer) {
  // The first choice is final. A second tap while the window closes could otherwise resolve the
  // conflict again with the opposite answer.
  if (chosen_) return;
  chosen_ = true;
  HapticService::Vibrate();
  Quenlow::AudioManager::PlaySound("Click_common_1");
  // The callback gets its own shared copy, so it needs nothing from the window, which may be gone
  // by then.
  auto profile = serverProfile;
  CloseWindowWithinUIMgr(true, [profile, useServer] {
    // The conflict is resolved before the return to login, so login starts after the choice is
    // applied. Without a profile only the return happens.
    if (profile) QuenlowSDK::Storage::StorageManager::Instance()->ResolveProfileConfict(*profile, useServer);
    Framework::SceneNavigator::BackToLogin();
  });
}

void UIChooseProgressController::OnCloseWindow(bool) { IsOpenWindow = false; }

ENGINE_REGISTER_COMPONENT(UIChooseProgressController, UIWindow);
