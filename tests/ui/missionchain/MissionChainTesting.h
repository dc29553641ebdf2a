// Window tests of the mission chain: a chain in the level tables, its running state and the icons reachable.
#pragma once
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "economy/UserData.h"
#include "engine/media/MediaCommon.h"
#include "match3/MatchConfigManager.h"
#include "match3/level/InGameLevelSubSystem.h"
#include "services/LocalizationManager.h"
#include "sdk/audio/AudioManager.h"
#include "ui/PressTesting.h"
#include "ui/RewardTesting.h"
#include "ui/UIManager.h"
#include "framework/utils/CommonUtilsTime.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageM3Game.h"
#include "framework/core/UINameConst.h"

namespace ui_testing {

// Bonus rows of the shipped tables used by the cases.
constexpr int kDiamond50 = 1, kCoin1 = 7, kCoin2 = 8, kEnergy1 = 12, kLives30m = 14, kHammer1 = 17, kHammer2 = 18,
              kRocketFor15m = 34;

class MissionChainTest : public RewardTest {
 protected:
  void SetUp() override {
    RewardTest::SetUp();
    engine::MediaRequestLog::SetRecording(true);
    LocalizationManager::Instance()->SetText("mc_normal", "Collect pieces to win");
    LocalizationManager::Instance()->SetText("mc_help", "Collect {0} pieces in won levels");
  }
  // One mission row; `reward` holds bonus ids.
  static nlohmann::json Mission(int order, int cond_num, std::vector<int> reward, std::string image = "icon_coin") {
    return {{"chain_id", 1}, {"order", order}, {"conds", nlohmann::json::array({201})}, {"cond_num", cond_num},
            {"reward", reward}, {"image", image}};
  }
  // Chain 1 made of `rows`, running with the mission of `order` current.
  void Chain(const std::vector<nlohmann::json>& rows, int order, int progress = 0) {
    nlohmann::json global = {{"MissionChains", nlohmann::json::array({1})}, {"MissionChainNormalStr", "mc_normal"},
                             {"MissionChainHelpStr", "mc_help"}, {"MissionChainLastDay", nlohmann::json::array({3})}};
    nlohmann::json doc = {{"global", nlohmann::json::array({global})}, {"levelconfig", nlohmann::json::array()},
                          {"levelcount", nlohmann::json::array()}, {"leveldifficulty", nlohmann::json::array()},
                          {"missionchain", rows}};
    MatchGame::MatchConfigManager::Instance()->InitConfigsFromText(doc.dump());
    auto* s = ChainSave();
    s->SetCurMissionChainIndex(1);
    s->SetCurMissionChainID(1);
    s->SetCurMissionChainOrder(order);
    s->SetCurMissionChainProgress(progress);
    s->SetCurMissionChainUnClearedCount(0);
    s->SetCurMissionChainFinished(false);
    s->SetCurMissionChainStartTime(CommonUtils::GetCurTime());
  }
  static QuenlowSDK::Storage::StorageM3Game* ChainSave() {
    return QuenlowSDK::Storage::StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageM3Game>();
  }
  // A chain of `n` missions of 10 pieces each, paying 2 coins, except the ones given.
  void PlainChain(int n, int order, int progress = 0) {
    std::vector<nlohmann::json> rows;
    for (int i = 1; i <= n; ++i) rows.push_back(Mission(i, 10, {kCoin2}));
    Chain(rows, order, progress);
  }
  template <typename T>
  T* Open(const std::string& path) {
    return dynamic_cast<T*>(M().OpenWindow(path));
  }
  static engine::Animator* AnimatorOf(engine::Transform* t) {
    return t ? t->gameObject()->GetComponent<engine::Animator>().get() : nullptr;
  }
  static size_t Plays(engine::Animator* a, const std::string& state) { return a ? a->CountRequests("Play", state) : 0; }
  // The click sounds and haptic ticks a tap on `path` below `from` gives.
  std::pair<int, int> TapFeedback(engine::Transform* from, const std::string& path) {
    using QuenlowSDK::Audio::AudioManager;
    RecordHaptics();
    AudioManager::SetSoundClose(false);
    std::set<int32_t> before;
    for (const auto& [id, audio] : AudioManager::soundsAudio()) before.insert(id);
    TapAt(from, path);
    int sounds = 0;
    for (const auto& [id, audio] : AudioManager::soundsAudio())
      if (!before.count(id) && audio->clip() && audio->clip()->name == "yx_botton_tip") ++sounds;
    return {sounds, static_cast<int>(TakeTicks())};
  }
  bool IsOpen(const std::string& path) const { return UIManager::Instance()->GetOpenedWindowByPath(path) != nullptr; }
};

}  // namespace ui_testing
