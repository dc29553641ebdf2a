// The running app: the player loop's frame, its hook points, data folders, platform facts and quit.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Event.h"

namespace engine {

enum class RuntimePlatform { LinuxPlayer = 13, Android = 11, IPhonePlayer = 8 };

// Points of the frame where engine services (input, routines, tweens, drawing) run.
enum class LoopPhase {
  Input,           // before time advances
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

  // The platform the game is built for (see the README).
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
  static bool IsQuitRequested();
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
};

}  // namespace engine
