// The owner of every window: opens them by asset path into layers and a back stack, closes, hides and destroys them.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include <tsl/ordered_map.h>

#include "framework/core/Manager.h"
#include "ui/UIWindow.h"

struct WindowInfo {
  UIWindowType windowType = UIWindowType::PopupTip;
  UIWindowLayer windowLayer = UIWindowLayer::None;
};

class UIManager : public Framework::Manager<UIManager> {
 public:
  void InitImmediately() override;
  // Registers the window meta table (a second call fails on the first duplicate path). The device
  // back key reaches Back through the app's back-key chain.
  void Init();
  // Adds one meta-table entry; throws std::invalid_argument for a path already registered.
  void _WindowMeta(const std::string& name, UIWindowLayer layer, UIWindowType type = UIWindowType::PopupTip);

  UIWindowType GetWindowType(const std::string& path) const;
  const WindowInfo* GetWindowInfo(const std::string& path) const;

  UIWindow* OpenWindow(const std::string& path, const WindowArgs& args = {});
  template <typename T>
  T* OpenWindow(const std::string& path, std::shared_ptr<UIWindowData> data = nullptr,
                UIWindowType type = UIWindowType::PopupTip) {
    return Typed<T>(OpenTarvelWindow(path, UIWindowLayer::Tips, type, WindowArgs{data}));
  }
  template <typename T>
  T* OpenWindowWithType(const std::string& path, std::shared_ptr<UIWindowData> data = nullptr,
                        UIWindowType type = UIWindowType::PopupTip, UIWindowLayer layer = UIWindowLayer::Tips) {
    return Typed<T>(OpenTarvelWindowWithType(engine::ComponentRegistry::NameOf(typeid(T)), path, layer, type,
                                             WindowArgs{data}));
  }
  UIWindow* OpenTarvelWindow(const std::string& path, UIWindowType type, const WindowArgs& args);
  UIWindow* OpenTarvelWindow(const std::string& path, UIWindowLayer layer, UIWindowType type, const WindowArgs& args);
  UIWindow* OpenTarvelWindowWithType(const std::string& className, const std::string& path, UIWindowLayer layer,
                                     UIWindowType type, const WindowArgs& args);
  UIWindow* OpenActivityWindow(const std::string& path, const WindowArgs& args = {});
  // Opens a window beside home's own, off the window stack; `className` names its window class when the
  // template's name does not.
  UIWindow* OpenHomeWindow(const std::string& path, const WindowArgs& args = {}, const std::string& className = {});
  template <typename T>
  T* OpenHomeWindow(const std::string& path, const WindowArgs& args = {}) {
    return Typed<T>(OpenHomeWindow(path, args));
  }

  bool CloseWindow(const std::string& path, bool destroy);
  void CloseAllWindows(bool destroy);
  void ClearAllWindows();
  bool Back();
  // The same offer to the shown `Fixed` windows (screens such as a level's head-up window), which the back
  // stack leaves out: the key reaches them only once no stacked window took it.
  bool BackFixed();
  void SaveExistWindows();
  void RemoveSavedWindows();

  int32_t GetCurWindowCount() const { return static_cast<int32_t>(mMemoryWindows.size()); }
  UIWindow* GetOpenedWindowByPath(const std::string& path) const;
  template <typename T>
  T* GetOpenedWindowByPath(const std::string& path) const {
    return Typed<T>(GetOpenedWindowByPath(path));
  }
  template <typename T>
  T* GetOpenedWindow() const {
    for (const auto& [path, window] : mMemoryWindows)
      if (auto* t = dynamic_cast<T*>(window.get())) return t;
    return nullptr;
  }
  bool GetTopWindow(UIWindow*& window, int32_t& layer, int32_t banMask) const;
  static int32_t LayerMask(int32_t layer) { return 1 << layer; }
  bool HasPopup() const;

  void ShowLoading();
  void HideLoading();
  void SetLoadingPercent(float percent);

  // Read-only views for callers that inspect the order of windows.
  const std::vector<engine::Ref<UIWindow>>& StackWindows() const { return mStackWindows; }
  std::vector<UIWindow*> LayerWindows(UIWindowLayer layer) const;
  const std::vector<std::string>& SavedWindowNames() const { return m_SavedWindowNames; }

 private:
  bool OfferBack(bool fixed);
  template <typename T>
  static T* Typed(UIWindow* window) {
    if (!window) return nullptr;
    auto* t = dynamic_cast<T*>(window);
    if (!t) throw std::bad_cast();
    return t;
  }
  UIWindow* CoreOpen(const std::string& className, const std::string& path, UIWindowLayer layer,
                     const WindowArgs& args, const std::string& prefix = {});
  UIWindow* FindOrCreate(const std::string& path, UIWindowType type, UIWindowLayer layer,
                         const std::string& className, bool& created);
  UIWindow* Create(const std::string& path, UIWindowType type, UIWindowLayer layer, const std::string& className);
  void LayerListInsertWindow(UIWindow* window);
  void LayerListRemoveWindow(UIWindow* window);
  void RemoveFromStack(UIWindow* window);
  // Drops stack and layer entries whose window was destroyed behind the manager's back.
  void DropDestroyed();

  std::unordered_map<std::string, WindowInfo> _windowsInfo;
  tsl::ordered_map<std::string, engine::Ref<UIWindow>> mMemoryWindows;
  std::vector<engine::Ref<UIWindow>> mStackWindows;
  std::map<int32_t, std::vector<engine::Ref<UIWindow>>> _layerList;
  std::vector<std::string> m_SavedWindowNames;
};
