// UI start.
#include "app/UISubSystem.h"

#include "app/BackEventManager.h"
#include "home/story/CGVideoManager.h"
#include "progress/guide/GuideSubSystem.h"
#include "ui/UIManager.h"
#include "ui/match3/MatchWindowSeams.h"
#include "ui/widgets/RedPointCenter.h"

bool UISubSystem::GuideBack() { return GuideSubSystem::HasInstance() && GuideSubSystem::Instance()->OnBackKey(); }

bool UISubSystem::WindowsBack() { return UIManager::HasInstance() && UIManager::Instance()->Back(); }

bool UISubSystem::ScreensBack() { return UIManager::HasInstance() && UIManager::Instance()->BackFixed(); }

void UISubSystem::Init() {
  UIManager::Instance()->Init();
  // Linked before any window shows a marker, so the entrances' red points find their keys.
  RedPointCenter::Instance()->Init();
  MatchWindowSeams::Wire();
  // The back key has one route: the intro video (over every window) takes it first, then a guide step's overlay
  // (over the windows it points into), then the open windows, then the screens outside the back stack (a
  // triple-match level pauses), then the quit confirmation.
  BackEventManager::Subscribe(&CGVideoManager::OnBackKey, BackEventManager::kWindowsPriority - 2, "CGVideo");
  BackEventManager::Subscribe(&UISubSystem::GuideBack, BackEventManager::kWindowsPriority - 1, "Guide");
  BackEventManager::Subscribe(&UISubSystem::WindowsBack, BackEventManager::kWindowsPriority, "UIManager");
  BackEventManager::Subscribe(&UISubSystem::ScreensBack, BackEventManager::kWindowsPriority + 1, "UIFixed");
  BackEventManager::Subscribe(&BackEventManager::HandleBackAction, BackEventManager::kQuitPriority, "QuitConfirm");
  BackEventManager::Instance()->Init();
}
