// Settings applied once the sub-systems start: the player's output switches and single-touch input; and the
// switch that takes the scene's light maps away and gives them back.
#pragma once
#include <vector>

#include "engine/core/LightmapSettings.h"
#include "framework/core/SubSystem.h"

class GameSettingSubSystem : public Framework::GlobalSystem<GameSettingSubSystem>, public Framework::IStart {
 public:
  void Start() override;
  // false: keeps the scene's light maps aside (once) and clears them; true: gives them back to a scene with none.
  void EnableLightMap(bool enable);

 private:
  std::vector<engine::LightmapData> _currentLightmapDatas;
};
