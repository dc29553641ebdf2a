// Game settings at start.
#include "app/GameSettingSubSystem.h"

#include "engine/core/Input.h"

// Only single-touch input is set at start; no settings model is kept here.
void GameSettingSubSystem::Start() { engine::Input::SetMultiTouchEnabled(false); }
