// The user-interface root: canvas, window root, UI camera and loading screen; turns a window path into a live window.
#pragma once
#include <chrono>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/assets/Prefab.h"
#include "engine/core/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/Manager.h"
#include "ui/UIWindow.h"

struct UITriggerEventData {
  std::string event_name;
  std::string data3;
  std::string data4;
};

class UIRoot : public Framework::Manager<UIRoot> {
 public:
  static constexpr int32_t PastUICount = 3;
  // The window assets the root is built from when no scene supplies it.
  static inline const std::string RootPrefabPath = "Prefabs/UI/UIRoot";

  engine::Ref<engine::GameObject> mRootCanvas;
  engine::Ref<engine::GameObject> mRoot;
  // Every screen-to-canvas and world-to-canvas conversion goes through it; null means the overlay.
  engine::Ref<engine::Camera> mUICamera;
  engine::Ref<engine::GameObject> worldRoot;
  engine::Ref<engine::GameObject> guideRoot;
  engine::Ref<engine::EventSystem> MainEventSystem;
  engine::Ref<engine::GameObject> mUILoading;
  engine::Ref<engine::GameObject> m_LoadingBG, m_Furniture, m_People, m_People_pad, m_Logo;
  std::string CustomeUIPathPrefix;

  void InitImmediately() override;
  void Awake() override;
  // Texts whose font texture was rebuilt since the last frame are told once, after every Update.
  void LateUpdate() override;
  void OnDestroy() override;

  // Null, with one error line, when the asset is missing or names no window class.
  UIWindow* CreateWindow(const std::string& path, UIWindowType type, UIWindowLayer layer = UIWindowLayer::Normal,
                         const std::string& className = {});
  std::shared_ptr<engine::Prefab> LoadPrefab(const std::string& path);
  std::shared_ptr<engine::Prefab> LoadObj(const std::string& name);

  // Keeps an element inside the window root less the margins; true when it had to move.
  bool FitUIPos(engine::RectTransform* element, engine::RectTransform* safeArea);
  bool FitUIPos(engine::RectTransform* element, float top = 0, float bottom = 0, float left = 0, float right = 0);
  void EventTimeBegin(const std::string& name);
  void EventTimeEnd(const std::string& name, const std::string& data3 = {}, const std::string& data4 = {});

  void EnableTouch(bool enable);
  void SwitchCanvasScaler(bool wide);
  std::pair<float, float> GetScreenCanvasScale() const;
  void LoginClosed();

  void PushNewWindow(const std::string& name);
  void TriggerWindowEvent(const std::string& name, bool skipLatest, const std::string& data3 = {},
                          const std::string& data4 = {});
  const std::vector<std::string>& UsedWindows() const { return m_UsedWindow; }
  const std::vector<UITriggerEventData>& TriggeredEvents() const { return m_TriggeredEvent; }

  // The mail link the loading screen's support button opens.
  static std::string SupportMailLink(const std::string& address, const std::string& playerId,
                                     const std::string& deviceId);
  // The build's support address: HALVORY_SUPPORT_MAIL, else the build's default.
  static std::string SupportMailAddress();

  bool isDirty = false;
  std::string dirtyFont;

 private:
  void BuildFromPrefab();
  void FindLoadingChildren();
  void OnMailButton();
  void OnFontTextureRebuilt(const std::string& font);

  std::vector<std::string> m_UsedWindow;
  std::vector<UITriggerEventData> m_TriggeredEvent;
  std::unordered_map<std::string, int64_t> m_EventTime;  // wall-clock milliseconds
  engine::EventToken fontRebuiltToken_ = 0;
};

// Screen shape: tablets (long side at most 1.7 times the short one) take the "_Pad" window variants.
bool IsPadScreen();
