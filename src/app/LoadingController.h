// The loading scene's controller: the boot sequence from consent to the switch into the next scene,
// with its progress bar driven through fixed milestones.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "app/SceneFsm.h"
#include "engine/core/AsyncOperation.h"
#include "engine/core/Behaviour.h"
#include "engine/routines/Routine.h"
#include "engine/ui/Text.h"
#include "framework/core/EventDispatcher.h"
#include "sdk/asset/VersionInfo.h"

// "SPEED_UP_LOADING_ANIMATION": the speed factor for the loading animation.
class SpeedUpLoadingAnimation : public Framework::BaseEvent {
 public:
  static constexpr const char* kType = "SPEED_UP_LOADING_ANIMATION";
  explicit SpeedUpLoadingAnimation(float scale) : BaseEvent(kType), AnimationTimeScale(scale) {}
  float AnimationTimeScale;
};

// "LOADING_PROGRESS"; nothing sends it.
class LoadingEvent : public Framework::BaseEvent {
 public:
  LoadingEvent() : BaseEvent("LOADING_PROGRESS") {}
  std::string name;
  float progress = 0;
  std::string msg;
};

class LoadingController : public engine::Behaviour {
 public:
  static constexpr float PATCH_VERSION_OVER = 5;
  static constexpr float APP_VERSION_CHECK_OVER = 10;
  static constexpr float RES_DOWNLOAD_OVER = 70;
  static constexpr float CONFIG_LOAD_OVER = 85;
  static constexpr float NEXT_SCENE_LOAD_OVER = 90;
  static constexpr float RES_PRELOAD_OVER = 100;
  // A boot that waits on the server without moving says so after this long, and offers to play offline
  // (the notice of a failed download) after that long.
  static constexpr float SAY_WAITING_AFTER = 3;
  static constexpr float OFFER_OFFLINE_AFTER = 10;

  // The engine scene of a scene type; null for the two triple-match types, which are not loaded here.
  static const char* SceneNameOf(SceneType type);
  // True until the first login result of the run.
  static inline bool firstLogin = true;
  // The player chose to play offline: the next boot's login is not waited for.
  static inline bool offlineChosen = false;

  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void SetThroughParm(const FsmObjs& parms);
  bool ClickedBackButton() const { return clickedBackButton_; }
  // The loading screen on show; null between boots.
  static LoadingController* Current() { return current_.get(); }
  void OnChooseRetry();
  void OnChooseCancel();
  void OfflineBackToWorld();
  // The notice of a failed download or a slow server: retry, or play offline. `abortDownloads`: a failure, and
  // what is in flight stops now; else a stall, said as a slow server, whose requests go on until the choice.
  void TipNetworkError(bool abortDownloads = true);
  bool CanOfflineEnterNextScene() const { return true; }
  // The entries (file name to md5) whose file in the download folder is missing or has another md5.
  static QuenlowSDK::Asset::FileSet FiterUpdateFiles(const QuenlowSDK::Asset::FileSet& srcDict);

  // What tests and the run's log read: the milestones reached in order, the shown and target percentages.
  const std::vector<std::string>& Milestones() const { return milestones_; }
  float DisplayProgress() const { return displayProgress; }
  float ToProgress() const { return toProgress; }
  SceneType NextSceneType() const { return mNextSceneType; }
  const std::string& ProgressLabel() const { return progressLabel_; }
  // The line under the bar says the boot waits for the server.
  bool SaysWaiting() const { return saidWaiting_; }

 private:
  // The back key while loading: the quit confirmation once; its cancel lets the boot go on.
  static bool OnBackKey();
  // Weak: reads null once the screen is gone, also after a reset that destroys it without callbacks.
  static inline engine::Ref<LoadingController> current_;
  // One of the current locale's tips (GameTextUtils) on the line under the bar.
  void ShowRandomTip();
  void SetMilestone(const char* name, float value);
  // The full locale tables and the player's name in them, noting the assets they were read from.
  void ReadLocaleTables();
  void AddProgress(float step) { toProgress += step; }
  void UpdateProgress();
  // From the start of the sequence to the login's answer: a stall of the target progress while online.
  void WatchServerWait();
  // Takes back what a stalled server brought: the waiting line and the offer to play offline.
  void EndServerWait();
  void OnPrivacyAccepted();
  engine::Routine FirstRunAppCheck();
  void OnVersionCheckOver(int32_t result);
  void ShowForcedUpdate();
  engine::Routine CheckNextSceneResourceVersion();
  void AutoLogin();
  void OnLoginResult(bool success);
  // The design tables and the modules, a group a frame: read at once they made one long frame.
  engine::Routine AfterLogin(bool success);
  engine::Routine LoadConfig();
  void DoSomeInit();
  engine::Routine CheckHomeRes();
  engine::Routine LoadNextScene();
  engine::Routine PreloadResources(std::shared_ptr<engine::AsyncOperation> load);
  void SwitchToNextScene();

  FsmObjs parms;
  SceneType mNextSceneType = SceneType::Non;
  float displayProgress = 0;
  float toProgress = 0;
  float lastUpdate = 0;
  int32_t numElipses = 1;
  std::string progressLabel_;
  engine::Ref<engine::Text> tipLine_;
  int32_t lastReportedTenth_ = -1;
  bool clickedBackButton_ = false;
  bool sequenceStarted_ = false;
  bool switched_ = false;
  // The player chose to retry or play offline: a new pass takes over and this one takes no more steps.
  bool left_ = false;
  bool watchingServer_ = false;
  float watchedProgress_ = -1;
  float stalledSince_ = 0;
  bool saidWaiting_ = false;
  bool offeredOffline_ = false;
  std::vector<std::string> milestones_;
  uint64_t localeTablesAt_ = 0;
  std::vector<std::pair<std::string, Framework::EventListener>> listeners_;
};
