// The triple-match mode model: the main level and its outcome, tickets, boosters, the level and layout
// lookups, the run-time level generator and the mode's sounds.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "config/CommonUtilsReward.h"
#include "config/tables/TMChestConfigManager.h"
#include "config/tables/TMatchConfigManager.h"
#include "economy/ItemModel.h"
#include "framework/core/Manager.h"
#include "triplematch/FsmParamTMatch.h"

const char* TMatchDifficultyName(TMatchDifficulty difficulty);

class TMatchModel : public Framework::Singleton<TMatchModel> {
 public:
  using Level = Quenlow::Config::TMatch::Level;
  using Layout = Quenlow::Config::TMatch::Layout;
  using Item = Quenlow::Config::TMatch::Item;
  using Revive = Quenlow::Config::TMatch::Revive;

  enum class ItemColor : int32_t {
    None = 0, Red = 1, Purple = 2, White = 3, Orange = 4, Yellow = 5, Green = 6, Brown = 7, Blue = 8, Black = 9,
    Pink = 10,
  };

  // One generated level: its level row and its normal and easier layouts.
  struct TMacthDynamicCfg {
    static constexpr int32_t TMatchDynamicNormalLayoutId = 2147483646;
    static constexpr int32_t TMatchDynamicEasyerLayoutId = 2147483645;
    std::shared_ptr<const Quenlow::Config::TMatch::Level> Level;
    std::shared_ptr<const Quenlow::Config::TMatch::Layout> NormalLayout;
    std::shared_ptr<const Quenlow::Config::TMatch::Layout> easyerLayout;

    std::string ToJson() const;
    // Null, with one error line naming the fault and `where`, for text that is not a sound generated level
    // of `levelId` (parallel lists of one length, counts from 0 to a sane bound, a positive time). A stored
    // null or one without its easier layout is simply absent: null without a line, and `absent` set.
    static std::shared_ptr<TMacthDynamicCfg> Parse(const std::string& text, int32_t levelId, const std::string& where,
                                                   bool* absent = nullptr);
  };

  static constexpr const char* DebugTitle = "TMatch";
  static constexpr const char* TMatchCacheKeyDynamicCfg = "TMacthCacheDynamicCfg{0}";
  static constexpr const char* TMatchCacheKeyDynamicN = "TMatchCacheKeyDynamicN{0}";
  static constexpr const char* TMacthCacheKeyDynamicSpecialIndex = "TMacthCacheKeyDynamicSpecialIndex";
  static constexpr const char* TMatchCacheKeyPreDifficult = "TMatchCacheKeyPreDifficult";
  // The group of a player the level settings module places in none.
  static constexpr int32_t kDefaultGroupId = 300;

  // Life cycle: Init sets up the booster ids and starts the level chest, once; Release undoes it.
  void Init();
  void Release();
  // Unlocked once the match-3 level count is above the match-3 global row's `TMatchStartLevel`; a missing row
  // or a start level that is not a whole number leaves the mode locked.
  static bool IsTMatchUnlocked();
  // The shipped table of the mode's levels that does not read (the global row, the levels, the items or the
  // layouts: there but not readable, or without a row), each said once as an error line naming the file;
  // empty when a level can be built. Without them the mode stays closed, and the lobby and its level say so.
  static std::string UnreadableTable();

  // The next main level of the mode; a stored level below 1 is stored as 1 and answers 1.
  int32_t GetMainLevel();
  bool IsLevelArrive(int32_t checkLevel) { return GetMainLevel() >= checkLevel; }
  // A won main level: its stored generated level is dropped, the main level rises and the fail count is 0.
  void MainLevelFinish();
  int32_t GetTicketNumToStart();
  // Grants a window's items in one call and commits them, for a window whose opener left the grant to it.
  static void GrantShown(const std::vector<int32_t>& ids, const std::vector<int32_t>& nums,
                         const ItemModel::ReasonArgs& args);

  // Golden hatter: it runs from the global row's unlock level on; the row of a streak is the last row whose
  // `Times` is at most the streak.
  int32_t GoldenHatterUnlockLevel();
  bool GoldenHatterUnlock() { return GetMainLevel() >= GoldenHatterUnlockLevel(); }
  const Quenlow::Config::TMChest::GlodenHatter* GetGlodenHatterByTimes(int32_t times);

  // Boosters.
  void InitBoost();
  static bool IsHaveResourceId(int32_t id);
  static int32_t GetAdPos(int32_t id);
  int32_t InnerBoostMagnetItemId = 0;
  int32_t InnerBoostBroomItemId = 0;
  int32_t InnerBoostWindmillItemId = 0;
  int32_t InnerBoostFrozenItemId = 0;
  int32_t OuterBoostLightingItemId = 0;
  int32_t OuterBoostClockItemId = 0;

  // The level entry parameter of the current main level: its normal layout until the fail count reaches the
  // level's threshold, its easier layout from then on.
  std::shared_ptr<FsmParamTMatch> GetCurTMatchParam();
  static std::string GetFailReasonDes(int32_t failReason);

  // Scene transitions: home to lobby, lobby to home, lobby to level, level to lobby (through
  // TMatchSceneRoutes).
  void EnterMatchLobby();
  void EnterMatchLobbyFsm(std::shared_ptr<FsmParamTMatchLobby> param, bool force);
  void ExitMatchLobby();
  void EnterMatchGame();
  void EnterMatchGameFsm(bool force);
  void ExitMatchGame(std::shared_ptr<FsmParamTMatchLobby> param, bool IsSuccess, int32_t failReason);

  // Root canvas settings: the rest of the game's and the mode's portrait setting.
  void SetOrientationLandspaceResolution();
  void SetOrientationPortraitResolution();
  float originMatch = 0.0f;
  float originMatchTM = 0.0f;
  static constexpr float kMainResolutionX = 1080.0f, kMainResolutionY = 1920.0f;

  // Lookups (first matching row in table order, or null).
  int32_t GetGroupId();
  std::shared_ptr<const Level> GetLevel(int32_t levelId);
  bool isDynamicCfg(int32_t levelId);
  std::shared_ptr<const Layout> GetLayout(int32_t level, int32_t layoutId);
  TMatchDifficulty GetDifficulty(int32_t levelId);
  const Item* GetItem(int32_t id);
  static ItemColor GetItemColor(const Item& item);
  const Revive* GetRevive(int32_t type, int32_t times);
  // Checks a layout against the rules a level needs; every fault is an error line.
  static bool CheckLayoutValid(const std::vector<Layout>& LayoutList, const std::vector<Item>& ItemList,
                               int32_t layoutId);

  // The run-time level generator.
  std::shared_ptr<const TMacthDynamicCfg> GetDynamicCfg(int32_t levelId);
  void DeleteDynamicCfgCache(int32_t levelId);
  static std::string CacheKey(const char* pattern, int32_t levelId);

  // The height of the ad banner at the bottom of the screen; the desktop shows none.
  float GetAdaptiveBannerHeight() const { return bannerHeight; }
  float bannerHeight = 0.0f;
  static constexpr const char* kSoundFolder = "Prefabs/TMatch/Audio/Sound/";
  // Plays "Prefabs/TMatch/Audio/Sound/" + name; -1 with a line when there is no such clip.
  int32_t PlaySound(const std::string& soundName, bool loop);
  void PlayBtnTap() { PlaySound("Yx_Botton_tip", false); }

  bool isInit = false;
  bool EnterGameIsUnlimitedState = false;
  // True until the mode is entered from outside it; the lobby state reads it while it holds the transition.
  bool IsTMatchLeave = true;
  bool IsShowReminder = true;
  std::string lastSound;  // the sound last asked for
  std::unordered_map<int32_t, std::shared_ptr<const TMacthDynamicCfg>> dynamicCfgs;

 private:
  std::shared_ptr<const TMacthDynamicCfg> GenerateDynamicCfg(int32_t levelId);
  std::shared_ptr<const TMacthDynamicCfg> ReadCachedDynamicCfg(int32_t levelId);
  int32_t DifficultyOf(int32_t levelId, const Quenlow::Config::TMatch::LayoutDesign& design);
};
