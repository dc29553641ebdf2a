// The running app: the player loop's frame, its hook points, data folders, platform facts and quit.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Event.h"

namespace engine {

enum class RuntimePlatform { LinuxPlayer = 13, Android = 11, IPhonePlayer = 8 };

// Who the app is. The game sets its own at start-up; the engine's defaults name no game.
struct AppIdentity {
  std::string identifier = "local.app";
  // The folder under the user's data and cache folders that the data folders default to.
  std::string dataFolderName = "app";
  RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
  // The screen a run starts with and returns to on a test reset, until a back end sets one.
  int32_t screenWidth = 1280;
  int32_t screenHeight = 720;
  float screenDpi = 96.0f;
};

// Points of the frame where engine services (input, routines, tweens, drawing) run.
enum class LoopPhase {
  Input,           // before time advances
  FixedUpdate,     // after each fixed step's FixedUpdate pass (the physics step)
  AfterUpdate,     // routines waiting for the next frame or for time
  Tweens,          // after routines, before LateUpdate
  Render,          // after LateUpdate
  EndOfFrame,      // routines waiting for the end of the frame
};

class Application {
 public:
  // One frame of the player loop: input, time, background loads, pending starts, fixed
  // steps, Update, routines, tweens, LateUpdate, drawing, end-of-frame work, deferred destroys.
  static void Tick(float deltaSeconds);
  static bool IsTicking();

  static EventToken AddLoopHook(LoopPhase phase, std::function<void()> hook);
  static void RemoveLoopHook(LoopPhase phase, EventToken token);

  // Data folders; each is created on first use.
  static const std::string& persistentDataPath();
  static const std::string& streamingAssetsPath();
  static const std::string& dataPath();
  static const std::string& temporaryCachePath();
  static void SetPersistentDataPath(std::string path);
  static void SetStreamingAssetsPath(std::string path);
  static void SetDataPath(std::string path);
  static void SetTemporaryCachePath(std::string path);

  // Call before anything reads a data folder or the screen. A data-folder name must be a single
  // plain folder name; an identity with another is refused with an error line. A test reset
  // returns to the defaults (reset hooks may set an identity again).
  static void SetIdentity(AppIdentity identity);
  static const AppIdentity& identity();
  // Raised after SetIdentity (a reset restores the defaults silently: services reset themselves).
  static Event<>& identityChanged();

  static RuntimePlatform platform();
  static bool isEditor() { return false; }
  static bool isMobilePlatform();
  static const std::string& version();
  static void SetVersion(std::string version);
  static const std::string& identifier();
  static bool isPlaying();

  static int32_t targetFrameRate();
  static void SetTargetFrameRate(int32_t fps);
  static bool runInBackground();
  static void SetRunInBackground(bool value);
  static bool isFocused();

  // Quit is a request: the back end ends its loop and calls Shutdown.
  static void Quit(int exitCode = 0);
  // Also true once a stop is requested.
  static bool IsQuitRequested();
  // Asks the running loop to end, as Quit(0) does; safe from a signal handler and any thread. Slow
  // work inside a frame (a large file being read) checks StopRequested and gives up, so the frame ends soon.
  static void RequestStop() noexcept;
  static bool StopRequested() noexcept;
  static int exitCode();
  // Sends OnApplicationQuit to every behaviour, then destroys every object.
  static void Shutdown();

  static void NotifyPause(bool paused);
  static void NotifyFocus(bool focused);
  static Event<>& quitting();

  // Registers a function run by ResetForTests (engine services with static state).
  static void AddResetHook(std::function<void()> hook);
  // Destroys every object without callbacks and returns every engine service to its start.
  static void ResetForTests();

 private:
  static void ApplyIdentity(AppIdentity identity);
};

}  // namespace engine
