// A locked booster's label and tip.
#include "ui/match3/BoosterLock.h"

#include "config/tables/MainDataConfigManager.h"
#include "framework/core/SfxNameConst.h"
#include "services/AudioManager.h"
#include "services/HapticService.h"
#include "services/LocalizationManager.h"
#include "ui/windows/UITipBoxController.h"

namespace BoosterLock {
namespace {
// The booster's level from its design row's key, or the locked word when it has no row.
std::string Words(ResourceId id, const char* withLevel) {
  auto* words = LocalizationManager::Instance();
  const auto* row = Quenlow::MainDataConfigManager::Instance()->GetBoost(static_cast<int32_t>(id));
  return row ? words->GetLocalizedStringWithFormat(withLevel, row->unlockLevel)
             : words->GetLocalizedString("UI_booster_locked");
}
}  // namespace

std::string Label(ResourceId id) { return Words(id, "UI_tm_boost_unlock_level"); }

void SayWhyLocked(ResourceId id) {
  HapticService::Vibrate();
  Quenlow::AudioManager::PlaySound(SfxNameConst::sfx_common_click);
  UITipBoxController::Show(Words(id, "UI_booster_unlock_level"));
}
}  // namespace BoosterLock
