/*
 * Keeps the scene's light maps in one process-wide list that callers replace whole and read by
 * reference, and that each test reset empties.
 */
#include "engine/core/LightmapSettings.h"

#include "engine/core/Application.h"

namespace engine {

namespace {
std::vector<LightmapData>& maps() {
  static std::vector<LightmapData> m;
  return m;
}
const bool resetHook = [] {
  Application::AddResetHook([] { maps().clear(); });
  return true;
}();
}  // namespace

const std::vector<LightmapData>& LightmapSettings::lightmaps() { return maps(); }
void LightmapSettings::SetLightmaps(std::vector<LightmapData> m) { maps() = std::move(m); }

}  // namespace engine
