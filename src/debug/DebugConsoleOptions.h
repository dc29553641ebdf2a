// The game's entries in the debug console of a debug build: settings and actions in groups by category label,
// each with its display name and sort priority. The console lists `Options()`; the actions are also plain
// methods (those that hide the panel do it themselves), so a flow runs headless as it does from the console.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// One entry as the console shows it.
struct ConsoleOption {
  enum class Kind { Action, Int, Float, String, Bool, ReadOnly };
  std::string member;                   // the member's name
  std::optional<std::string> category;  // none: the console's default group
  std::string displayName;              // empty: shown under the member's name
  std::optional<int32_t> sort;          // none: the console's default priority
  Kind kind = Kind::Action;
  bool confirm = false;     // an action that wipes data: the console asks first
  std::function<void()> action;
  std::function<int32_t()> getInt;
  std::function<void(int32_t)> setInt;
  std::function<float()> getFloat;
  std::function<void(float)> setFloat;
  std::function<std::string()> getText;  // string settings and read-only values
  std::function<void(const std::string&)> setText;
  std::function<bool()> getBool;
  std::function<void(bool)> setBool;
};

class DebugConsoleOptions {
 public:
  static constexpr const char* categoryUI = "界面";
  static constexpr const char* categoryCurrency = "背包";
  static constexpr const char* categoryAd = "广告";
  static constexpr const char* categoryActivity = "活动";
  static constexpr const char* categoryFunction = "功能测试";
  static constexpr const char* categoryProperty = "开关、快捷设置";
  static constexpr const char* categoryStorage = "存档";
  static constexpr const char* categoryOther = "状态或其他";
  static constexpr const char* categoryTest = "";
  static constexpr int32_t DefaultSort = 0;

  static DebugConsoleOptions& Current();
  // Back to the defaults (each start begins there; a test reset too).
  static void Reset();
  // Reads the stored "useLocalTime" into UseLoacalTime.
  static void AfterInit();
  // Every entry, in the console's order: by category (the labels above, then the account and match-3
  // groups, then the default group), then by sort priority, equals in declaration order.
  static const std::vector<ConsoleOption>& Options();
  // The category labels in the console's order; none stands for the default group.
  static const std::vector<std::optional<std::string>>& CategoryOrder();

  int32_t _curitem = 0;
  int32_t _curcount = 0;
  int32_t GuideID = 0;
  int32_t level_index = 0;
  std::string object_path;
  int32_t mission_progress = 0;
  float moveSpeed = 0.1f;
  float moveSpeedSpace = 0.1f;
  float maxSpeed = 0.5f;
  int32_t vibrateTimeSpace = 300;
  float flySpeedRatio = 2.0f;
  int32_t RoomId = 0;
  std::string dlgName;
  int32_t _playerId = -1;
  bool useLocalTime = false;

  // Inventory.
  void _100000_Coin();
  void _10000_Diamond();
  void _100_Energy();
  void Add10Item();
  void ClearCoin();
  void ClearEnergy();
  void ClearCash();
  void _Add_Infinite_Energy();
  void _Clear_Infinite_Energy();
  void _Add_NoAd_1m();
  // Ads.
  void RVTest();
  void IntTest();
  void ShowPrivacy();
  void CrashTest();
  // Switches and quick settings.
  void Showi18nKey();
  void RewardTest();
  void MissionChestTest();
  void RoomChestTest();
  void MissionRewardTest();
  void FlyStarTest();
  void FlyCoinTest();
  // Status or other.
  std::string playerid() const;
  std::string ANDROID_DEVICEINFO() const;
  std::string IDFA() const;
  void DownloadFileInfo();
  void ShowStorageFullPanel();
  void PopupUITouchMask();
  void BackLoginTest();
  // Account.
  int32_t PlayerId() const;
  // Match-3 level.
  void GameVictory();
  void GameFail();
  // The empty label.
  void TestTarvelGuide();
  void PrintCanvas();
  void ViewAllLocaleStrings();
  void PrintCurSpriteAtlas();
  // Save data.
  void DeleteAllStorage();
  void ClearChapterRoomStorage();
  void ClearCurRoom();
  void ClearPlayedLevels();
  void ClearBoostUnlockState();
  void ClearAdData();
  void ClearInGamePowerStrategy();
  void ClearInGamePowerStrategyCounts();
  void ClearPreGameItemStrategy();
  void ClearPreGameItemStrategyCounts();
  void ClearMissionChain();
  void ClearRVShop();
  void ClearRVShopPopupRecord();
  void ClearBundleData();
  void ClearPayRecord();
  void DelGuide();
  void ClearDifficulty();
  // Feature tests.
  void ProfileConflictEvent();
  void DebugGuide();
  void ReviewRoom();
  void ReDecorRoom();
  void FinishCurRoom();
  void JumpLevel();
  void PlayLevel();
  void PopupPrivacyPolicy();
  void ShowHideGameObject();
  void AddMissionChainProgress();
  void ClearMissionChainProgress();
  void AddWinChallengeProgress();
  void SkipCurBundle();
  void AddMissionChainProgressMulti2();
  // Windows.
  void BuyShopId();
  void OpenUI();
  void OpenQuitWindow();
  void OpenComingSoon();
  void OpenRateUsWindow();
  void OpenTestUI();
  // The camera debug window: fly the main camera, and leave it as it was.
  void OpenCameraDebug();
  void showwaiting();
  void OpenForceServerWindow();
  void RoomFinishEffect();

 private:
  static void HideDebugPanel();
  static void AddUserRes(int32_t resourceId, int32_t count);
  static void SetUserRes(int32_t resourceId, int32_t count);
};
