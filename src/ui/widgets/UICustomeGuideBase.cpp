// Tutorial windows: page sequence, debounced Next presses and the step's simulated action.
#include "ui/widgets/UICustomeGuideBase.h"

#include <stdexcept>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/routines/Wait.h"
#include "framework/core/CoroutineManager.h"
#include "framework/utils/CommonUtilsLog.h"
#include "services/HapticService.h"
#include "progress/guide/GuideSubSystem.h"
#include "ui/UIManager.h"
#include "progress/guide/GuideActionRegistry.h"

namespace {
// Walks a player through numbered pages and lets each press of Next also run an action on a real
// game object. SetGuideStep finds that object and reads the arguments per page, and DoInGameHint
// then starts the sequence. Each accepted press hides the current page, runs its action and leaves
// it to ShowNext to open the following page or close the window. Closing reports the step as
// ended.
std::string ClassNameOf(const engine::Component& c) { return engine::ComponentRegistry::NameOf(typeid(c)); }
}  // namespace

void UICustomeGuideBase::SetGuideStep(const GuideStepJson& step) {
  // Stored before anything can throw, because OnCloseWindow needs the step to end the guide even
  // when its target or arguments are bad.
  m_CurGuideTrigger = step;
  try {
    ResolveTarget(step);
    if (!step.actionParam4.empty()) ParsePageArguments(step.actionParam4);
  } catch (const std::exception& e) {
    CommonUtils::LogError(e.what());
  }
}

void UICustomeGuideBase::ResolveTarget(const GuideStepJson& step) {
  const std::string& path = step.actionParam2;
  const std::string marker = GuideSubSystem::SceneFindKey;
  if (!path.empty() && path.find(marker) != std::string::npos) {
    std::string scenePath = path;
    // The marker only selects the scene search; the rest of the string is the object path.
    scenePath.erase(scenePath.find(marker), marker.size());
    auto go = engine::GameObject::Find(scenePath);
    if (!go) {
      CommonUtils::LogError("Can't find target " + path + " from scene root");
      return;
    }
    for (auto& c : go->GetComponents<engine::Component>())
      if (c && ClassNameOf(*c) == step.actionParam1) {
        m_SimObj = c;
        break;
      }
    // A scene path never falls through to the window search, even when no component matched.
    return;
  }
  if (step.actionParam1.empty()) return;
  // A step naming "Shop" matches a window of class "ShopController"; layers are searched from 0
  // upwards and the first match wins.
  const std::string windowClass = step.actionParam1 + "Controller";
  for (int32_t layer = 0; layer < static_cast<int32_t>(UIWindowLayer::Max) && !m_SimObj; ++layer)
    for (UIWindow* w : UIManager::Instance()->LayerWindows(static_cast<UIWindowLayer>(layer)))
      if (w && ClassNameOf(*w) == windowClass) {
        m_SimObj = w;
        break;
      }
}

void UICustomeGuideBase::ParsePageArguments(const std::string& entries) {
  size_t start = 0;
  while (start <= entries.size()) {
    const size_t end = entries.find('#', start);
    const std::string entry = entries.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // Splits at the first comma only, so "0,x#2,a,b" gives page 0 the argument "x" and page 2 the
    // argument "a,b". An empty entry, as after a trailing '#', has no comma and throws.
    const size_t comma = entry.find(',');
    if (comma == std::string::npos) throw std::invalid_argument("guide page argument without ',': " + entry);
    // A page that is not a number makes stoi throw; SetGuideStep logs it, and entries parsed
    // before it remain.
    const int32_t page = std::stoi(entry.substr(0, comma));
    if (!m_SimClickParam.emplace(page, entry.substr(comma + 1)).second)
      throw std::invalid_argument("guide page given twice: " + std::to_string(page));
    if (end == std::string::npos) break;
    start = end + 1;
  }
}

engine::GameObject* UICustomeGuideBase::Page(int32_t page) const {
  engine::Transform* t = transform()->Find("Root/" + std::to_string(page));
  return t ? t->gameObject() : nullptr;
}

void UICustomeGuideBase::DoInGameHint(int32_t pages) {
  for (int32_t i = 1; i <= pages; ++i)
    if (engine::GameObject* page = Page(i)) page->SetActive(false);
  BindEvent("Root/ButtonNext", [this] { OnNextClicked(); });
  time = interval;  // the first press passes the debounce
  // Acts as a press on page 0: it runs any action given for 0, and page 1 appears one interval
  // later.
  OnNextClicked();
}

void UICustomeGuideBase::OnNextClicked() {
  if (time < interval) return;
  time = 0.0f;
  HapticService::Vibrate();
  if (engine::GameObject* page = Page(m_CurHint)) page->SetActive(false);
  if (auto it = m_SimClickParam.find(m_CurHint); it != m_SimClickParam.end()) {
    // Only the fixed guide operations run; the receiver is named as the step names it.
    const GuideActionRegistry::Action* action =
        m_SimObj && m_CurGuideTrigger
            ? GuideActionRegistry::Find(m_CurGuideTrigger->actionParam1, m_CurGuideTrigger->actionParam3,
                                        dynamic_cast<UIWindow*>(m_SimObj.get()) != nullptr)
            : nullptr;
    // A missing target or operation skips the action; the pages go on.
    if (action)
      (*action)(*m_SimObj, it->second);
    else
      CommonUtils::LogError("Guide action not available: " + (m_CurGuideTrigger ? m_CurGuideTrigger->actionParam3 : ""));
  }
  // On the shared runner, so that it goes on whatever happens to the window's own routines.
  Framework::CoroutineManager::Instance()->StartCoroutine(ShowNext(engine::Ref<UICustomeGuideBase>(this)));
}

engine::Routine UICustomeGuideBase::ShowNext(engine::Ref<UICustomeGuideBase> self) {
  const float wait = self ? self->interval : 0.0f;
  co_await engine::WaitForSeconds{wait};
  // The window may be destroyed during the wait, so nothing of it may be touched before this test.
  if (!self) co_return;  // the window is gone
  // The first number without a page object ends the sequence and closes the window.
  ++self->m_CurHint;
  if (engine::GameObject* page = self->Page(self->m_CurHint))
    page->SetActive(true);
  else
    self->CloseWindowWithinUIMgr(true);
  // Closing may have destroyed the window, hence the second test. The reset gives a new page a
  // full interval before a press counts.
  if (self) self->time = 0.0f;
}

void UICustomeGuideBase::OnCloseWindow(bool destroy) {
  UIWindow::OnCloseWindow(destroy);
  if (!m_CurGuideTrigger) return;
  GuideSubSystem::Instance()->EndGuide(*m_CurGuideTrigger);
  // Cleared so that a second close does not end the same step again.
  m_CurGuideTrigger.reset();
}

void UICustomeGuideBase::Update() {
  time += engine::Time::deltaTime();
}
