// Window life cycle: creation, open, reload, close (with the close animation), default sounds and button binding.
#include "ui/UIWindow.h"

#include "services/HapticService.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/routines/Wait.h"
#include "engine/ui/Text.h"
#include "framework/core/EventDispatcher.h"
#include "framework/utils/CommonUtilsLog.h"
#include "services/AudioManager.h"
#include "services/LocalizationManager.h"
#include "ui/UIManager.h"
#include "ui/UIRoot.h"
#include "ui/windows/UITouchMaskController.h"
#include "ui/WindowAnimation.h"

using engine::GameObject;

namespace {

// The event carries the bare window pointer and is dispatched before this returns, so the window
// must still be alive when it is sent.
void SendNow(const char* type, UIWindow* window) {
  Framework::BaseEvent evt(type, {std::any(window)});
  Framework::EventDispatcher::Instance()->DispatchEventImmediately(evt);
}

// Runs on the UI root so that it outlives the window it closes.
engine::Routine CloseAfterDisappear(engine::Ref<UIWindow> window, std::string name, bool destroy, float seconds,
                                    std::function<void()> callback) {
  // Waits in real time, so a changed game time scale does not stretch the wait. The name and
  // callback are taken by value because they must survive the suspension.
  co_await engine::WaitForSecondsRealtime{seconds};
  UITouchMaskController::HideMask();
  // A window the manager let go of meanwhile (a clear of all windows) still has to close, or it
  // would stay on screen and catch touches.
  if (!UIManager::Instance()->CloseWindow(name, destroy))
    if (auto* w = window.get()) w->CloseWindow(destroy);
  // Runs after the close, so the callback may already find the window gone.
  if (callback) callback();
}

engine::Routine CallAfter(float seconds, std::function<void()> callback) {
  co_await engine::WaitForSecondsRealtime{seconds};
  if (callback) callback();
}

}  // namespace

// Prepares texts and animators before handing over to PrivateAwake. Inactive children are
// included, so hidden panels are localised too.
void UIWindow::Awake() {
  auto& loc = *LocalizationManager::Instance();
  for (auto& text : gameObject()->GetComponentsInChildren<engine::Text>(true)) {
    std::string key = text->text();
    // Surrounding white space is cut before the lookup: " &key_ok " is searched as "&key_ok". A
    // text of nothing but white space gives npos and becomes an empty key, which skips the table
    // lookup.
    size_t b = key.find_first_not_of(" \t\r\n"), e = key.find_last_not_of(" \t\r\n");
    key = b == std::string::npos ? std::string() : key.substr(b, e - b + 1);
    // Any text the tables know as a key is localised; one marked "&key" and known nowhere logs its line.
    std::string localised;
    if (!key.empty() && loc.TryGetLocalizedString(key, localised)) text->SetText(localised);
    else if (key.rfind("&key", 0) == 0) text->SetText(loc.GetLocalizedString(key));
    else if (key != text->text()) text->SetText(key);
  }
  m_Animator = gameObject()->GetComponent<engine::Animator>();
  // The animator may sit on the window object itself or on its "Root" child; the window object
  // wins.
  if (!m_Animator)
    if (auto* root = transform()->Find("Root")) m_Animator = root->gameObject()->GetComponent<engine::Animator>();
  if (m_Animator)
    if (auto* diamond = transform()->Find("DiamondButton"))
      m_DiamondAni = diamond->gameObject()->GetComponent<engine::Animator>();
  // Comes last so that the hook finds the texts localised and the animator references filled in.
  PrivateAwake();
}

void UIWindow::Show() {
  mIsOpen = true;
  if (IsDestroyed() || !gameObject()) {
    CommonUtils::LogError("UI已被销毁:" + mWindowName);
    return;
  }
  gameObject()->SetActive(true);
}

// The open event goes out before the window is activated, and both OnOpenWindow forms are called,
// first with the raw arguments and then with the data object.
void UIWindow::OpenWindow(const WindowArgs& args) {
  SendNow("OpenUIWindow", this);
  Show();
  OnOpenWindow(args);
  std::shared_ptr<UIWindowData> data;
  // any_cast matches the exact type, so the first argument must be stored as
  // shared_ptr<UIWindowData>. A shared_ptr to a derived class is not recognised and leaves data
  // null.
  if (!args.empty())
    if (auto* d = std::any_cast<std::shared_ptr<UIWindowData>>(&args.front())) data = *d;
  OnOpenWindow(data);
  OpenWindowAudio();
  if (m_Animator) {
    // Reads the state the animator is in after activation. With no animator or a length of 0, no
    // wait starts and OnAppearAnimFinished is not called from here.
    float length = m_Animator->GetCurrentAnimatorStateInfo(0).length;
    if (length > 0) StartCoroutine(AppearFinishedAfter(length));
  }
}

engine::Routine UIWindow::AppearFinishedAfter(float seconds) {
  co_await engine::WaitForSecondsRealtime{seconds};
  OnAppearAnimFinished();
}

// Shows the window again without the open event, the opening sound or the wait for the appear
// animation.
void UIWindow::ReloadWindow() {
  Show();
  OnReloadWindow();
}

void UIWindow::CloseWindow(bool destroy) {
  // Only a destroying close sets this flag. A window that was merely hidden can be closed again
  // later, for instance to destroy it.
  if (m_IsDestroyed) return;
  OnCloseWindow(destroy);
  // Depends on mIsOpen still being set, so it stands before the reset below; closing an already
  // hidden window is silent.
  if (isPlayDefaultCloseAudio && mIsOpen) Quenlow::AudioManager::PlaySound("sfx_panel_out");
  if (isShowItemBar) {
    // Cleared before Hide, so the bar is released once per ShowItemBar even if the window is
    // closed again.
    isShowItemBar = false;
    if (ItemBarModel::HasInstance()) ItemBarModel::Instance()->Hide(this);
  }
  // Must precede Destroy, since listeners receive a pointer to this window.
  SendNow("CloseUIWindow", this);
  mIsOpen = false;
  if (destroy) {
    m_IsDestroyed = true;
    engine::Destroy(gameObject());
  } else {
    gameObject()->SetActive(false);
  }
}

void UIWindow::CloseWindowWithinUIMgr(bool destroy, std::function<void()> callback, bool fast) {
  // A negative length means there is no disappear animation to wait for: fast was asked, there is
  // no animator, or the lookup gave a negative result. A length of 0 still takes the animated
  // path.
  float length = m_Animator && !fast ? WindowAnimation::StateLength(*m_Animator, UI_ANI_DISAPPEAR) : -1.0f;
  if (length >= 0) {
    if (m_DiamondAni) m_DiamondAni->Play(UI_ANI_DISAPPEAR);
    // The mask stays up while the animation plays; CloseAfterDisappear takes it down again.
    UITouchMaskController::ShowMask(20);
    m_Animator->Play(UI_ANI_DISAPPEAR);
    UIRoot::Instance()->StartCoroutine(
        CloseAfterDisappear(engine::Ref<UIWindow>(this), mWindowName, destroy, length, std::move(callback)));
    return;
  }
  // Without an animation the window closes at once, and the callback has run before this method
  // returns.
  UIManager::Instance()->CloseWindow(mWindowName, destroy);
  if (callback) callback();
}

void UIWindow::ShowItemBar(ItemBarModel::Slot left1, ItemBarModel::Slot left2, ItemBarModel::Slot right,
                           ItemBarModel::ItemBarStyle style, ItemBarModel::Slot left3, ItemBarModel::Slot right2,
                           ItemBarModel::Slot right3) {
  // Remembered so that CloseWindow knows to hide the bar for this window.
  isShowItemBar = true;
  ItemBarModel::Instance()->Show(this, std::move(left1), std::move(left2), std::move(right), style, std::move(left3),
                                 std::move(right2), std::move(right3));
}

void UIWindow::OpenWindowAudio() {
  if (isPlayDefaultOpenAudio) Quenlow::AudioManager::PlaySound("sfx_panel_in");
}

// Asks the manager to destroy the window, not just hide it, and passes on the manager's answer.
bool UIWindow::OnBack() {
  Quenlow::AudioManager::PlaySound("Yx_Botton_tip");
  return UIManager::Instance()->CloseWindow(mWindowName, true);
}

void UIWindow::PlayAni(const std::string& state) {
  if (m_Animator) m_Animator->Play(state);
}

void UIWindow::PlayAni(const std::string& state, std::function<void()> callback) {
  if (!m_Animator) {
    // Without an animator there is nothing to wait for, so the callback runs at once and callers
    // waiting for it are not left hanging.
    if (callback) callback();
    return;
  }
  m_Animator->Play(state);
  // A negative state length is raised to 0, so the callback still comes, through the coroutine.
  StartCoroutine(CallAfter(std::max(0.0f, WindowAnimation::StateLength(*m_Animator, state)), std::move(callback)));
}

void UIWindow::PlayBtnTapSound() { Quenlow::AudioManager::PlaySound("sfx_ui_btn_tap"); }

// The button must not be null; callers check it through FindButton or GivenButton. Listeners add
// up, so binding the same button twice runs both handlers. Sound and vibration come before the
// handler, which may close the window.
void UIWindow::WireClick(engine::Button* button, std::function<void()> handler, bool playAudio, bool vibrate) {
  button->onClick.AddListener([handler = std::move(handler), playAudio, vibrate] {
    if (playAudio) {
      CommonUtils::Log("播放按钮点击声音--------------------------------");
      Quenlow::AudioManager::PlaySound("Yx_Botton_tip");
    }
    if (vibrate) {
      CommonUtils::Log("UI震动.................................");
      HapticService::Vibrate();
    }
    if (handler) handler();
  });
}

// Returns the object even when it carries no Button; in that case nothing is bound.
GameObject* UIWindow::BindEvent(const std::string& path, GameObject* parent,
                                std::function<void(GameObject*)> handler, bool playAudio) {
  GameObject* found = FindObj(path, parent);
  if (!found) {
    CommonUtils::LogError("未找到　" + gameObject()->name + "/" + path);
    return nullptr;
  }
  if (auto button = found->GetComponent<engine::Button>()) {
    // Held as a Ref, so the listener does not keep a bare pointer to the object between clicks.
    engine::Ref<GameObject> ref(found);
    WireClick(button.get(), [handler = std::move(handler), ref] { if (handler) handler(ref.get()); }, playAudio);
  }
  return found;
}

// Null check for the overloads that take a button directly: it logs and refuses, and the caller
// then binds nothing.
bool UIWindow::GivenButton(engine::Button* button) const {
  if (!button) CommonUtils::LogError("[按钮事件绑定失败]未找到　" + gameObject()->name + "/");
  return button != nullptr;
}

// Logs the same error whether the path or its Button is missing, and returns null in both cases.
engine::Button* UIWindow::FindButton(const std::string& path) const {
  GameObject* found = FindObj(path);
  auto button = found ? found->GetComponent<engine::Button>() : nullptr;
  if (!button) CommonUtils::LogError("[按钮事件绑定失败]未找到　" + gameObject()->name + "/" + path);
  return button.get();
}

void UIWindow::BindEvent(const std::string& path, std::function<void()> handler, bool playAudio) {
  if (auto* button = FindButton(path)) WireClick(button, std::move(handler), playAudio);
}

// Attaches the handler directly, bypassing WireClick, so this listener adds neither sound nor
// vibration.
void UIWindow::AddClickListener(const std::string& path, std::function<void()> handler) {
  if (auto* button = FindButton(path)) button->onClick.AddListener(std::move(handler));
}

void UIWindow::AddClickListener(engine::Button* button, std::function<void()> handler) {
  if (GivenButton(button)) button->onClick.AddListener(std::move(handler));
}

// Plays the click sound but passes false for vibration.
void UIWindow::AddClickListenerWithSound(const std::string& path, std::function<void()> handler) {
  if (auto* button = FindButton(path)) WireClick(button, std::move(handler), true, false);
}

void UIWindow::AddClickListenerWithSound(engine::Button* button, std::function<void()> handler) {
  if (GivenButton(button)) WireClick(button, std::move(handler), true, false);
}

void UIWindow::BindEvent(engine::Button* button, std::function<void()> handler, bool playAudio) {
  if (GivenButton(button)) WireClick(button, std::move(handler), playAudio);
}

// Paths start at parent, or at the window itself when parent is null. A miss is silent; reporting
// it is left to the caller.
GameObject* UIWindow::FindObj(const std::string& path, GameObject* parent) const {
  GameObject* from = parent ? parent : gameObject();
  auto* t = from ? from->transform()->Find(path) : nullptr;
  return t ? t->gameObject() : nullptr;
}

void UIWindow::SimulateButtonClick(const std::string& path) {
  GameObject* found = FindObj(path);
  if (!found) {
    CommonUtils::LogError("Can't find " + path);
    return;
  }
  auto button = found->GetComponent<engine::Button>();
  if (!button) {
    CommonUtils::LogError("No button on " + path);
    return;
  }
  // Runs the listeners without checking that the button is active or interactable, unlike
  // SimulateButtonClickNear.
  button->onClick.Invoke();
}

bool UIWindow::SimulateButtonClickNear(const std::string& path, engine::Vector3 world) {
  GameObject* found = FindObj(path);
  if (!found) {
    CommonUtils::LogError("Can't find " + path);
    return false;
  }
  engine::Button* nearest = nullptr;
  float best = 0.0f;
  for (auto& button : found->GetComponentsInChildren<engine::Button>(false)) {
    auto* rect = dynamic_cast<engine::RectTransform*>(button->transform());
    if (!rect || !button->isActiveAndEnabled() || !button->interactable()) continue;
    engine::Vector3 c[4];
    rect->GetWorldCorners(c);
    // Corners 0 and 2 are opposite, so their average is the centre. Corners (0,0) and (100,40)
    // give (50,20); for a point at (53,24), d is 9 + 16 = 25. Depth is ignored, and squared
    // distances suffice for comparing.
    const float dx = (c[0].x + c[2].x) * 0.5f - world.x, dy = (c[0].y + c[2].y) * 0.5f - world.y;
    const float d = dx * dx + dy * dy;
    // The null test accepts the first candidate whatever its distance; on a tie the earlier button
    // stays.
    if (!nearest || d < best) nearest = button.get(), best = d;
  }
  if (!nearest) {
    CommonUtils::LogError("No shown button under " + path);
    return false;
  }
  nearest->onClick.Invoke();
  return true;
}

GameObject* UIWindowController::GetItem(const std::string& path, GameObject* parent) const {
  GameObject* found = FindObj(path, parent);
  if (!found)
    CommonUtils::LogError("GetItem failed, window controller name : " +
                          engine::ComponentRegistry::NameOf(typeid(*this)) + ",  key = " + path);
  return found;
}

void UIWindowController::LogMissingComponent(GameObject* object, std::type_index type) const {
  CommonUtils::LogError("GetItem failed, window controller name : " +
                        engine::ComponentRegistry::NameOf(typeid(*this)) + ",  game object name = " + object->name +
                        ", Component type:" + engine::ComponentRegistry::NameOf(type));
}

// The quiet form of GetItem, for children that may be absent: out is set to null on a miss and
// nothing is logged.
bool UIWindowController::TryGetItem(const std::string& path, GameObject*& out, GameObject* parent) const {
  out = FindObj(path, parent);
  return out != nullptr;
}

engine::Toggle* UIWindowController::BindValueChange(const std::string& path, std::function<void(bool)> handler,
                                                    GameObject* parent) {
  auto* toggle = GetItem<engine::Toggle>(path, parent);
  if (!toggle) return nullptr;
  // Drops the listeners added in code before, so binding again replaces the handler instead of
  // stacking a second one.
  toggle->onValueChanged.RemoveAllListeners();
  toggle->onValueChanged.AddListener(std::move(handler));
  return toggle;
}

// These base links are what IsWindowClass in the UI root climbs, so a new intermediate window
// class needs its own link to be accepted.
ENGINE_REGISTER_COMPONENT_BASE(UIWindow);
ENGINE_REGISTER_COMPONENT_BASE(UIWindowController, UIWindow);
ENGINE_REGISTER_COMPONENT_BASE(UIPopWindowController, UIWindowController);
