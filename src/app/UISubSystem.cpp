// UI start.
#include "app/UISubSystem.h"

#include <algorithm>
#include <vector>

#include "app/BackEventManager.h"
#include "home/story/CGVideoManager.h"
#include "progress/guide/GuideSubSystem.h"
#include "ui/UIManager.h"
#include "ui/match3/MatchWindowSeams.h"
#include "ui/widgets/RedPointCenter.h"

bool UISubSystem::GuideBack() { return GuideSubSystem::HasInstance() && GuideSubSystem::Instance()->OnBackKey(); }

// The key goes to the window the player sees on top: shown windows from the top layer down, the last drawn
// first, then shown stacked windows outside the layers, newest first; one that declines (a screen such as
// home's main group) passes it on. The window manager's own Back would answer with the oldest window in
// memory, which may be hidden or under the pop-up the player means to close.
bool UISubSystem::WindowsBack() {
  if (!UIManager::HasInstance()) return false;
  auto* manager = UIManager::Instance();
  std::vector<UIWindow*> offered;
  auto offer = [&offered](UIWindow* w) {
    if (!w || w->m_WindowType == UIWindowType::Fixed || !w->gameObject()->activeInHierarchy()) return false;
    if (std::find(offered.begin(), offered.end(), w) != offered.end()) return false;
    offered.push_back(w);
    return w->OnBack();
  };
  for (int32_t layer = static_cast<int32_t>(UIWindowLayer::Max); layer >= 0; --layer) {
    std::vector<UIWindow*> windows = manager->LayerWindows(static_cast<UIWindowLayer>(layer));
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
      if (offer(*it)) return true;
  }
  const auto& stack = manager->StackWindows();
  for (size_t i = stack.size(); i-- > 0;) {
    engine::Ref<UIWindow> w = stack[i];
    if (offer(w.get())) return true;
  }
  return false;
}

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
