// The base of every window: the open, reload and close life cycle the window manager drives, sounds and button binding.
#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/math/Rect.h"
#include "engine/media/Animator.h"
#include "engine/routines/Routine.h"
#include "engine/ui/Selectable.h"
#include "economy/ItemBarModel.h"

// Higher values draw above lower ones.
enum class UIWindowLayer : int32_t {
  None = 0, BackGround = 1, Normal = 2, ForeGround = 3, Tips = 4, Notice = 5,
  Currency = 6, Guide = 7, Effect = 8, Waiting = 9, Max = 10,
};
// Fixed windows never enter the back stack.
enum class UIWindowType : int32_t { None = 0, Normal = 1, PopupTip = 2, Fixed = 3 };

// The typed record a caller hands a window on opening; carried in the argument array as
// std::shared_ptr<UIWindowData>.
class UIWindowData {
 public:
  virtual ~UIWindowData() = default;
};

using WindowArgs = std::vector<std::any>;

class UIWindow : public engine::Behaviour {
 public:
  static inline const std::string UI_ANI_APPEAR = "UIAppear";
  static inline const std::string UI_ANI_DISAPPEAR = "UIDisappear";
  static inline const float UI_ANI_DISAPPEAR_TIME = 0.6f;
  static inline const float UI_ANI_APPEAR_TIME = 0.5f;

  std::function<void()> UIcloseAction;
  bool isPlayDefaultOpenAudio = true;
  bool isPlayDefaultCloseAudio = true;
  bool isShowItemBar = false;
  UIWindowType m_WindowType = UIWindowType::None;
  UIWindowLayer uiWindowLayer = UIWindowLayer::None;

  const std::string& WindowName() const { return mWindowName; }
  void SetWindowName(std::string name) { mWindowName = std::move(name); }
  bool IsWindowOpened() const { return mIsOpen; }
  bool IsWindowDestroyed() const { return m_IsDestroyed; }
  virtual bool EffectUIAnimation() const { return effectUIAnimation_; }
  virtual void SetEffectUIAnimation(bool value) { effectUIAnimation_ = value; }

  void OpenWindow(const WindowArgs& args);
  void CloseWindow(bool destroy);
  void ReloadWindow();
  void CloseWindowWithinUIMgr(bool destroy = false) { CloseWindowWithinUIMgr(destroy, nullptr, false); }
  void CloseWindowWithinUIMgr(bool destroy, std::function<void()> callback, bool fast = false);

  virtual void OpenWindowAudio();
  // The back key, when this window is the top one shown: true when the window took the press (by default it
  // closes), false to pass it to the window beneath (screens that must stay, such as home's main group).
  virtual bool OnBack();

  void PlayAni(const std::string& state);
  void PlayAni(const std::string& state, std::function<void()> callback);
  void PlayBtnTapSound();

  engine::GameObject* BindEvent(const std::string& path, engine::GameObject* parent,
                                std::function<void(engine::GameObject*)> handler = nullptr, bool playAudio = true);
  void BindEvent(const std::string& path, std::function<void()> handler = nullptr, bool playAudio = true);
  void BindEvent(engine::Button* button, std::function<void()> handler = nullptr, bool playAudio = true);
  // A plain click listener on the button under `path`: no click sound and no haptic tick, for buttons whose
  // handler gives its own (or none). A missing button is logged as the binder logs it.
  void AddClickListener(const std::string& path, std::function<void()> handler);
  void AddClickListener(engine::Button* button, std::function<void()> handler);
  // The binder's click sound and then the handler, with no haptic tick: for buttons whose handler gives the tick
  // itself (and that a back key may reach without a press).
  void AddClickListenerWithSound(const std::string& path, std::function<void()> handler);
  void AddClickListenerWithSound(engine::Button* button, std::function<void()> handler);
  engine::GameObject* FindObj(const std::string& path, engine::GameObject* parent = nullptr) const;
  void SimulateButtonClick(const std::string& path);
  // Clicks the shown button under `path` nearest to the world point (a touch among a row of choices); false
  // when none is shown.
  bool SimulateButtonClickNear(const std::string& path, engine::Vector3 world);
  // Screen rectangles (pixels) of scene art the window shows beside its own children, such as a room object
  // it previews; a guide's tip over the window leaves them clear.
  virtual std::vector<engine::Rect> ShownSceneRects() const { return {}; }
  // Asks the item-bar model for this window's bar; a close takes it away again.
  void ShowItemBar(ItemBarModel::Slot left1, ItemBarModel::Slot left2, ItemBarModel::Slot right,
                   ItemBarModel::ItemBarStyle style = ItemBarModel::ItemBarStyle::Normal,
                   ItemBarModel::Slot left3 = nullptr, ItemBarModel::Slot right2 = nullptr,
                   ItemBarModel::Slot right3 = nullptr);
  // An empty bar over whatever bar lies beneath.
  void HideItemBar() { ShowItemBar(nullptr, nullptr, nullptr); }

  engine::Animator* animator() const { return m_Animator.get(); }

 protected:
  virtual void OnOpenWindow(const WindowArgs&) {}
  virtual void OnOpenWindow(const std::shared_ptr<UIWindowData>&) {}
  virtual void OnCloseWindow(bool) {}
  virtual void OnReloadWindow() {}
  virtual void PrivateAwake() = 0;
  virtual void OnAppearAnimFinished() {}

  void Awake() override;

  engine::Ref<engine::Animator> m_Animator;
  engine::Ref<engine::Animator> m_DiamondAni;

 private:
  void Show();
  void WireClick(engine::Button* button, std::function<void()> handler, bool playAudio, bool vibrate = true);
  engine::Button* FindButton(const std::string& path) const;
  // False, with the binder's error line, when a caller handed no button.
  bool GivenButton(engine::Button* button) const;
  engine::Routine AppearFinishedAfter(float seconds);

  std::string mWindowName;
  bool mIsOpen = false;
  bool m_IsDestroyed = false;
  bool effectUIAnimation_ = true;
};

// Adds typed child lookups that report what is missing.
class UIWindowController : public UIWindow {
 public:
  engine::GameObject* GetItem(const std::string& path, engine::GameObject* parent = nullptr) const;
  template <typename T>
  T* GetItem(engine::GameObject* object) const {
    if (!object) return nullptr;
    auto c = object->GetComponent<T>();
    if (!c) LogMissingComponent(object, typeid(T));
    return c.get();
  }
  template <typename T>
  T* GetItem(const std::string& path, engine::GameObject* parent = nullptr) const {
    return GetItem<T>(GetItem(path, parent));
  }
  bool TryGetItem(const std::string& path, engine::GameObject*& out, engine::GameObject* parent = nullptr) const;
  engine::Toggle* BindValueChange(const std::string& path, std::function<void(bool)> handler,
                                  engine::GameObject* parent = nullptr);

 private:
  void LogMissingComponent(engine::GameObject* object, std::type_index type) const;
};

// The base of the message boxes.
class UIPopWindowController : public UIWindowController {
 protected:
  void OnOpenWindow(const WindowArgs& args) override { UIWindowController::OnOpenWindow(args); }
  using UIWindowController::OnOpenWindow;
};
