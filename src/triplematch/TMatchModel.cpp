// The mode model's life cycle, main level, tickets, boosters and level entry parameter.
#include "triplematch/TMatchModel.h"

#include <charconv>

#include "analytics/QLBI.h"
#include "config/tables/GameConfigManager.h"
#include "config/tables/TMatchConfigManager.h"
#include "economy/ItemAutoClaimModel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Installed.h"
#include "engine/media/AudioClip.h"
#include "engine/ui/Canvas.h"
#include "match3/MatchConfigManager.h"
#include "match3/level/InGameLevelSubSystem.h"
#include "framework/utils/CommonUtilsScreen.h"
#include "sdk/asset/ResourcesManager.h"
#include "sdk/util/DebugUtil.h"
#include "sdk/audio/AudioManager.h"
#include "services/AudioManager.h"
#include "triplematch/TMatchReviveModel.h"
#include "triplematch/TMatchSceneRoutes.h"
#include "triplematch/TMatchSystem.h"
#include "triplematch/chest/TMatchChestModels.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageTMatch.h"

namespace {
using QuenlowSDK::DebugUtil;
using QuenlowSDK::Storage::StorageManager;
using QuenlowSDK::Storage::StorageTMatch;
using Quenlow::Config::TMatch::TMatchConfigManager;

// Asks the storage manager for the record on each call and keeps no pointer between calls.
StorageTMatch* Record() { return StorageManager::Instance()->GetStorage<StorageTMatch>(); }

// The booster field of each booster item id.
int32_t TMatchModel::* BoostField(int32_t id) {
  // Returns a pointer to member, so InitBoost can fill the right field without a switch of its
  // own. Null means that the id is no booster.
  switch (id) {
    case 50010: return &TMatchModel::InnerBoostMagnetItemId;
    case 50011: return &TMatchModel::InnerBoostBroomItemId;
    case 50012: return &TMatchModel::InnerBoostWindmillItemId;
    case 50013: return &TMatchModel::InnerBoostFrozenItemId;
    case 50014: return &TMatchModel::OuterBoostLightingItemId;
    case 50015: return &TMatchModel::OuterBoostClockItemId;
    default: return nullptr;
  }
}
}  // namespace

// The switch has no default, so a compiler can warn when a new difficulty lacks a name. A number
// outside the enum falls through to the empty text.
const char* TMatchDifficultyName(TMatchDifficulty difficulty) {
  switch (difficulty) {
    case TMatchDifficulty::Normal: return "Normal";
    case TMatchDifficulty::Hard: return "Hard";
    case TMatchDifficulty::Demon: return "Demon";
  }
  return "";
}

// A second call changes nothing until Release clears the flag. The flag is set before the other
// models start, so a nested call from one of them would return at once.
void TMatchModel::Init() {
  if (isInit) return;
  isInit = true;
  InitBoost();
  TMatchStarChestModel::Instance()->Init();
  TMatchLevelChestModel::Instance()->InitModel();
  TMatchReviveModel::Instance()->Init();
}

// Does nothing unless Init has run, so the chest and revive models are not released twice in a
// row.
void TMatchModel::Release() {
  if (!isInit) return;
  isInit = false;
  TMatchStarChestModel::Instance()->Release();
  TMatchReviveModel::Instance()->Release();
}

// The comparison is strict: with a start level of 20, a count of 20 is still locked and 21 opens
// the mode. The subsystem is tested with HasInstance first, so asking early just answers locked.
bool TMatchModel::IsTMatchUnlocked() {
  const auto& global = MatchGame::MatchConfigManager::Instance()->GlobalData();
  if (!global || !InGameLevelSubSystem::HasInstance()) return false;
  const std::string& text = global->TMatchStartLevel;
  int32_t start = 0;
  // from_chars skips no leading spaces and stops at the first character that is not a digit. The
  // end check therefore turns down "20a", which would otherwise read as 20; empty text fails
  // through the error code.
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), start);
  if (error != std::errc() || end != text.data() + text.size()) {
    DebugUtil::LogError("TMatchModel: TMatchStartLevel \"{0}\" of the match-3 global row is not a whole number", text);
    return false;
  }
  return InGameLevelSubSystem::Instance()->GetCurLevelCount() > start;
}

// With no items it returns before the save. If Add reports a failure, the save still runs, so
// whatever was granted is kept; the number in the error line is that of all shown items, not of
// the failed ones.
void TMatchModel::GrantShown(const std::vector<int32_t>& ids, const std::vector<int32_t>& nums,
                             const ItemModel::ReasonArgs& args) {
  if (ids.empty()) return;
  if (!ItemModel::Instance()->Add(ids, nums, args, false))
    DebugUtil::LogError("TMatchModel: some of {0} shown items could not be granted", ids.size());
  StorageManager::Instance()->SaveToLocal();
}

int32_t TMatchModel::GetMainLevel() { return Record()->MainLevel(); }

// The level is read once, before it is raised, so the generated data dropped is that of the level
// just won. Winning level 12 drops the data of 12, stores 13 and clears the fail count. Without
// that last step, the losses on 12 would count towards the easier layout of 13 in
// GetCurTMatchParam.
void TMatchModel::MainLevelFinish() {
  auto* record = Record();
  int32_t level = record->MainLevel();
  DeleteDynamicCfgCache(level);
  record->SetMainLevel(level + 1);
  record->SetMainLevelFailCnt(0);
}

int32_t TMatchModel::GetTicketNumToStart() {
  const auto& globals = TMatchConfigManager::Instance()->getConfig<Quenlow::Config::TMatch::Global>();
  return globals.empty() ? 0 : globals.front().TicketNumToStart;
}

// Without a global row this is 0, and GoldenHatterUnlock then holds for every main level from 0
// up.
int32_t TMatchModel::GoldenHatterUnlockLevel() {
  const auto& globals = TMatchConfigManager::Instance()->getConfig<Quenlow::Config::TMatch::Global>();
  return globals.empty() ? 0 : globals.front().MatchLevelGoldenHatterUnlock;
}

// Walks the rows from the end, so it relies on the table being sorted by rising Times. With rows
// for 1, 3 and 5, a streak of 4 gives the row for 3, a streak of 9 the row for 5, and a streak of
// 0 gives null. The row belongs to the table, not to the caller.
const Quenlow::Config::TMChest::GlodenHatter* TMatchModel::GetGlodenHatterByTimes(int32_t times) {
  const auto& rows = Quenlow::Config::TMChest::TMChestConfigManager::Instance()->GlodenHatterList();
  for (auto it = rows.rbegin(); it != rows.rend(); ++it)
    if (it->Times <= times) return &*it;
  return nullptr;
}

// A booster field takes its id only if the item table has a row for it; otherwise it keeps its
// earlier value, 0 at first. A row with id 50013 sets InnerBoostFrozenItemId to 50013.
void TMatchModel::InitBoost() {
  for (const auto& row : Quenlow::Config::Game::GameConfigManager::Instance()->ItemConfigList())
    if (auto field = BoostField(row.Id)) this->*field = row.Id;
}

// The ids are fixed here and not read from the item table. The range 50010 to 50015 is the same
// six boosters that BoostField and GetAdPos know, so a new booster has to be added in all three.
bool TMatchModel::IsHaveResourceId(int32_t id) {
  return id == 50001 || id == 50002 || id == 50003 || (id >= 50010 && id <= 50015) || id == 50029;
}

// The six booster ids map to consecutive positions: 50010 gives 17, 50012 gives 19 and 50015 gives
// 22. Any other id gives -1.
int32_t TMatchModel::GetAdPos(int32_t id) { return id >= 50010 && id <= 50015 ? id - 50010 + 17 : -1; }

// ExitMatchGame sends these words as the outcome in its analytics event, so changing one changes
// the reported data.
std::string TMatchModel::GetFailReasonDes(int32_t failReason) {
  switch (failReason) {
    case 0: return "forceexit";
    case 1: return "timeout";
    case 2: return "spaceout";
    default: return "";
  }
}

std::shared_ptr<FsmParamTMatch> TMatchModel::GetCurTMatchParam() {
  auto row = GetLevel(GetMainLevel());
  // The threshold itself already counts: with a threshold of 3, fail counts 0 to 2 play the normal
  // layout and 3 plays the easier one.
  bool easier = Record()->MainLevelFailCnt() >= row->ReduceGradeThreshold;
  auto param = std::make_shared<FsmParamTMatch>();
  param->level = row->LevelId;
  param->layoutCfg = GetLayout(row->LevelId, easier ? row->EasierLayoutId : row->LayoutId);
  // A level row whose easier layout is missing is still played, in its normal layout.
  if (!param->layoutCfg && easier) param->layoutCfg = GetLayout(row->LevelId, row->LayoutId);
  // The parameter is still returned, with a null layoutCfg, so whoever receives it must test the
  // layout before building the level.
  if (!param->layoutCfg)
    DebugUtil::LogError("TMatchModel: level {0} names layout {1}, which does not exist", row->LevelId,
                        row->LayoutId);
  return param;
}

// The name is noted before the clip is loaded, so lastSound holds the sound asked for even when
// the clip is missing and -1 is returned.
int32_t TMatchModel::PlaySound(const std::string& soundName, bool loop) {
  lastSound = soundName;
  auto clip = Quenlow::AudioManager::LoadClip(std::string(kSoundFolder) + soundName);
  if (!clip) {
    DebugUtil::Log("Play sound failed! Asset " + soundName + " not exist.");
    return -1;
  }
  return QuenlowSDK::Audio::AudioManager::PlaySound(std::move(clip), loop);
}

TMatchSceneRoutes& TMatchSceneRoutes::Served() {
  // Served at start-up; what a test serves is undone by the reset.
  static engine::Installed<TMatchSceneRoutes> routes;
  return routes.Get();
}

namespace {
// Saving is optional: with no route served, the scene change goes on without it.
void SaveExistWindows() {
  if (const auto& save = TMatchSceneRoutes::Served().saveExistWindows) save();
}

// An std::any gives its value back only as the exact type put in. The lobby state must therefore
// ask for a shared_ptr to FsmParamTMatchLobby and the game state for one to FsmParamTMatch.
void ChangeScene(SceneType type, std::any param) {
  if (const auto& change = TMatchSceneRoutes::Served().changeScene)
    change(type, std::move(param));
  else
    DebugUtil::LogError("TMatchModel: no scene state machine to change to {0}", SceneTypeName(type));
}

// With no transition served, the finish step runs at once. It carries the scene change, so
// dropping it would leave the player where they were.
void ShowTMatchTransition(std::function<void()> finish) {
  if (const auto& show = TMatchSceneRoutes::Served().showTMatchTransition)
    show(std::move(finish));
  else
    finish();
}

// Null when no canvas route is served, when the route gives no canvas or when the canvas has no
// scaler. Both orientation setters then return early.
engine::CanvasScaler* RootScaler() {
  const auto& root = TMatchSceneRoutes::Served().rootCanvas;
  engine::GameObject* canvas = root ? root() : nullptr;
  return canvas ? canvas->GetComponent<engine::CanvasScaler>().get() : nullptr;
}
}  // namespace

std::string TMatchModel::UnreadableTable() {
  auto* tables = Quenlow::Config::TMatch::TMatchConfigManager::Instance();
  // Lambdas without a capture convert to plain function pointers, which is why each one fetches
  // the manager again instead of using the local pointer.
  const std::pair<const char*, bool (*)()> needed[] = {
      {"global", [] { return Quenlow::Config::TMatch::TMatchConfigManager::Instance()->GetGlobalRows().empty(); }},
      {"level", [] { return Quenlow::Config::TMatch::TMatchConfigManager::Instance()->LevelList().empty(); }},
      {"item", [] { return Quenlow::Config::TMatch::TMatchConfigManager::Instance()->ItemList().empty(); }},
      {"layout", [] { return Quenlow::Config::TMatch::TMatchConfigManager::Instance()->LayoutList().empty(); }},
  };
  // Stops at the first unusable table in the order global, level, item, layout, so a fault in a
  // later table shows up only once the earlier ones read.
  for (const auto& [table, empty] : needed) {
    const std::string path = tables->AssetPath(table);
    if (tables->IsUnreadable(table)) return path;
    // A text that reads as no rows is as unusable (a missing file has said so already).
    if (empty()) {
      if (tables->IsLoaded(table)) Quenlow::Config::ReportUnreadableTable(path, "no rows");
      return path;
    }
  }
  return std::string();
}

// The portrait setting is applied inside the start step, just before the change to the lobby, so a
// served transition decides when both happen.
void TMatchModel::EnterMatchLobby() {
  SaveExistWindows();
  auto start = [this] {
    SetOrientationPortraitResolution();
    EnterMatchLobbyFsm(nullptr, false);
  };
  if (const auto& show = TMatchSceneRoutes::Served().showTransition)
    show(start);
  else
    start();
}

// A null parameter is replaced by a default one, so the lobby state can rely on getting an object.
// The flag is not used.
void TMatchModel::EnterMatchLobbyFsm(std::shared_ptr<FsmParamTMatchLobby> param, bool) {
  if (!param) param = std::make_shared<FsmParamTMatchLobby>();
  ChangeScene(SceneType::TMLobby, std::any(std::move(param)));
}

void TMatchModel::ExitMatchLobby() { Framework::SceneNavigator::BeforeEnterWorld(std::make_shared<EnterWorldParm>(), true); }

void TMatchModel::EnterMatchGame() {
  SaveExistWindows();
  ShowTMatchTransition([this] { EnterMatchGameFsm(false); });
}

// The level parameter is built here, when the transition runs its finish step, so it reflects the
// main level and fail count of that moment and not those at the button press.
void TMatchModel::EnterMatchGameFsm(bool) { ChangeScene(SceneType::TMGame, std::any(GetCurTMatchParam())); }

// Reports the outcome and returns to the lobby; it does not raise the main level, which is the
// work of MainLevelFinish. A win is sent as "succeeded" whatever failReason holds, while a loss
// with reason 1 is sent as "timeout".
void TMatchModel::ExitMatchGame(std::shared_ptr<FsmParamTMatchLobby> param, bool IsSuccess, int32_t failReason) {
  if (!param) param = std::make_shared<FsmParamTMatchLobby>();
  std::string level, failCnt;
  // Read before the transition starts, while the level's data is still at hand. With no controller
  // or no data, the event goes out with an empty level and fail count.
  if (TMatchSystem::LevelController && TMatchSystem::LevelController->LevelData()) {
    const auto& data = *TMatchSystem::LevelController->LevelData();
    level = std::to_string(data.level);
    failCnt = std::to_string(data.failCnt);
  }
  QLBI::SendGameEvent(GameEventType::GameEventMatchExitGame, level,
                      IsSuccess ? std::string("succeeded") : GetFailReasonDes(failReason), failCnt, "");
  SaveExistWindows();
  ShowTMatchTransition([this, param] { EnterMatchLobbyFsm(param, false); });
}

void TMatchModel::SetOrientationLandspaceResolution() {
  auto* scaler = RootScaler();
  if (!scaler) return;
  scaler->SetReferenceResolution({kMainResolutionX, kMainResolutionY});
  scaler->SetMatchWidthOrHeight(originMatch);
  DebugUtil::Log("SetOrientationLandspaceResolution referenceResolution={0}x{1} match={2}", kMainResolutionX,
                 kMainResolutionY, originMatch);
}

void TMatchModel::SetOrientationPortraitResolution() {
  DebugUtil::Log("SetOrientationPortraitResolution originMatch={0}", originMatch);
  auto* scaler = RootScaler();
  if (!scaler) return;
  // When IsLE_16_9 holds, the weight is mirrored: an originMatchTM of 0.25 is applied as 0.75. The
  // reference resolution is left alone and only read for the log.
  scaler->SetMatchWidthOrHeight(CommonUtils::IsLE_16_9() ? 1.0f - originMatchTM : originMatchTM);
  auto resolution = scaler->referenceResolution();
  DebugUtil::Log("SetOrientationPortraitResolution referenceResolution={0}x{1} match={2}", resolution.x,
                 resolution.y, scaler->matchWidthOrHeight());
  // Runs after the new match value is set. Without a scaler the method has already returned, so
  // this is skipped as well.
  if (const auto& fix = TMatchSceneRoutes::Served().fixEnvSafeArea) fix();
}
