// UI start.
#include "app/UISubSystem.h"

#include "ui/UIManager.h"

void UISubSystem::Init() { UIManager::Instance()->Init(); }
