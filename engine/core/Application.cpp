// The player loop frame, its hooks, data folders, platform facts, pause/focus/quit and test reset.
#include "engine/core/Application.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/FrameProfile.h"
#include "engine/core/Log.h"
#include "engine/core/LoopHooks.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// Runs the game's frame and keeps the application's process-wide state in one lazily made object
// behind static methods. Tick calls world passes, scene loading and the loop hooks in a fixed
// order. Data folders are worked out and created when first asked for, and those derived from the
// identity follow a new one. Quit and RequestStop only leave a request for the loop to poll;
// Shutdown tells the behaviours and destroys the world. ResetForTests returns most of this to its
// starting values, so several games can run in one process.
struct AppState {
  std::map<LoopPhase, Event<>> hooks;
  std::vector<std::pair<LoopPhase, EventToken>> untilReset;  // hooks a test reset removes
  std::string persistent, streaming, data, temporary;
  // The folder each was last made for: the settings store and the log ask for them on every call.
  std::string persistentMade, streamingMade, dataMade, temporaryMade;
  std::string version = "1.0.0";
  AppIdentity identity;
  // Data folders that came from the identity rather than from a setter follow a new identity.
  bool persistentDerived = false, temporaryDerived = false;
  Event<> identityChanged;
  int32_t targetFrameRate = -1;
  bool runInBackground = false;
  bool focused = true;
  bool quitRequested = false;
  bool playing = true;
  int exitCode = 0;
  bool ticking = false;
  Event<> quitting;
  std::vector<std::function<void()>> resetHooks;
};
// Constructed on the first call, so a hook registered during another file's static initialisation
// finds it ready.
AppState& state() {
  static AppState s;
  return s;
}

std::string EnvOr(const char* name, const std::string& fallback) {
  const char* v = std::getenv(name);
  // A variable that is set but empty counts as unset.
  return (v && *v) ? std::string(v) : fallback;
}

std::string Home() { return EnvOr("HOME", "/tmp"); }

// The fallback is read (from the environment) only while no folder is set; a folder is made once.
template <typename Fallback>
const std::string& EnsureFolder(std::string& path, std::string& made, bool& derived, Fallback fallback) {
  if (path.empty()) {
    path = fallback();
    // Marks the path as worked out here, which lets ApplyIdentity clear it later.
    derived = true;
  }
  // The disk is touched once per path. A failure is not recorded, so the next call tries again;
  // the path is returned either way.
  if (made != path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (!ec) made = path;
  }
  return path;
}

void RunHooks(LoopPhase phase) {
  auto& hooks = state().hooks;
  // A lookup with find, so a phase nobody hooked gets no map entry.
  auto it = hooks.find(phase);
  if (it == hooks.end() || it->second.Empty()) return;
  World::Guard("loop hook", [&] { it->second.Invoke(); });
}
}  // namespace

// Runs one frame, and the order is a contract: hooks and behaviours rely on which phase comes
// before theirs. Input hooks come even before Time::BeginFrame takes the new delta.
void Application::Tick(float deltaSeconds) {
  auto& s = state();
  World& world = World::Get();
  s.ticking = true;
  world.FlushGraveyard();
  RunHooks(LoopPhase::Input);
  Time::BeginFrame(deltaSeconds);
  {
    ProfileScope scope("scene loading");
    World::Guard("scene loading", [] { SceneManager::ProcessOperations(); });
  }
  {
    ProfileScope scope("starts");
    world.RunPendingStarts();
  }
  {
    ProfileScope scope("fixed update");
    // Runs as many rounds as Time grants, possibly none, and the hooks follow the behaviours in
    // each round.
    while (Time::NextFixedStep()) {
      world.RunPass(BehaviourPass::FixedUpdate);
      RunHooks(LoopPhase::FixedUpdate);
    }
  }
  Time::EndFixedSteps();
  {
    ProfileScope scope("starts");
    // A second pass, so that starts left pending by the fixed steps are run before Update.
    world.RunPendingStarts();
  }
  {
    ProfileScope scope("update");
    world.RunPass(BehaviourPass::Update);
  }
  {
    ProfileScope scope("routines");
    RunHooks(LoopPhase::AfterUpdate);
  }
  {
    ProfileScope scope("tweens");
    RunHooks(LoopPhase::Tweens);
  }
  {
    ProfileScope scope("late update");
    world.RunPass(BehaviourPass::LateUpdate);
  }
  {
    ProfileScope scope("render");
    RunHooks(LoopPhase::Render);
  }
  {
    ProfileScope scope("end of frame");
    RunHooks(LoopPhase::EndOfFrame);
  }
  {
    ProfileScope scope("destroys");
    // Destroys wait until the render and end-of-frame hooks have run, so those still work with the
    // objects.
    world.ProcessDestroys(true);
    world.FlushGraveyard();
  }
  s.ticking = false;
}

bool Application::IsTicking() { return state().ticking; }

// Such a hook outlives ResetForTests; LoopHooks::AddUntilReset is for one that should not.
EventToken Application::AddLoopHook(LoopPhase phase, std::function<void()> hook) {
  return state().hooks[phase].Add(std::move(hook));
}


void Application::RemoveLoopHook(LoopPhase phase, EventToken token) {
  auto& s = state();
  s.hooks[phase].Remove(token);
  // Drops the record too, or the next reset would remove the same token a second time.
  std::erase(s.untilReset, std::make_pair(phase, token));
}

const std::string& Application::persistentDataPath() {
  auto& s = state();
  return EnsureFolder(s.persistent, s.persistentMade, s.persistentDerived, [&s] {
    // With XDG_DATA_HOME unset and HOME=/home/u, a folder name of Foo gives
    // /home/u/.local/share/Foo.
    return EnvOr("XDG_DATA_HOME", Home() + "/.local/share") + "/" + s.identity.dataFolderName;
  });
}
const std::string& Application::streamingAssetsPath() {
  auto& s = state();
  // Takes the derived flag and is thrown away: this folder does not depend on the identity.
  bool fixed = false;
  return EnsureFolder(s.streaming, s.streamingMade, fixed, [] { return std::string("assets"); });
}
const std::string& Application::dataPath() {
  auto& s = state();
  bool fixed = false;
  return EnsureFolder(s.data, s.dataMade, fixed, [] { return std::string("assets"); });
}
const std::string& Application::temporaryCachePath() {
  auto& s = state();
  return EnsureFolder(s.temporary, s.temporaryMade, s.temporaryDerived, [&s] {
    return EnvOr("XDG_CACHE_HOME", Home() + "/.cache") + "/" + s.identity.dataFolderName;
  });
}
// Setting a folder makes it again on next use, even at the same path: its owner may have removed it.
void Application::SetPersistentDataPath(std::string path) {
  state().persistent = std::move(path);
  state().persistentMade.clear();
  // A path given here stays through a change of identity. An empty one brings the derived folder
  // back on the next read.
  state().persistentDerived = false;
}
void Application::SetStreamingAssetsPath(std::string path) {
  state().streaming = std::move(path);
  state().streamingMade.clear();
}
void Application::SetDataPath(std::string path) {
  state().data = std::move(path);
  state().dataMade.clear();
}
void Application::SetTemporaryCachePath(std::string path) {
  state().temporary = std::move(path);
  state().temporaryMade.clear();
  state().temporaryDerived = false;
}

void Application::SetIdentity(AppIdentity identity) {
  const std::string& folder = identity.dataFolderName;
  // The name becomes a single path component under the data and cache roots; a slash or dots would
  // lead to some other folder.
  if (folder.empty() || folder == "." || folder == ".." || folder.find('/') != std::string::npos) {
    Debug::LogError("Application identity refused: bad data-folder name \"" + folder + "\"");
    return;
  }
  // folder refers into identity and must not be used after this move.
  ApplyIdentity(std::move(identity));
  // Listeners run after the change, so they read the new identity; a refused one does not call
  // them.
  World::Guard("identity change", [] { state().identityChanged.Invoke(); });
}

// Only derived paths are cleared, to be worked out again on next use. It raises no event, which is
// why ResetForTests can call it directly.
void Application::ApplyIdentity(AppIdentity identity) {
  auto& s = state();
  s.identity = std::move(identity);
  if (s.persistentDerived) s.persistent.clear();
  if (s.temporaryDerived) s.temporary.clear();
  s.persistentDerived = s.temporaryDerived = false;
}

const AppIdentity& Application::identity() { return state().identity; }
Event<>& Application::identityChanged() { return state().identityChanged; }

RuntimePlatform Application::platform() { return state().identity.platform; }
bool Application::isMobilePlatform() {
  RuntimePlatform p = platform();
  return p == RuntimePlatform::Android || p == RuntimePlatform::IPhonePlayer;
}
const std::string& Application::version() { return state().version; }
void Application::SetVersion(std::string version) { state().version = std::move(version); }
const std::string& Application::identifier() { return state().identity.identifier; }
bool Application::isPlaying() { return state().playing; }

int32_t Application::targetFrameRate() { return state().targetFrameRate; }
void Application::SetTargetFrameRate(int32_t fps) { state().targetFrameRate = fps; }
bool Application::runInBackground() { return state().runInBackground; }
void Application::SetRunInBackground(bool value) { state().runInBackground = value; }
bool Application::isFocused() { return state().focused; }

// Only records the request; the frame goes on, and the last code given wins.
void Application::Quit(int code) {
  state().quitRequested = true;
  state().exitCode = code;
}
namespace {
// Kept outside AppState, whose first use constructs an object and so does not belong in a signal
// handler.
std::atomic<bool> stopRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "a signal handler sets it");
}  // namespace

// Relaxed order is enough, because the flag announces no other data.
void Application::RequestStop() noexcept { stopRequested.store(true, std::memory_order_relaxed); }
bool Application::StopRequested() noexcept { return stopRequested.load(std::memory_order_relaxed); }
bool Application::IsQuitRequested() { return state().quitRequested || StopRequested(); }
int Application::exitCode() { return state().exitCode; }

void Application::Shutdown() {
  auto& s = state();
  // A second call does nothing until ResetForTests sets playing again.
  if (!s.playing) return;
  World& world = World::Get();
  // Listeners are called first, while the behaviours still exist; then the active ones get
  // OnApplicationQuit, and only then is everything destroyed.
  World::Guard("quitting", [&] { s.quitting.Invoke(); });
  world.ForEachBehaviour([](Behaviour& b) {
    if (b.isActiveAndEnabled()) b.OnApplicationQuit();
  });
  world.DestroyAll(true);
  world.FlushGraveyard();
  // Set last, so isPlaying() is still true in all the quit callbacks.
  s.playing = false;
}

void Application::NotifyPause(bool paused) {
  World::Get().ForEachBehaviour([paused](Behaviour& b) {
    if (b.isActiveAndEnabled()) b.OnApplicationPause(paused);
  });
}

void Application::NotifyFocus(bool focused) {
  // Stored before the callbacks, so isFocused() already gives the new value inside them.
  state().focused = focused;
  World::Get().ForEachBehaviour([focused](Behaviour& b) {
    if (b.isActiveAndEnabled()) b.OnApplicationFocus(focused);
  });
}

Event<>& Application::quitting() { return state().quitting; }

// These hooks stay registered: a reset runs them but does not empty the list.
void Application::AddResetHook(std::function<void()> hook) { state().resetHooks.push_back(std::move(hook)); }

void Application::ResetForTests() {
  auto& s = state();
  // The running game's hooks go first: none may run on what the resets below clear.
  for (auto [phase, token] : std::exchange(s.untilReset, {})) s.hooks[phase].Remove(token);
  // Folders chosen through the setters stay as they are; only derived ones are dropped with the
  // identity.
  ApplyIdentity(AppIdentity{});
  // A hook may register another (a reset that touches a world made on first use): run by index, each from
  // a copy, so the list can grow under it.
  for (size_t i = 0; i < s.resetHooks.size(); ++i) {
    auto hook = s.resetHooks[i];
    hook();
  }
  World::Get().Reset();
  SceneManager::Reset();
  Time::Reset();
  s.version = "1.0.0";
  s.quitRequested = false;
  stopRequested.store(false);
  s.playing = true;
  s.exitCode = 0;
  s.focused = true;
  s.targetFrameRate = -1;
  s.runInBackground = false;
  s.quitting.RemoveAll();
}

// Adds a hook as AddLoopHook does and also records it for the next reset. Removing it early
// through RemoveLoopHook clears the record as well.
EventToken LoopHooks::AddUntilReset(LoopPhase phase, std::function<void()> hook) {
  auto& s = state();
  EventToken token = s.hooks[phase].Add(std::move(hook));
  s.untilReset.emplace_back(phase, token);
  return token;
}

}  // namespace engine
