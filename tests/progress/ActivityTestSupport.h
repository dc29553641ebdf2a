// Live-activity test fixture: a private asset folder with the scheduler tables each test writes, the save
// records, the test clock at a day boundary, and the registry's scheduler.
#pragma once
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "framework/core/EventDispatcher.h"
#include "progress/activity/Configure.h"
#include "progress/activity/ProxyCustom.h"
#include "progress/activity/Model.h"
#include "storage/StorageManager.h"
#include "storage/StorageSubSystem.h"
#include "storage/records/StorageCommon.h"
#include "storage/records/StorageM3Game.h"
#include "support/EngineTest.h"

namespace activity_testing {

// Writes a small scheduler configuration as JSON tables into an asset folder and starts the
// activity registry on it, with the clock and the save records under the test's control. A test
// first calls Tables with rows from Base, Define, Group and Row, then StartProxy. That order
// matters because Tables discards the config manager, so that later reads see the new rows. The
// helpers after that reach into the save records directly, so a test can set a player's state
// without playing for it.
constexpr int64_t kDay = 86400000LL;
constexpr int64_t kHour = 3600000LL;
// Exactly 20453 times kDay, so kStart + n * kDay is again a midnight and kStart + kDay - 1 is the
// last millisecond of the first day.
constexpr int64_t kStart = 1767139200000LL;  // a UTC midnight

// OpenType and OpenTypeParam are always written as empty arrays; only the two Custom lists can
// carry opening data.
inline nlohmann::json Define(const std::string& id, const std::string& validType = "Default",
                             std::vector<int> openTypeCustom = {}, std::vector<int> paramCustom = {}) {
  return {{"Id", id},           {"ValidType", validType},           {"OpenType", nlohmann::json::array()},
          {"OpenTypeParam", nlohmann::json::array()}, {"OpenTypeCustom", openTypeCustom},
          {"OpenTypeParamCustom", paramCustom}};
}
// id, group, duration and reward are all plain ints, so swapped arguments still compile; keep the
// order in mind when adding a row.
inline nlohmann::json Row(int id, int group, const std::string& type, int duration, int reward,
                          const std::string& trigger = "Immediately", int param = 0,
                          const std::string& next = "Closed", bool available = true) {
  return {{"Id", id},           {"GroupId", group},   {"ActivityType", type}, {"Duration", duration},
          {"DurationReward", reward}, {"TriggerMode", trigger}, {"TriggerParam", param}, {"Available", available},
          {"StartNextActivityState", next}};
}
inline nlohmann::json Group(int id, int unlockDays, const std::string& validType = "Default", int noviceDepend = 0) {
  return {{"Id", id}, {"UnlockDays", unlockDays}, {"ValidType", validType}, {"NoviceDepend", noviceDepend}};
}

class ActivityTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    // The base goes first: the clock and dataDir used below come from it.
    EngineTest::SetUp();
    clock->SetUtcMs(kStart);
    assets = dataDir + "/assets";
    std::filesystem::create_directories(assets + "/Configs/TMatch/Module");
    std::filesystem::create_directories(assets + "/Settings");
    for (const char* settings : {"StorageCipher.json", "AssetConfigController.json"})
      std::filesystem::copy_file(std::string(HALVORY_ASSETS_DIR) + "/Settings/" + settings,
                                 assets + "/Settings/" + settings);
    // The root moves only after the folders and both settings files exist, so whatever loads
    // through Resources from here on finds them in the private folder.
    engine::Resources::SetRoot(assets);
    QuenlowSDK::Storage::StorageManager::Instance()->Init(
        QuenlowSDK::Storage::StorageSubSystem::CreateTopLevelRecords());
    // Installation falls on the clock's starting instant, so advancing the clock by 2 * kDay gives
    // an install two days old.
    Common()->SetInstalledAt(static_cast<uint64_t>(kStart));
  }
  void TearDown() override {
    // The registry lets go of its scheduler while the engine fixture is still up.
    Activity::Model::Instance()->Release();
    EngineTest::TearDown();
  }
  // Each list is written as an array of its rows.
  void Tables(nlohmann::json base, std::vector<nlohmann::json> defines, std::vector<nlohmann::json> groups,
              std::vector<nlohmann::json> rows) {
    Write("base", base);
    Write("define", nlohmann::json(defines));
    Write("group", nlohmann::json(groups));
    Write("entity", nlohmann::json(rows));
    // The files are rewritten under the same names, so content cached from an earlier Tables call
    // has to go before anything reads them again.
    engine::Resources::ClearCache();
    engine::Resources::Refresh();
    // The tables are read once per manager: a fresh one reads the new files.
    if (Quenlow::Config::Activity::ActivityConfigManager::HasInstance())
      engine::DestroyImmediate(Quenlow::Config::Activity::ActivityConfigManager::Instance()->gameObject());
  }
  void Write(const std::string& table, const nlohmann::json& rows) {
    // The stream is a temporary: it closes at the end of this statement, so the file is complete
    // on return. Opening it truncates the previous table.
    std::ofstream(assets + "/Configs/TMatch/Module/activity_" + table + ".json") << rows.dump();
  }
  static nlohmann::json Base(int openCd = 24, int levelNovice = 10) {
    return nlohmann::json::array(
        {nlohmann::json{{"FetchCd", 300}, {"LevelNovice", levelNovice}, {"AdvanceDays", 1}, {"OpenCd", openCd}}});
  }
  // Starts the registry with a new scheduler.
  Activity::ProxyCustom& StartProxy() {
    // The reference returned below owns nothing. Once this local pointer ends, the registry's
    // share keeps the proxy alive, so don't use the reference after another StartProxy or after
    // TearDown.
    auto proxy = std::make_shared<Activity::ProxyCustom>();
    // A second Init is ignored: the registry is released first.
    Activity::Model::Instance()->Release();
    Activity::Model::Instance()->Init(proxy);
    return *proxy;
  }
  static QuenlowSDK::Storage::StorageActivityCustom& Custom() { return Activity::Configure::GetData()->Custom(); }
  static QuenlowSDK::Storage::StorageCommon* Common() {
    return QuenlowSDK::Storage::StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageCommon>();
  }
  static void PlayedLevels(int n) {
    // Sets the count directly; no level-end code runs, so nothing else a win would change moves
    // with it.
    QuenlowSDK::Storage::StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageM3Game>()
        ->SetPlayedLevelCount(n);
  }
  static void Drain() { Framework::EventDispatcher::Instance()->Update(); }
  // The server confirms a client-defined instance.
  static void Confirm(Activity::ActivityEntityBase& entity, const std::string& serverId) {
    // The entity gets its own type and user data back, so those two stay as they were while the id
    // becomes the server's.
    entity.SetupFromServerData(serverId, entity.ActivityType(), 0, 0, 0, false, "", "", entity.UserData());
  }

  std::string assets;
};

}  // namespace activity_testing
