// UI start.
#include "app/UISubSystem.h"

#include "app/BackEventManager.h"
#include "ui/UIManager.h"
#include "ui/match3/MatchWindowSeams.h"

bool UISubSystem::WindowsBack() { return UIManager::HasInstance() && UIManager::Instance()->Back(); }

void UISubSystem::Init() {
  UIManager::Instance()->Init();
  MatchWindowSeams::Wire();
  // The back key has one route: the open windows take it first, then the quit confirmation.
  BackEventManager::Subscribe(&UISubSystem::WindowsBack, BackEventManager::kWindowsPriority, "UIManager");
  BackEventManager::Subscribe(&BackEventManager::HandleBackAction, BackEventManager::kQuitPriority, "QuitConfirm");
  BackEventManager::Instance()->Init();
}
