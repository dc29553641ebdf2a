// The listener's global volume and pause, with their reset for tests.
#include "engine/media/AudioListener.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

namespace engine {

// Keeps one volume and one pause flag for the whole process, behind static accessors, and hooks
// their reset into the application's own.
ENGINE_REGISTER_COMPONENT(AudioListener);

namespace {
struct ListenerState {
  float volume = 1.0f;
  bool pause = false;
};
ListenerState& state() {
  // Built on first use, so it is ready even for callers running during static initialization.
  static ListenerState s;
  return s;
}
const bool resetHooked = [] {
  Application::AddResetHook([] { AudioListener::Reset(); });
  return true;
}();
}  // namespace

float AudioListener::volume() { return state().volume; }
void AudioListener::SetVolume(float value) { state().volume = std::clamp(value, 0.0f, 1.0f); }
bool AudioListener::pause() { return state().pause; }
void AudioListener::SetPause(bool value) { state().pause = value; }
void AudioListener::Reset() { state() = ListenerState{}; }

}  // namespace engine
