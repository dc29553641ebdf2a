// The window manager: the meta table, the core open, layers with sibling renumbering, the back stack and closing.
#include "ui/UIManager.h"

#include <algorithm>
#include <stdexcept>

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/core/EventDispatcher.h"
#include "framework/core/Main.h"
#include "framework/utils/CommonUtilsLog.h"
#include "framework/utils/CommonUtilsTime.h"
#include "framework/utils/TextFormat.h"
#include "framework/core/UINameConst.h"
#include "ui/UIRoot.h"

namespace {

// Sends an event that carries nothing but its type; listeners learn that a window opened or
// closed, not which one.
void Queue(const char* type) {
  Framework::EventDispatcher::Instance()->DispatchEvent(std::make_shared<Framework::BaseEvent>(type));
}

template <typename List>
void EraseWindow(List& list, const UIWindow* window) {
  // Matches by address and removes every entry for the window, keeping the others in order. A
  // window that is not listed changes nothing.
  list.erase(std::remove_if(list.begin(), list.end(), [&](const engine::Ref<UIWindow>& w) { return w.get() == window; }),
             list.end());
}

// Gone, or closed with destruction and waiting for the end of the frame to go.
template <typename List>
void EraseDestroyed(List& list) {
  list.erase(std::remove_if(list.begin(), list.end(),
                            [](const engine::Ref<UIWindow>& w) { return !w || w->IsWindowDestroyed(); }),
             list.end());
}

}  // namespace

// Room for 64 entries up front saves rehashing while the table fills; more entries still fit.
void UIManager::InitImmediately() { _windowsInfo.reserve(64); }

void UIManager::Init() { UINameConst::_AllWindowMeta(*this); }

void UIManager::_WindowMeta(const std::string& name, UIWindowLayer layer, UIWindowType type) {
  // `emplace` leaves an existing entry untouched and reports false, so the first registration of a
  // path stands and the second throws.
  if (!_windowsInfo.emplace(name, WindowInfo{type, layer}).second)
    throw std::invalid_argument("An item with the same key has already been added. Key: " + name);
}

// A path without a table entry counts as `PopupTip`, which means CoreOpen puts its window on the
// back stack.
UIWindowType UIManager::GetWindowType(const std::string& path) const {
  auto it = _windowsInfo.find(path);
  return it == _windowsInfo.end() ? UIWindowType::PopupTip : it->second.windowType;
}

// Null for an unregistered path. The pointer leads into the table itself, so callers read it and
// do not own it.
const WindowInfo* UIManager::GetWindowInfo(const std::string& path) const {
  auto it = _windowsInfo.find(path);
  return it == _windowsInfo.end() ? nullptr : &it->second;
}

// The layer is `Tips` here whatever the table says for the path; only OpenHomeWindow takes the
// layer from the table.
UIWindow* UIManager::OpenWindow(const std::string& path, const WindowArgs& args) {
  return OpenTarvelWindow(path, UIWindowLayer::Tips, UIWindowType::PopupTip, args);
}

UIWindow* UIManager::OpenTarvelWindow(const std::string& path, UIWindowType type, const WindowArgs& args) {
  return OpenTarvelWindow(path, UIWindowLayer::Tips, type, args);
}

UIWindow* UIManager::OpenTarvelWindow(const std::string& path, UIWindowLayer layer, UIWindowType,
                                      const WindowArgs& args) {
  return CoreOpen({}, path, layer, args);
}

UIWindow* UIManager::OpenTarvelWindowWithType(const std::string& className, const std::string& path,
                                              UIWindowLayer layer, UIWindowType, const WindowArgs& args) {
  return CoreOpen(className, path, layer, args);
}

// The asset is looked up under "Activity/", but the window is recorded under the plain `path`, so
// closing it or finding it later takes the path without the prefix.
UIWindow* UIManager::OpenActivityWindow(const std::string& path, const WindowArgs& args) {
  return CoreOpen({}, path, UIWindowLayer::Tips, args, "Activity/");
}

UIWindow* UIManager::Create(const std::string& path, UIWindowType type, UIWindowLayer layer,
                            const std::string& className) {
  UIWindow* window = UIRoot::Instance()->CreateWindow(path, type, layer, className);
  if (!window) {
    CommonUtils::LogError("Create ui fail: " + path);
    return nullptr;
  }
  mMemoryWindows[path] = engine::Ref<UIWindow>(window);
  // The window's name equals its key in `mMemoryWindows`. CloseAllWindows and the stack clean-up
  // in CloseWindow look windows up by that name, so the two must not drift apart.
  window->SetWindowName(path);
  window->m_WindowType = type;
  window->uiWindowLayer = layer;
  return window;
}

// A live window is reused with the type and layer it was created with; the ones passed in count
// only for a fresh one. `created` is written only on the creation path, so the caller must start
// it as false.
UIWindow* UIManager::FindOrCreate(const std::string& path, UIWindowType type, UIWindowLayer layer,
                                  const std::string& className, bool& created) {
  auto it = mMemoryWindows.find(path);
  if (it != mMemoryWindows.end() && it->second) return it->second.get();
  // An entry whose window was destroyed elsewhere is replaced by a fresh window.
  if (it != mMemoryWindows.end()) mMemoryWindows.erase(path);
  UIWindow* window = Create(path, type, layer, className);
  created = window != nullptr;
  return window;
}

// The type comes from the table by path, the layer from the caller. The steps run in order: drop
// dead entries, find or create the window, settle the stack, place it in its layer, then open it.
// A null result means creation failed and neither stack nor layers gained an entry.
UIWindow* UIManager::CoreOpen(const std::string& className, const std::string& path, UIWindowLayer layer,
                              const WindowArgs& args, const std::string& prefix) {
  DropDestroyed();
  UIWindowType type = GetWindowType(path);
  bool created = false;
  UIWindow* window = nullptr;
  if (prefix.empty()) {
    window = FindOrCreate(path, type, layer, className, created);
  } else {
    // The folder prefix serves this window's asset only, not the windows its opening opens (the item bar).
    auto* root = UIRoot::Instance();
    const std::string kept = root->CustomeUIPathPrefix;
    root->CustomeUIPathPrefix = prefix;
    try {
      window = FindOrCreate(path, type, layer, className, created);
    } catch (...) {
      // The prefix belongs to the shared root, so it is put back on the throwing path too;
      // otherwise later windows would be looked up in the wrong folder.
      root->CustomeUIPathPrefix = kept;
      throw;
    }
    root->CustomeUIPathPrefix = kept;
  }
  if (!window) return nullptr;
  if (created) Queue("POPUP_OPEN");
  // `Fixed` windows stay off the back stack. For the others, opening one already stacked goes back
  // to it: with A, B, C stacked, opening A closes C, then B, and leaves A on top.
  if (type != UIWindowType::Fixed) {
    auto inStack = std::find_if(mStackWindows.begin(), mStackWindows.end(),
                                [&](const engine::Ref<UIWindow>& w) { return w.get() == window; });
    if (inStack == mStackWindows.end()) {
      mStackWindows.emplace_back(window);
    } else {
      // Each window above it is closed once, from the top down.
      while (!mStackWindows.empty() && mStackWindows.back().get() != window) {
        engine::Ref<UIWindow> top = mStackWindows.back();
        // Taken off before its close runs, so the loop does not rely on the close to shorten the
        // stack.
        mStackWindows.pop_back();
        if (top) top->CloseWindowWithinUIMgr(true);
      }
    }
  }
  // A window opened with `None` gets no layer entry and no sibling index, so OfferBack reaches it
  // only among the windows outside the layers.
  if (layer != UIWindowLayer::None) LayerListInsertWindow(window);
  // Last, so that the window's own opening code already finds it in the stack and in its layer,
  // and windows it opens land after it.
  window->OpenWindow(args);
  return window;
}

UIWindow* UIManager::OpenHomeWindow(const std::string& path, const WindowArgs& args, const std::string& className) {
  DropDestroyed();
  const WindowInfo* info = GetWindowInfo(path);
  // Type and layer both come from the table, so an unregistered path is refused here, while
  // CoreOpen would open it as `PopupTip`. Neither the back stack nor the POPUP_OPEN event is
  // involved.
  if (!info) {
    CommonUtils::LogError("Create ui fail: " + path + ", no windows info inited");
    return nullptr;
  }
  bool created = false;
  UIWindow* window = FindOrCreate(path, info->windowType, info->windowLayer, className, created);
  if (!window) return nullptr;
  LayerListInsertWindow(window);
  window->OpenWindow(args);
  return window;
}

void UIManager::LayerListInsertWindow(UIWindow* window) {
  if (!window) return;
  try {
    auto& list = _layerList[static_cast<int32_t>(window->uiWindowLayer)];
    if (!list.empty()) {
      // Removed before it is appended, so a reopened window is listed once and moves to the front
      // of its own layer.
      EraseWindow(list, window);
      list.emplace_back(window);
      CommonUtils::Log(TextFormat::Format("{0} sibling index is {1}", window->WindowName(),
                                         window->transform()->GetSiblingIndex()));
    } else {
      list.emplace_back(window);
    }
    // All layers are renumbered in one run, lower layers first, since a change in one shifts those
    // above it. With two windows in layer 1 and one in layer 3 they get 5, 6 and 7. Dead entries
    // use up no number, and keys outside 0 to 10 are not visited.
    int32_t position = 5;
    for (int32_t layer = 0; layer <= 10; ++layer) {
      auto found = _layerList.find(layer);
      if (found == _layerList.end()) continue;
      for (auto& w : found->second)
        if (w) w->transform()->SetSiblingIndex(position++);
    }
    CommonUtils::Log(TextFormat::Format("{0} sibling index is {1}", window->WindowName(),
                                       window->transform()->GetSiblingIndex()));
  } catch (const std::exception& e) {
    // A failure here is logged and goes no further, so the caller still opens the window, perhaps
    // drawn in the wrong order.
    CommonUtils::LogError(e.what());
    CommonUtils::LogError(TextFormat::Format("{0}.LayerListInsertWindow error, window name = {1}", "UIManager",
                                            window->gameObject() ? window->gameObject()->name : std::string()));
  }
}

void UIManager::LayerListRemoveWindow(UIWindow* window) {
  // Looks in the layer the window currently names, so `uiWindowLayer` must not change while the
  // window is listed. `find` avoids creating an empty list. The window must not be null.
  auto found = _layerList.find(static_cast<int32_t>(window->uiWindowLayer));
  if (found != _layerList.end()) EraseWindow(found->second, window);
}

void UIManager::RemoveFromStack(UIWindow* window) { EraseWindow(mStackWindows, window); }

void UIManager::DropDestroyed() {
  // Also drops windows that still exist but were closed with destruction in this frame. Layers
  // left empty keep their key, so readers of `_layerList` must allow for empty lists.
  EraseDestroyed(mStackWindows);
  for (auto& [layer, list] : _layerList) EraseDestroyed(list);
}

// False only for a path that is not recorded; a recorded path whose window has already gone is
// still cleaned up and reported as closed. Without `destroy` the window keeps its record and its
// layer place, and leaves only the stack, if it was on top.
bool UIManager::CloseWindow(const std::string& path, bool destroy) {
  auto it = mMemoryWindows.find(path);
  if (it == mMemoryWindows.end()) return false;
  engine::Ref<UIWindow> ref = it->second;
  UIWindow* window = ref.get();
  if (window) window->CloseWindow(destroy);
  // Judged after the window's own close has run, because that code may itself have changed the
  // stack.
  bool wasTop = !mStackWindows.empty() && window && mStackWindows.back().get() == window;
  if (destroy) {
    if (window) {
      LayerListRemoveWindow(window);
      // A destroyed window must not wait in the stack for a later walk to find it.
      if (!wasTop) RemoveFromStack(window);
    }
    // Erased by path and not through `it`, since the window's close may have altered the map and
    // made the iterator stale.
    mMemoryWindows.erase(path);
  }
  DropDestroyed();
  // Only closing the top window uncovers another. With A, B, C stacked and B no longer recorded,
  // closing C also drops B and reloads A. Closing a window lower down reloads nothing.
  if (wasTop) {
    // Dropping destroyed entries may already have taken it off.
    if (!mStackWindows.empty() && mStackWindows.back().get() == window) mStackWindows.pop_back();
    while (!mStackWindows.empty() && !mMemoryWindows.contains(mStackWindows.back()->WindowName()))
      mStackWindows.pop_back();
    if (!mStackWindows.empty()) mStackWindows.back()->ReloadWindow();
  }
  Queue("POPUP_CLOSE");
  return true;
}

// Closes the stack from the top down as far as the first `Fixed` window, then leaves whatever is
// still recorded, `Fixed` windows included, to ClearAllWindows.
void UIManager::CloseAllWindows(bool destroy) {
  DropDestroyed();
  while (!mStackWindows.empty()) {
    engine::Ref<UIWindow> top = mStackWindows.back();
    if (top && top->m_WindowType == UIWindowType::Fixed) break;
    if (top) {
      std::string name = top->WindowName();
      auto it = mMemoryWindows.find(name);
      if (it != mMemoryWindows.end()) {
        try {
          // This is the window's own close, not the manager's CloseWindow, so the windows beneath
          // are not reloaded just before they are closed too. An exception is logged and the walk
          // goes on.
          if (it->second) it->second->CloseWindow(destroy);
        } catch (const std::exception& e) {
          CommonUtils::LogError(e.what());
        }
        if (destroy) {
          LayerListRemoveWindow(top.get());
          mMemoryWindows.erase(name);
        }
      }
    }
    // The pop happens even when the window had no record or its close threw, otherwise the loop
    // would meet the same entry again. The close may have emptied the stack, hence the test.
    if (!mStackWindows.empty()) mStackWindows.pop_back();
  }
  ClearAllWindows();
}

void UIManager::ClearAllWindows() {
  try {
    // Closing a window can remove it and others from the map, so the walk uses a copy of the keys
    // and looks each one up again before closing it.
    std::vector<std::string> keys;
    for (const auto& [path, window] : mMemoryWindows) keys.push_back(path);
    for (const auto& key : keys) {
      auto it = mMemoryWindows.find(key);
      if (it != mMemoryWindows.end() && it->second) it->second->CloseWindowWithinUIMgr(true);
    }
  } catch (const std::exception& e) {
    CommonUtils::LogError(e.what());
  }
  // Reached after an exception too, which ends the closing loop early, so the records are emptied
  // either way.
  mMemoryWindows.clear();
  _layerList.clear();
  DropDestroyed();
}

// The first window in memory order that is not `Fixed` answers, shown or hidden; the device key takes the
// app's back-key chain instead, which offers it to the window the player sees on top.
bool UIManager::Back() {
  if (mMemoryWindows.empty()) return false;
  for (const auto& [path, window] : mMemoryWindows)
    if (window && window->m_WindowType != UIWindowType::Fixed) return window->OnBack();
  return false;
}

// Meant to come after the stacked windows have had their chance; true means that a `Fixed` window
// took the press.
bool UIManager::BackFixed() { return OfferBack(true); }

bool UIManager::OfferBack(bool fixed) {
  if (mMemoryWindows.empty()) return false;
  // The press goes to what the player sees on top: shown windows from the highest layer down, the last
  // drawn first, then shown windows outside the layers, newest first. A window that declines (a screen such
  // as home's main group) passes it on to the one beneath.
  std::vector<engine::Ref<UIWindow>> windows;
  // `fixed` picks one of the two groups, never both. `activeInHierarchy` also rules out a window
  // whose parent is switched off.
  auto shown = [fixed](const engine::Ref<UIWindow>& w) {
    return w && (w->m_WindowType == UIWindowType::Fixed) == fixed && w->gameObject()->activeInHierarchy();
  };
  for (auto layer = _layerList.rbegin(); layer != _layerList.rend(); ++layer)
    for (auto it = layer->second.rbegin(); it != layer->second.rend(); ++it)
      if (shown(*it)) windows.push_back(*it);
  // The map keeps insertion order, so adding this list in reverse puts the newest window first.
  std::vector<engine::Ref<UIWindow>> unlayered;
  for (const auto& [path, window] : mMemoryWindows)
    if (shown(window) && std::find(windows.begin(), windows.end(), window) == windows.end()) unlayered.push_back(window);
  windows.insert(windows.end(), unlayered.rbegin(), unlayered.rend());
  // The walk runs over its own copy of the Refs, because OnBack may close windows and change the
  // lists. One destroyed along the way tests false and is skipped.
  for (auto& window : windows)
    if (window && window->OnBack()) return true;
  return false;
}

void UIManager::SaveExistWindows() {
  // Each save replaces the one before. Hidden windows are saved too, as long as they are recorded.
  m_SavedWindowNames.clear();
  for (const auto& [path, window] : mMemoryWindows) m_SavedWindowNames.push_back(path);
}

// Works by path: windows opened since the save stay, unless they use a saved path. A path that is
// no longer recorded is passed over, as CloseWindow just returns false.
void UIManager::RemoveSavedWindows() {
  for (const auto& path : m_SavedWindowNames) {
    CommonUtils::Log("Close Saved " + path + "  at " + CommonUtils::GetCurTimeStampStr(), ColorOfLog::black);
    CloseWindow(path, true);
  }
}

UIWindow* UIManager::GetOpenedWindowByPath(const std::string& path) const {
  auto it = mMemoryWindows.find(path);
  if (it == mMemoryWindows.end() || !it->second) return nullptr;
  UIWindow* window = it->second.get();
  // A window that is recorded but hidden gives null. Only its own active flag counts here, not its
  // parents'.
  return window->gameObject()->activeSelf() ? window : nullptr;
}

bool UIManager::GetTopWindow(UIWindow*& window, int32_t& layer, int32_t banMask) const {
  for (int32_t l = 10; l >= 0; --l) {
    // One bit for each layer to skip: leaving out layer 3 takes a mask of 1 << 3, which is 8.
    // Masks for several layers are combined with a bitwise or.
    if (banMask & LayerMask(l)) continue;
    auto found = _layerList.find(l);
    if (found == _layerList.end() || found->second.empty() || !found->second.back()) continue;
    // The last entry of a layer is the one drawn on top within it. Whether it is shown is not
    // checked.
    window = found->second.back().get();
    layer = l;
    return true;
  }
  window = nullptr;
  layer = 10;
  return false;
}

bool UIManager::HasPopup() const {
  // Outside a TMatch level the answer is always false. Within one, the item bar at the excluded
  // path is a `PopupTip` too but does not count as a popup.
  if (!Framework::Main::Game() || !Framework::Main::Game()->IsInTMatchGame()) return false;
  for (const auto& [path, window] : mMemoryWindows)
    if (window && window->m_WindowType == UIWindowType::PopupTip && path != "TMatch/UIItem/UIItemTop") return true;
  return false;
}

// In drawing order, the top window last; destroyed windows are left out, and a layer that was
// never used gives an empty list.
std::vector<UIWindow*> UIManager::LayerWindows(UIWindowLayer layer) const {
  std::vector<UIWindow*> out;
  auto found = _layerList.find(static_cast<int32_t>(layer));
  if (found != _layerList.end())
    for (const auto& w : found->second)
      if (w) out.push_back(w.get());
  return out;
}

void UIManager::ShowLoading() {
  if (auto* loading = UIRoot::Instance()->mUILoading.get()) loading->SetActive(true);
}

void UIManager::HideLoading() {
  if (auto* loading = UIRoot::Instance()->mUILoading.get()) loading->SetActive(false);
}

void UIManager::SetLoadingPercent(float percent) {
  auto* loading = UIRoot::Instance()->mUILoading.get();
  auto* sliderT = loading ? loading->transform()->Find("Slider") : nullptr;
  auto slider = sliderT ? sliderT->gameObject()->GetComponent<engine::Slider>() : nullptr;
  // Without the loading object or its slider nothing happens; a missing text still lets the bar
  // move.
  if (!slider) return;
  slider->SetValue(0);
  auto* infoT = sliderT->Find("progressinfo");
  // `percent` runs from 0 to 100 while the bar gets a hundredth of it: 42.5 sets 0.425 and the
  // text reads 42.5%.
  slider->SetValue(percent * 0.01f);
  if (auto text = infoT ? infoT->gameObject()->GetComponent<engine::Text>() : nullptr)
    text->SetText(TextFormat::Format("{0:#0.0}%", percent));
}
