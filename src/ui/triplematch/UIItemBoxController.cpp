// The item box window and its six states.
#include "ui/triplematch/UIItemBoxController.h"

#include <algorithm>
#include <utility>

#include "config/CommonUtilsReward.h"
#include "economy/ItemFlyModel.h"
#include "economy/ItemModel.h"
#include "engine/assets/Prefab.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/routines/TweenShortcuts.h"
#include "engine/routines/Wait.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "framework/scene/GameObjectVisitor.h"
#include "framework/utils/TextFormat.h"
#include "sdk/util/DebugUtil.h"
#include "services/AudioManager.h"
#include "storage/StorageManager.h"
#include "triplematch/TMatchModel.h"
#include "ui/UIManager.h"
#include "ui/WindowAnimation.h"
#include "ui/widgets/helpers/NodeViews.h"

using QuenlowSDK::DebugUtil;

namespace {
// States are changed by name, and OnBack compares the current name with one of these, so use the
// constants and not literals.
constexpr const char* kInit = "UIItemBoxController_InitState";
constexpr const char* kIdle = "UIItemBoxController_IdleState";
constexpr const char* kFly = "UIItemBoxController_FlyState";
constexpr const char* kPreOpen = "UIItemBoxController_PreOpenState";
constexpr const char* kOpen = "UIItemBoxController_OpenState";
constexpr const char* kClose = "UIItemBoxController_CloseState";
constexpr float kFlySeconds = 0.7f;

// Both lists must have entries, but their lengths may differ: an item without a matching number is
// treated as 0 further down.
bool HasItems(const UIItemBoxController::Data& d) { return !d.ItemIds.empty() && !d.ItemNums.empty(); }
}  // namespace

// One named state of the box; the Idle state is this, doing nothing.
class UIItemBoxState : public CustomFSMState<UIItemBoxController*> {
 public:
  UIItemBoxState(UIItemBoxController* owner, HierarchicalStateMachine* hsm, std::string name)
      : CustomFSMState(owner, hsm, std::move(name)) {}
};

// Finds the window's nodes on entry, but leaves the choice of the next state to the first Update,
// so OnOpenWindow can finish its own setup before the box moves on.
class UIItemBoxInitState : public UIItemBoxState {
 public:
  using UIItemBoxState::UIItemBoxState;
  void OnEnter() override {
    owner->InitComponent();
    first_ = true;
  }
  void Update() override {
    if (!first_) return;
    first_ = false;
    // Without data the box stays in this state; the back key is then the way out, as OnBack closes
    // a window that has no data.
    if (!owner->data) {
      DebugUtil::LogError("ItemBox paramdata is null");
      return;
    }
    if (owner->box) owner->box->SetActive(false);
    // With an origin the box flies in first; without one its appearing starts at once.
    owner->ChangeState(owner->data->boxFlyOrgin ? kFly : kPreOpen);
  }

 private:
  bool first_ = false;
};

// The box flies in from the caller's origin, growing from a tenth of its size.
class UIItemBoxFlyState : public UIItemBoxState {
 public:
  using UIItemBoxState::UIItemBoxState;
  void OnEnter() override {
    // Set before the early return below, so a window without a box node still moves on when the
    // time is up.
    timer_ = kFlySeconds;
    if (auto* anim = owner->animator()) anim->Play("fly", 0, 0.0f);
    auto* box = owner->box.get();
    if (!box || !owner->data || !owner->data->boxFlyOrgin) return;
    auto* t = box->transform();
    // The resting place and size are read before the box is moved to the origin, as they are where
    // the flight ends.
    const engine::Vector3 target = t->position();
    const engine::Vector3 full = t->localScale();
    const engine::Vector3 origin = *owner->data->boxFlyOrgin;
    t->SetPosition(origin);
    t->SetLocalScale(full * 0.1f);
    box->SetActive(true);
    const engine::Vector3 control = origin + engine::Vector3(4.5f, 2.0f, 0.0f);
    std::vector<engine::Vector3> path;
    // Ten points of a quadratic curve from the origin through the pull of the control point. From
    // (0, 0) to (0, 8) the control is (4.5, 2), and s = 0.5 gives (2.25, 3). The origin itself is
    // left out, since the box already stands there, and s = 1 lands exactly on the target.
    for (int k = 1; k <= 10; ++k) {
      const float s = static_cast<float>(k) / 10.0f;
      path.push_back(origin * ((1 - s) * (1 - s)) + control * (2 * s * (1 - s)) + target * (s * s));
    }
    engine::tween::DOPath(t, std::move(path), kFlySeconds, engine::PathType::Linear, engine::PathMode::Full3D, 10);
    engine::tween::DOScale(t, full, kFlySeconds)->SetEase(engine::Ease::InCirc);
  }
  // The state counts the flight's time itself and does not wait for the tweens, which last equally
  // long. A timer at or below zero does nothing, so the change is made once.
  void Update() override {
    if (timer_ <= 0.0f) return;
    timer_ -= engine::Time::deltaTime();
    if (timer_ > 0.0f) return;
    if (owner->box) owner->box->SetActive(true);
    owner->ChangeState(kPreOpen);
  }

 private:
  float timer_ = 0.0f;
};

class UIItemBoxPreOpenState : public UIItemBoxState {
 public:
  using UIItemBoxState::UIItemBoxState;
  void OnEnter() override {
    // A negative timer means no countdown. If there are no items it stays that way: the box never
    // opens by itself, and OnBack recognises this state and closes it.
    timer_ = -1.0f;
    if (!owner->data || !HasItems(*owner->data)) {
      DebugUtil::LogError("itembox itemdata is null");
      return;
    }
    Quenlow::AudioManager::PlaySound("sfx_ui_chest_1");
    auto* row = owner->Row();
    // Only the row for this box type is shown; the other layouts are hidden so they cannot overlap
    // it.
    for (auto* r : {owner->layout.get(), owner->middleLayout.get(), owner->newLineLayout.get()})
      if (r) r->SetActive(r == row);
    if (auto* anim = owner->animator()) anim->Play(owner->AppearState(), 0, 0.0f);
    timer_ = owner->AppearDelay();
  }
  void Update() override {
    if (timer_ < 0.0f) return;
    timer_ -= engine::Time::deltaTime();
    if (timer_ < 0.0f) owner->ChangeState(kOpen);
  }

 private:
  float timer_ = -1.0f;
};

// Hides what the row holds and lets ShowItems reveal it piece by piece. The state has no Update:
// it is left when the player touches the window after the last item has appeared.
class UIItemBoxOpenState : public UIItemBoxState {
 public:
  using UIItemBoxState::UIItemBoxState;
  void OnEnter() override {
    if (auto* row = owner->Row())
      for (auto* child : row->transform()->children()) child->gameObject()->SetActive(false);
    owner->StartCoroutine(owner->ShowItems());
  }
};

// Reached from OnCloseClick. Entering it starts the collection from the row that Row chose for
// this box type; the window then closes through Collect and not through another state.
class UIItemBoxCloseState : public UIItemBoxState {
 public:
  using UIItemBoxState::UIItemBoxState;
  void OnEnter() override {
    if (!owner->data) return;
    if (owner->data->boxType == UIItemBoxController::BoxType::NoneNewLine)
      owner->OnCollectNewLineReward();
    else
      owner->OnCollectMiddleReward();
  }
};

UIItemBoxController* UIItemBoxController::Open(std::shared_ptr<Data> data) {
  return UIManager::Instance()->OpenWindowWithType<UIItemBoxController>(Path, std::move(data), UIWindowType::PopupTip,
                                                                       UIWindowLayer::Tips);
}

void UIItemBoxController::PrivateAwake() {
  isPlayDefaultOpenAudio = false;
  isPlayDefaultCloseAudio = false;
}

void UIItemBoxController::OnOpenWindow(const std::shared_ptr<UIWindowData>& args) {
  data = std::dynamic_pointer_cast<Data>(args);
  // The states hold plain pointers to this window and to the machine. The window owns the machine,
  // and OnDestroy drops it while the window still exists.
  hsm_ = std::make_unique<HierarchicalStateMachine>(false, engine::Ref<engine::GameObject>(gameObject()));
  auto* m = hsm_.get();
  // Entering the Init state runs InitComponent, which finds the box, the middle row and the count
  // used below.
  hsm_->Init({std::make_shared<UIItemBoxInitState>(this, m, kInit), std::make_shared<UIItemBoxState>(this, m, kIdle),
              std::make_shared<UIItemBoxFlyState>(this, m, kFly), std::make_shared<UIItemBoxPreOpenState>(this, m, kPreOpen),
              std::make_shared<UIItemBoxOpenState>(this, m, kOpen), std::make_shared<UIItemBoxCloseState>(this, m, kClose)},
             kInit);
  if (box) box->SetActive(false);
  if (!data) return;
  switch (data->boxType) {
    case BoxType::None:
      if (middleLayout)
        if (auto* rt = dynamic_cast<engine::RectTransform*>(middleLayout->transform())) {
          // Leaves a margin of 10 on the left and right and keeps the vertical offsets as they
          // are.
          rt->SetOffsetMin(engine::Vector2(10.0f, rt->offsetMin().y));
          rt->SetOffsetMax(engine::Vector2(-10.0f, rt->offsetMax().y));
        }
      break;
    case BoxType::NoneNewLine:
      break;
    default:
      // A box with no layout would never let the player collect: it closes at once.
      DebugUtil::LogError("ItemBox: box type {0} has no layout", static_cast<int32_t>(data->boxType));
      // Leaves the Init state first; its next Update would otherwise start the flight or the
      // opening while the window is closing.
      ChangeState(kIdle);
      FinishClose(nullptr);
      return;
  }
  if (txtCount) {
    // A single box shows no count; three boxes show "x3".
    txtCount->SetActive(data->BoxNum >= 2);
    if (data->BoxNum >= 2) NodeViews::SetText(txtCount.get(), "", TextFormat::Format("x{0}", data->BoxNum));
  }
}

// Does its work once. The flag matters because running it again would hide item templates that may
// be in use and make the touch button dead once more.
void UIItemBoxController::InitComponent() {
  if (isInit) return;
  isInit = true;
  auto node = [this](const std::string& path) { return engine::Ref<engine::GameObject>(FindObj(path)); };
  box = node("Root/Box");
  layout = node("Root/Layout");
  middleLayout = node("Root/LayoutMiddle");
  newLineLayout = node("Root/LayoutMiddle_Grid");
  txtCount = node("Root/Count");
  // The templates are themselves children of the rows, which is why ShowItems can use one as the
  // first item.
  itemTemp = node("Root/Layout/Item");
  bigItemTemp = node("Root/LayoutMiddle/Item");
  tmItemTemp = node("Root/LayoutMiddle_Grid/Item");
  if (auto* touch = FindObj("Root/Touch")) {
    touchButton = touch->GetComponent<engine::Button>();
    if (touchButton) {
      // Touches are off until ShowItems has revealed the last item, so the player cannot collect a
      // half-shown row.
      touchButton->SetInteractable(false);
      touchButton->onClick.RemoveAllListeners();
      engine::Ref<UIItemBoxController> self(this);
      touchButton->onClick.AddListener([self] {
        if (self) self->OnCloseClick();
      });
    }
  }
  for (auto* temp : {&itemTemp, &bigItemTemp, &tmItemTemp})
    if (*temp) (*temp)->SetActive(false);
  // Real time, so a paused or slowed game clock does not stretch the touch guard in OnCloseClick.
  openTime = engine::Time::realtimeSinceStartup();
}

// Must use the same test as Template: ShowItems copies the template into this row, and Collect
// later finds the items by their index in it.
engine::GameObject* UIItemBoxController::Row() const {
  if (!data) return nullptr;
  return data->boxType == BoxType::NoneNewLine ? newLineLayout.get() : middleLayout.get();
}

engine::GameObject* UIItemBoxController::Template() const {
  if (!data) return nullptr;
  return data->boxType == BoxType::NoneNewLine ? tmItemTemp.get() : bigItemTemp.get();
}

std::string UIItemBoxController::AppearState() const { return "appear_04"; }
float UIItemBoxController::AppearDelay() const { return 0.3f; }

void UIItemBoxController::ChangeState(const std::string& stateName) {
  if (hsm_) hsm_->ChangeState(stateName, true);
}

void UIItemBoxController::Update() {
  if (hsm_) hsm_->Update();
}

void UIItemBoxController::OnDestroy() {
  // The machine is dropped without a change of state, so the current state is given its exit here.
  if (hsm_ && hsm_->CurrentState()) hsm_->CurrentState()->OnExit();
  hsm_.reset();
}

// Fills the row one item per step, then enables the touch. It waits for the end of the frame
// before reading the row.
engine::Routine UIItemBoxController::ShowItems() {
  co_await engine::WaitForEndOfFrame{};
  auto* row = Row();
  auto* temp = Template();
  if (!row || !data) co_return;
  const bool deep = data->boxType == BoxType::NoneNewLine;
  for (size_t i = 0; i < data->ItemIds.size(); ++i) {
    engine::GameObject* item = nullptr;
    auto* t = row->transform();
    // Existing children are used before copies are made. In a row holding just its template, three
    // items take the template for the first and two new copies for the others.
    if (static_cast<int32_t>(i) < t->childCount()) {
      item = t->GetChild(static_cast<int32_t>(i))->gameObject();
    } else if (temp) {
      auto copy = engine::Instantiate(temp, t, false);
      item = copy.get();
    }
    if (item) {
      // A copy may come from a template that already shows the first item, so its icon, number and
      // parts are set afresh before it is shown.
      NodeViews::Show(item, "BG", false);
      NodeViews::Show(item, "Time", false);
      auto find = [&](const std::string& name) {
        return deep ? Framework::GameObjectVisitor::FindChild(item, name) : NodeViews::Node(item, name);
      };
      const int32_t id = data->ItemIds[i];
      const int32_t num = i < data->ItemNums.size() ? data->ItemNums[i] : 0;
      if (auto* icon = find("Icon"))
        if (auto image = icon->GetComponent<engine::Image>()) image->SetSprite(CommonUtils::GetItemSprite(id));
      if (auto* txt = find("txtNum")) NodeViews::SetText(txt, "", CommonUtils::GetItemText(id, num));
      item->SetActive(true);
    }
    // The pause follows each entry, even one without an object, so touching becomes possible only
    // after as many steps as there are ids.
    co_await engine::WaitForSeconds{kItemStep};
  }
  if (touchButton) touchButton->SetInteractable(true);
}

// Ignores touches within kTouchGuard seconds of opening and while the button is off. Turning the
// button off before changing state keeps a quick second tap from starting another collection.
void UIItemBoxController::OnCloseClick() {
  if (engine::Time::realtimeSinceStartup() - openTime < kTouchGuard) return;
  if (!touchButton || !touchButton->interactable()) return;
  touchButton->SetInteractable(false);
  ChangeState(kClose);
}

bool UIItemBoxController::OnBack() {
  // Shown items are collected as a touch would; a box that can show nothing closes rather than stay stuck.
  const std::string state = CurrentStateName();
  if (touchButton && touchButton->interactable()) {
    OnCloseClick();
  } else if (!closing_ && (!data || (state == kPreOpen && !HasItems(*data)))) {
    FinishClose(nullptr);
  }
  return true;
}

void UIItemBoxController::OnCollectMiddleReward() { Collect(middleLayout.get(), middleLayout.get()); }
void UIItemBoxController::OnCollectNewLineReward() { Collect(newLineLayout.get(), middleLayout.get()); }
// The grid of other box types is not offered: opening refuses them.
void UIItemBoxController::OnCollectReward() { Collect(layout.get(), layout.get()); }

void UIItemBoxController::PlayWindowState(const std::string& state) {
  if (auto* anim = animator()) anim->Play(state, 0, 0.0f);
}

// Grants the items, sends each one flying and closes after the last flight reports back. The
// closing flag lets this happen once only. With nothing to show it plays the closing animation and
// closes after a short wait.
void UIItemBoxController::Collect(engine::GameObject* row, engine::GameObject* hideWhenEmpty) {
  if (!data || closing_) return;
  if (!HasItems(*data)) {
    if (hideWhenEmpty) hideWhenEmpty->SetActive(false);
    PlayWindowState("disappear_01");
    if (data->OnClickClose) data->OnClickClose();
    closing_ = true;
    StartCoroutine(CloseAfter(kCloseDelay));
    return;
  }
  closing_ = true;
  // Granted before the flights start, so the reward does not depend on the animations finishing.
  // HasReceive skips the grant made here.
  if (!data->HasReceive) TMatchModel::GrantShown(data->ItemIds, data->ItemNums, data->args);
  // Shared by all the callbacks and set to the full count before the first flight, so a callback
  // that runs at once cannot bring it to zero early. Three items count 2, 1, 0, and only the third
  // closes the window.
  auto left = std::make_shared<size_t>(data->ItemIds.size());
  std::weak_ptr<int> alive = alive_;
  engine::Ref<engine::GameObject> rowRef(row);
  for (size_t i = 0; i < data->ItemIds.size(); ++i) {
    // A missing child gives no starting point, but the flight is still requested, so the count can
    // still reach zero.
    engine::GameObject* from = row && static_cast<int32_t>(i) < row->transform()->childCount()
                                   ? row->transform()->GetChild(static_cast<int32_t>(i))->gameObject()
                                   : nullptr;
    if (from)
      if (auto* anim = NodeViews::AnimatorAt(from, "")) anim->Play("disappear", 0, 0.0f);
    const int32_t num = i < data->ItemNums.size() ? data->ItemNums[i] : 0;
    ItemFlyModel::Instance()->PlayItemAdd(data->ItemIds[i], num, from ? from->transform() : nullptr,
                                          [this, alive, left, rowRef] {
                                            // The order matters: the callback holds a plain
                                            // pointer to the window, so it must learn that the
                                            // window is alive before it touches it.
                                            if (alive.expired() || --*left > 0) return;
                                            FinishClose(rowRef.get());
                                          });
  }
  // Tells the caller that collecting has begun; OnFinish comes later, once the window closes.
  if (data->OnClickClose) data->OnClickClose();
}

// Sets the closing flag itself because OnBack and OnOpenWindow come here without passing through
// Collect. A null row means there is nothing to watch disappear, so the close is requested with no
// delay.
void UIItemBoxController::FinishClose(engine::GameObject* row) {
  closing_ = true;
  if (row) row->SetActive(false);
  PlayWindowState("disappear_01");
  StartCoroutine(CloseAfter(row ? kCloseDelay : 0.0f));
}

engine::Routine UIItemBoxController::CloseAfter(float seconds) {
  co_await engine::WaitForSeconds{seconds};
  // Copied out of the data before closing and captured by value, so the callback can still run
  // when the window and its data are gone.
  auto finish = data ? data->OnFinish : nullptr;
  CloseWindowWithinUIMgr(true, [finish] {
    if (finish) finish();
  });
}

ENGINE_REGISTER_COMPONENT(UIItemBoxController, UIWindowController);
