// UI start.
#include "app/UISubSystem.h"

#include "app/BackEventManager.h"
#include "home/story/CGVideoManager.h"
#include "ui/UIManager.h"
#include "ui/match3/MatchWindowSeams.h"

bool UISubSystem::WindowsBack() { return UIManager::HasInstance() && UIManager::Instance()->Back(); }

void UISubSystem::Init() {
  UIManager::Instance()->Init();
  MatchWindowSeams::Wire();
  // The back key has one route: the intro video (over every window) takes it first, then the open windows,
  // then the quit confirmation.
  BackEventManager::Subscribe(&CGVideoManager::OnBackKey, BackEventManager::kWindowsPriority - 1, "CGVideo");
  BackEventManager::Subscribe(&UISubSystem::WindowsBack, BackEventManager::kWindowsPriority, "UIManager");
  BackEventManager::Subscribe(&BackEventManager::HandleBackAction, BackEventManager::kQuitPriority, "QuitConfirm");
  BackEventManager::Instance()->Init();
}
