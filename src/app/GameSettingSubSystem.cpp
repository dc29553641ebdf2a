// Game settings at start.
#include "app/GameSettingSubSystem.h"

#include "services/SetModel.h"
#include "engine/core/Input.h"

// The saved music and sound switches reach the sound service here, online or not.
void GameSettingSubSystem::Start() {
  SetModel::Instance()->Init();
  engine::Input::SetMultiTouchEnabled(false);
}

void GameSettingSubSystem::EnableLightMap(bool enable) {
  if (enable) {
    if (engine::LightmapSettings::lightmaps().empty()) engine::LightmapSettings::SetLightmaps(_currentLightmapDatas);
    return;
  }
  if (!_currentLightmapDatas.empty()) return;
  _currentLightmapDatas = engine::LightmapSettings::lightmaps();
  engine::LightmapSettings::SetLightmaps({});
}
