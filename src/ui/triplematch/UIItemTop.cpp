// The triple-match currency bar and its item flights.
#include "ui/triplematch/UIItemTop.h"

#include <algorithm>
#include <exception>

#include "config/ResUtil.h"
#include "economy/ItemFlyModel.h"
#include "framework/utils/CommonUtilsTween.h"
#include "engine/assets/Prefab.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/routines/Sequence.h"
#include "engine/routines/TweenShortcuts.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "framework/core/UINameConst.h"
#include "sdk/asset/ResourcesManager.h"
#include "sdk/util/DebugUtil.h"
#include "services/AudioManager.h"
#include "ui/UIManager.h"
#include "ui/UISafeArea.h"
#include "ui/widgets/ItemBar.h"
#include "ui/widgets/helpers/NodeViews.h"

namespace {
constexpr const char* kTrailFolder = "Prefabs/UI/TMatch/UIItem/";
constexpr const char* kTrail = "vfx_item_trail_0";
// A call sends at most this many icons: a count of 10 launches 6, a count of 3 launches 3.
// onArrive therefore counts landed icons, not units of the item.
constexpr int32_t kMaxIcons = 6;

engine::Ref<engine::GameObject> Node(engine::GameObject* root, const std::string& path) {
  return engine::Ref<engine::GameObject>(NodeViews::Node(root, path));
}
}  // namespace

UIItemTop* UIItemTop::Open() {
  return UIManager::Instance()->OpenWindowWithType<UIItemTop>(UINameConst::UITMItemTop, nullptr, UIWindowType::PopupTip,
                                                              UIWindowLayer::Currency);
}

void UIItemTop::PrivateAwake() {
  // OnWindowChanged replays the drop-in for windows that have this flag set, so clearing it here
  // keeps the bar from reacting to its own opening and closing.
  SetEffectUIAnimation(false);
  root = Node(gameObject(), "Root");
  hide = Node(gameObject(), "Root/Hide");
  item = Node(gameObject(), "Root/Hide/ItemFly");
  mask = Node(gameObject(), "Root/Mask");
  rightPlaceHold = Node(gameObject(), "Root/Top/Layout/PlaceHold");
  leftPlaceHold = Node(gameObject(), "Root/Top/LayoutLeft/PlaceHold");
  top = NodeViews::ComponentAt<engine::RectTransform>(gameObject(), "Root/Top");
  const std::pair<engine::Ref<ItemBar>*, const char*> bars[] = {
      {&left1, "Root/Top/LayoutLeft/Left1"}, {&left2, "Root/Top/LayoutLeft/Left2"},
      {&left3, "Root/Top/LayoutLeft/Left3"}, {&right, "Root/Top/Layout/Right"},
      {&right2, "Root/Top/Layout/Right2"},   {&right3, "Root/Top/Layout/Right3"}};
  for (const auto& [bar, path] : bars)
    if (auto* parent = FindObj(path)) *bar = engine::Ref<ItemBar>(ItemBar::LoadItemBar(parent->transform(), nullptr));
  // The template node itself becomes the first pool entry. Its Id stays 0, so TakeIcon passes it
  // over for other ids and clones it instead.
  ItemInfo first;
  first.Item = item;
  items.push_back(std::move(first));
  transBooster = NodeViews::ComponentAt<engine::RectTransform>(gameObject(), "Root/RB/Boosters");
  isPlayDefaultOpenAudio = false;
  isPlayDefaultCloseAudio = false;
  if (root)
    if (auto safe = root->GetComponent<UISafeArea>()) safe->FixSafeArea();
  // Built once and kept as a member, because OnOpenWindow and StopListening must hand the
  // dispatcher the same listener.
  windowChanged_ = Framework::EventListener([this](Framework::BaseEvent& e) { OnWindowChanged(e); });
}

// Publishes this bar to both models, which reach it through their UIItemTop reference until
// OnCloseWindow clears it. isFirst makes the next RefreshItemBar play the drop-in, and listening_
// keeps a repeated opening from subscribing twice.
void UIItemTop::OnOpenWindow(const WindowArgs& args) {
  UIWindowController::OnOpenWindow(args);
  isFirst = true;
  ItemFlyModel::Instance()->UIItemTop = engine::Ref<engine::Behaviour>(this);
  ItemBarModel::Instance()->UIItemTop = engine::Ref<engine::Behaviour>(this);
  if (!listening_) {
    Framework::EventDispatcher::Instance()->AddEventListener("OpenUIWindow", windowChanged_);
    Framework::EventDispatcher::Instance()->AddEventListener("CloseUIWindow", windowChanged_);
    listening_ = true;
  }
}

// Runs from both closing and destruction; the flag turns the second call into a no-op. The
// HasInstance test avoids asking for a dispatcher that no longer exists during teardown.
void UIItemTop::StopListening() {
  if (!listening_) return;
  listening_ = false;
  if (!Framework::EventDispatcher::HasInstance()) return;
  Framework::EventDispatcher::Instance()->RemoveEventListener("OpenUIWindow", windowChanged_);
  Framework::EventDispatcher::Instance()->RemoveEventListener("CloseUIWindow", windowChanged_);
}

void UIItemTop::OnCloseWindow(bool) {
  for (auto* bar : Bars()) bar->Clear();
  // The reference is cleared only while it still points at this window, so closing an old bar
  // cannot detach a newer one that has registered itself since.
  if (ItemFlyModel::Instance()->UIItemTop.get() == this) ItemFlyModel::Instance()->UIItemTop = nullptr;
  if (ItemBarModel::HasInstance() && ItemBarModel::Instance()->UIItemTop.get() == this) ItemBarModel::Instance()->UIItemTop = nullptr;
  if (tweener) tweener->Kill();
  tweener = nullptr;
  if (itemTween) itemTween->Kill();
  for (auto& info : items)
    if (info.sequence) info.sequence->Kill();
  // The flights killed here never land.
  ItemFlyModel::Instance()->FlightsCut();
  StopListening();
}

void UIItemTop::OnDestroy() { StopListening(); }

// The first event value must be held as exactly a UIWindow*: the pointer form of any_cast yields
// null for another type, even a derived window pointer, and the event is then ignored.
void UIItemTop::OnWindowChanged(Framework::BaseEvent& evt) {
  if (evt.datas.empty()) return;
  auto* window = std::any_cast<UIWindow*>(&evt.datas[0]);
  if (window && *window && (*window)->EffectUIAnimation()) PlayAnimation();
}

std::vector<ItemBar*> UIItemTop::Bars() const {
  std::vector<ItemBar*> out;
  for (const auto* bar : {&left1, &left2, &left3, &right, &right2, &right3})
    if (*bar) out.push_back(bar->get());
  return out;
}

void UIItemTop::RefreshItemBar(const ItemBarModel::ItemBarData& data) {
  RefreshItemBar(data.Left1Data, data.Left2Data, data.RightData, data.Style, data.Left3Data, data.Right2Data,
                 data.Right3Data);
}

// Hands one slot to each loaded bar; a null slot is still passed on, so the old data is replaced,
// and the bar's object is then hidden. The style afterwards decides the left row's padding and
// spacing.
void UIItemTop::RefreshItemBar(std::shared_ptr<ItemBarSlot> l1, std::shared_ptr<ItemBarSlot> l2,
                               std::shared_ptr<ItemBarSlot> r1, ItemBarModel::ItemBarStyle style,
                               std::shared_ptr<ItemBarSlot> l3, std::shared_ptr<ItemBarSlot> r2,
                               std::shared_ptr<ItemBarSlot> r3) {
  if (isFirst) PlayAnimation();
  const std::pair<engine::Ref<ItemBar>*, std::shared_ptr<ItemBarSlot>> slots[] = {
      {&left1, l1}, {&left2, l2}, {&left3, l3}, {&right, r1}, {&right2, r2}, {&right3, r3}};
  for (const auto& [bar, slot] : slots) {
    if (!*bar) continue;
    (*bar)->SetData(slot);
    (*bar)->gameObject()->SetActive(slot != nullptr);
  }
  auto layout = NodeViews::ComponentAt<engine::HorizontalLayoutGroup>(gameObject(), "Root/Top/LayoutLeft");
  // These defaults serve the styles not singled out below. Normal hides the placeholders but keeps
  // 32 and 20, while TMatchRoot hides them and narrows the row to 30 and 10.
  int32_t inset = 32;
  float spacing = 20.0f;
  if (style == ItemBarModel::ItemBarStyle::TMatchRoot || style == ItemBarModel::ItemBarStyle::Normal) {
    if (leftPlaceHold) leftPlaceHold->SetActive(false);
    if (rightPlaceHold) rightPlaceHold->SetActive(false);
    if (style == ItemBarModel::ItemBarStyle::TMatchRoot) inset = 30, spacing = 10.0f;
  }
  if (layout) {
    layout->padding.left = inset;
    layout->spacing = spacing;
  }
}

// Drops the bar from y 220 to 0 in 0.2 seconds. A drop already running is left alone rather than
// restarted, so several windows changing at once give one movement; isFirst is cleared on both
// paths.
void UIItemTop::PlayAnimation() {
  if (tweener || !top) {
    isFirst = false;
    return;
  }
  top->SetAnchoredPosition(engine::Vector2(0, 220));
  engine::Ref<UIItemTop> self(this);
  tweener = engine::tween::DOAnchorPosY(top.get(), 0.0f, 0.2f);
  // A non-null tweener blocks further drops, so it has to be emptied on completion or the bar
  // would not move again until it was closed.
  tweener->OnComplete([self] {
    if (self) self->tweener = nullptr;
  });
  isFirst = false;
}

// Looks for an idle icon that last showed the same id, otherwise clones the template and adds it
// to the pool. The returned reference points into the vector, so the next push_back may invalidate
// it.
UIItemTop::ItemInfo& UIItemTop::TakeIcon(int32_t id) {
  for (auto& info : items)
    if (!info.Using && info.Id == id && info.Item) return info;
  ItemInfo fresh;
  if (!item) throw std::runtime_error("UIItemTop: no icon template Root/Hide/ItemFly");
  fresh.Item = engine::Instantiate(item.get(), item->transform()->parent(), false);
  items.push_back(std::move(fresh));
  return items.back();
}

// Launches the icons and returns at once. onArrive runs per landing, onComplete once with the
// highest-numbered icon; a count of 0 or less launches nothing and runs neither callback.
void UIItemTop::PlayItemFlyAnimation(int32_t id, int32_t count, engine::Transform* from, engine::Transform* to,
                                     std::function<void()> onArrive, std::function<void()> onComplete) {
  engine::Ref<UIItemTop> self(this);
  engine::Ref<engine::Transform> fromRef(from), toRef(to);
  for (int32_t i = 0; i < count && i < kMaxIcons; ++i) {
    try {
      if (!fromRef || !toRef) throw std::runtime_error("UIItemTop: a flight without its start or end");
      size_t index = &TakeIcon(id) - items.data();
      ItemInfo& info = items[index];
      info.Using = true;
      // SetId must come before the effect test below, since it creates the trail the first time an
      // icon is used.
      info.SetId(id);
      if (info.effect) info.effect->SetActive(true);  // its trail runs while it flies
      if (root) info.Item->transform()->SetParent(root->transform(), false);
      // With a count of 10 this is true at index 5, with a count of 3 at index 2. It goes by
      // launch order, not by which icon lands first.
      bool last = i == kMaxIcons - 1 || i == count - 1;
      engine::Ref<engine::GameObject> icon = info.Item;
      // The pool may have grown and moved its entries by the time the icon lands, so the callback
      // finds its entry again by the icon object instead of keeping a pointer or index.
      info.Fly(fromRef.get(), toRef.get(), i, [self, icon, last, onArrive, onComplete] {
        if (self) {
          for (auto& other : self->items)
            if (other.Item == icon) {
              other.Using = false;
              other.sequence = nullptr;
              if (other.effect) other.effect->SetActive(false);
            }
          if (icon && self->hide) icon->transform()->SetParent(self->hide->transform(), false);
        }
        // Both callbacks stand outside the window test, so the caller is still told of the landing
        // if the window is gone by then.
        if (onArrive) onArrive();
        if (last && onComplete) onComplete();
      });
    } catch (const std::exception& e) {
      // A C++ exception keeps no stack: the step that failed stands in its place.
      QuenlowSDK::DebugUtil::LogError("UIItemTop: {0}\n  at UIItemTop::PlayItemFlyAnimation, item {1}, icon {2} of {3}",
                                      e.what(), id, i, count);
      // The icon that would have reported completion will not be launched, so the caller is
      // released here. Icons launched earlier keep flying and still run onArrive.
      if (onComplete) onComplete();
      if (mask) mask->SetActive(false);
      break;
    }
  }
  Quenlow::AudioManager::PlaySound("sfx_ui_fly", 1.0f);
}

// Sets the sprite on each use but looks up the image and creates the trail once per entry, as both
// stay with the pooled icon. If the trail prefab cannot be loaded, the icon flies without it.
void UIItemTop::ItemInfo::SetId(int32_t id) {
  Id = id;
  if (!icon && Item) icon = Item->GetComponent<engine::Image>();
  if (icon) {
    icon->SetSprite(ResUtil::GetIcon(id));
    icon->SetColor(engine::Color::white());
  }
  if (!effect && Item) {
    auto prefab = QuenlowSDK::Asset::ResourcesManager::Instance()->LoadResource<engine::Prefab>(std::string(kTrailFolder) + kTrail);
    if (prefab) {
      effect = engine::Instantiate(prefab, Item->transform(), false);
      if (effect) {
        effect->transform()->SetLocalPosition(engine::Vector3(0, 0, 0));
        effect->transform()->SetLocalScale(engine::Vector3(1, 1, 1));
      }
    }
  }
}

std::vector<engine::Vector3> UIItemTop::ItemInfo::Path(engine::Vector3 start, engine::Vector3 end,
                                                       engine::Vector3 control, int32_t count) {
  return CommonUtils::Bezier2Path(start, control, end, count);
}

// Adds up the straight distances between successive points, beginning at the start, and divides by
// the speed, which must not be zero.
float UIItemTop::ItemInfo::FlightTime(engine::Vector3 start, const std::vector<engine::Vector3>& path, float speed) {
  float length = 0.0f;
  engine::Vector3 previous = start;
  for (const auto& p : path) {
    length += (p - previous).magnitude();
    previous = p;
  }
  float t = length / speed;
  // Long flights are shortened: 12 units at speed 6 take 2 seconds and become 1.6, while 6 units
  // keep their 1 second.
  return t > 1.5f ? t * 0.8f : t;
}

void UIItemTop::ItemInfo::Fly(engine::Transform* from, engine::Transform* to, int32_t index,
                              std::function<void()> onComplete) {
  auto* t = Item->transform();
  // Speed and scatter are in world units; an overlay canvas places its nodes in screen pixels, so one unit is
  // the canvas's reference pixels per unit at its scale.
  float unit = 1.0f;
  // A root canvas without a camera is treated as an overlay. At scale 2 and 100 pixels per unit,
  // one unit is 200 pixels, so speed 6 means 1200 pixels a second; the lower bound keeps the later
  // division away from zero.
  if (auto canvas = Item->GetComponentInParent<engine::Canvas>(true)) {
    const engine::Canvas* root = canvas->rootCanvas();
    if (root && !root->worldCamera()) unit = std::max(1e-3f, root->scaleFactor() * root->referencePixelsPerUnit());
  }
  engine::Vector3 start = from->position() + engine::Vector3(engine::Random::Range(-0.5f, 0.5f) * unit,
                                                             engine::Random::Range(-0.5f, 0.5f) * unit, 0.0f);
  t->SetPosition(start);
  // The target is read once at launch, so an icon does not follow a counter that moves afterwards.
  engine::Vector3 end = to->position();
  float d = std::abs(end.y - start.y);
  float k2 = engine::Random::Range(3.0f, 5.0f), k3 = engine::Random::Range(3.0f, 5.0f);
  float side = index % 2 == 0 ? -1.0f : 1.0f;
  engine::Vector3 mid = (start + end) * 0.5f;
  // Even and odd icons bend to opposite sides. From (0,0) to (4,10) with both factors at 4, the
  // offset is 4: an even index gives (-2,1), an odd one (6,9). Only height enters d, so a level
  // flight is almost straight.
  engine::Vector3 control(mid.x + side * d * k2 / 10.0f, mid.y + side * d * k3 / 10.0f, mid.z);
  auto path = Path(start, end, control, count);
  float time = FlightTime(start, path, speed * unit);
  t->SetLocalScale(engine::Vector3(0, 0, 1));
  auto seq = engine::Sequence::Create();
  // Icons leave 0.05 seconds apart. Index 5 waits 0.25, grows and settles for 0.5, and so begins
  // to travel after 0.75 seconds.
  seq->AppendInterval(static_cast<float>(index) * 0.05f);
  seq->Append(engine::tween::DOScale(t, engine::Vector3(1.15f, 1.15f, 1), 0.3f));
  seq->Append(engine::tween::DOScale(t, engine::Vector3(1, 1, 1), 0.2f));
  seq->Append(engine::tween::DOPath(t, path, time, engine::PathType::CatmullRom, engine::PathMode::Full3D, 10)
                  ->SetEase(engine::Ease::InCubic));
  seq->OnComplete([onComplete] {
    if (onComplete) onComplete();
  });
  sequence = seq;
}

// Slides the booster strip to y 0 on entering or to -250 on leaving. Without that node the state
// is updated and onComplete runs immediately, so callers need not know whether the strip exists.
void UIItemTop::PlayBoosterAnimation(bool isEnter, std::function<void()> onComplete) {
  if (itemTween) itemTween->Kill();
  itemTween = nullptr;
  if (!transBooster) {
    preCloseBoosterFlyTimer = -1.0f;
    isShowBoosterFly = isEnter;
    if (onComplete) onComplete();
    return;
  }
  itemTween = engine::tween::DOAnchorPosY(transBooster.get(), isEnter ? 0.0f : -250.0f, isEnter ? 0.2f : 0.5f);
  engine::Ref<UIItemTop> self(this);
  // The state changes after 0.2 seconds in both directions. Entering has finished its slide by
  // then; leaving takes 0.5 seconds, so onComplete runs while the strip is still moving.
  engine::Sequence::Create()->AppendInterval(0.2f)->AppendCallback([self, isEnter, onComplete] {
    if (!self) return;
    self->isShowBoosterFly = isEnter;
    self->preCloseBoosterFlyTimer = -1.0f;
    self->itemTween = nullptr;
    if (onComplete) onComplete();
  });
}

void UIItemTop::Update() {
  // A timer of exactly -1 means no automatic hiding is pending, and the countdown runs only while
  // the strip counts as shown.
  if (!isShowBoosterFly || preCloseBoosterFlyTimer == -1.0f) return;
  preCloseBoosterFlyTimer -= engine::Time::deltaTime();
  if (!(preCloseBoosterFlyTimer > 0.0f)) PlayBoosterAnimation(false);
}

engine::GameObject* UIItemTop::GetLeftBar() const { return left1 ? left1->gameObject() : nullptr; }
engine::GameObject* UIItemTop::GetRightBar() const { return right ? right->gameObject() : nullptr; }

void UIItemTop::DeleteDelayNum() {
  for (auto* bar : Bars()) bar->DeleteDelayNum();
}

ENGINE_REGISTER_COMPONENT(UIItemTop, UIWindowController);
