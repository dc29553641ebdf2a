/*
 * Holds the quality level and vertical-sync count in one process-wide state, limited on writing so
 * readers need no checks. A test reset restores level 0 and count 1.
 */
#include "engine/core/QualitySettings.h"

#include <algorithm>

#include "engine/core/Application.h"

namespace engine {

namespace {
struct QualityState {
  int32_t level = 0;
  int32_t vSyncCount = 1;
};
QualityState& state() {
  static QualityState s;
  return s;
}
const bool resetHook = [] {
  Application::AddResetHook([] { state() = QualityState{}; });
  return true;
}();
}  // namespace

int32_t QualitySettings::GetQualityLevel() { return state().level; }
void QualitySettings::SetQualityLevel(int32_t level) { state().level = std::max(0, level); }
int32_t QualitySettings::vSyncCount() { return state().vSyncCount; }
// A count of 7 is stored as 4, and -1 as 0.
void QualitySettings::SetVSyncCount(int32_t count) { state().vSyncCount = std::clamp(count, 0, 4); }

}  // namespace engine
