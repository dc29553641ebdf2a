// Game settings at start.
#include "app/GameSettingSubSystem.h"

#include "engine/core/Input.h"

// The settings model (sound, music, vibration switches) comes with the settings windows.
void GameSettingSubSystem::Start() { engine::Input::SetMultiTouchEnabled(false); }
