// The currency bar's stack and counters, and the reward flights to it.
#include "economy/CurrencyUtils.h"

#include <memory>

#include "economy/CoinModel.h"
#include "economy/DiamondModel.h"
#include "economy/EnergyModel.h"
#include "economy/ResourceId.h"
#include "economy/UserData.h"
#include "engine/assets/Prefab.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/routines/TweenShortcuts.h"
#include "framework/core/EventDispatcher.h"
#include "framework/core/SfxNameConst.h"
#include "framework/core/TimeScheduler.h"
#include "framework/scene/PathManager.h"
#include "framework/utils/CommonUtilsLog.h"
#include "framework/utils/TextFormat.h"
#include "sdk/asset/ResourcesManager.h"
#include "services/AudioManager.h"
#include "services/HapticService.h"
#include "storage/StorageManager.h"

ENGINE_REGISTER_COMPONENT(UICurrencyGroupController);

namespace {
constexpr int32_t kDiamondId = 101;
constexpr int32_t kCoinId = 201;
constexpr TopCurrencyType kCounters[3] = {TopCurrencyType::Energy, TopCurrencyType::Coin, TopCurrencyType::Diamond};

bool Has(TopCurrencyType set, TopCurrencyType bit) {
  return (static_cast<int32_t>(set) & static_cast<int32_t>(bit)) != 0;
}

bool SaveLoaded() {
  using QuenlowSDK::Storage::StorageManager;
  return StorageManager::HasInstance() && StorageManager::Instance()->Inited();
}

// The wallet's value behind a counter; `shown` while no save is loaded (the diamond model keeps a count of its own).
int32_t WalletValue(TopCurrencyType type, int32_t shown) {
  if (type == TopCurrencyType::Diamond) return DiamondModel::Instance()->DiamondNumber();
  if (!SaveLoaded()) return shown;
  return type == TopCurrencyType::Coin ? CoinModel::Instance()->CoinNumber() : EnergyModel::Instance()->EnergyNumber();
}

int32_t Slot(TopCurrencyType type) { return type == TopCurrencyType::Energy ? 0 : type == TopCurrencyType::Coin ? 1 : 2; }
}  // namespace

void UICurrencyGroupController::HorizonMove(float dest, float duration, bool instantly) {
  if (_horizonTween) _horizonTween->Pause();
  engine::RectTransform* root = rectTransform();
  if (!root) return;
  if (instantly)
    root->SetAnchoredPosition(engine::Vector2(dest, root->anchoredPosition().y));
  else
    _horizonTween = engine::tween::DOAnchorPosX(root, dest, duration);
}

engine::Transform* UICurrencyGroupController::GetIconTransform(TopCurrencyType type) const {
  switch (type) {
    case TopCurrencyType::Energy: return EnergyIcon.get();
    case TopCurrencyType::Coin: return CoinIcon.get();
    case TopCurrencyType::Diamond: return DiamondIcon.get();
    default: return nullptr;
  }
}

float UICurrencyGroupController::Show(TopCurrencyType currency, bool) {
  _stack.assign(1, currency);
  CheckDaily = false;
  return 0;
}

float UICurrencyGroupController::Append(TopCurrencyType currencyType) {
  _stack.push_back(static_cast<TopCurrencyType>(static_cast<int32_t>(currencyType) | static_cast<int32_t>(Shown())));
  CheckDaily = false;
  return 0;
}

void UICurrencyGroupController::Pop() {
  if (_stack.size() > 1) _stack.pop_back();
  CheckDaily = false;
}

void UICurrencyGroupController::SetCounter(TopCurrencyType type, int32_t value) {
  int32_t* shown = type == TopCurrencyType::Energy ? &shownEnergy : type == TopCurrencyType::Coin ? &shownCoin : &shownDiamond;
  *shown = value;
  const engine::Ref<engine::Text>& text =
      type == TopCurrencyType::Energy ? EnergyText : type == TopCurrencyType::Coin ? CoinText : DiamondText;
  if (text) text->SetText(TextFormat::Format("{0:N0}", value));
}

void UICurrencyGroupController::UpdateText(TopCurrencyType currencyType, float duration, std::function<void()> onFinish) {
  for (TopCurrencyType type : kCounters) {
    if (!Has(currencyType, type)) continue;
    engine::TweenPtr& running = _counterTweens[Slot(type)];
    if (running) running->Kill();
    running = nullptr;
    const int32_t from = type == TopCurrencyType::Energy ? shownEnergy : type == TopCurrencyType::Coin ? shownCoin : shownDiamond;
    const int32_t to = WalletValue(type, from);
    if (duration <= 0 || from == to) {
      SetCounter(type, to);
      continue;
    }
    engine::Ref<UICurrencyGroupController> self(this);
    running = engine::Tween::Value<int32_t>(from, to, duration, [self, type](int32_t v) {
                if (auto* bar = self.get()) bar->SetCounter(type, v);
              })->SetTarget(this);
  }
  if (!onFinish) return;
  if (duration <= 0)
    onFinish();
  else
    engine::Tween::DelayedCall(duration, std::move(onFinish), false)->SetTarget(this);
}

void UICurrencyGroupController::OnDestroy() {
  engine::Tween::Kill(this);
  if (CurrencyUtils::InsUi.get() == this) CurrencyUtils::InsUi = nullptr;
}

UICurrencyGroupController* CurrencyUtils::Bar() {
  if (!InsUi && OpenBar) OpenBar();
  return InsUi.get();
}

engine::Transform* CurrencyUtils::GetTransform(TopCurrencyType currencyType) {
  auto* bar = Bar();
  return bar ? bar->GetIconTransform(currencyType) : nullptr;
}

float CurrencyUtils::Show(TopCurrencyType currencyType, bool playAnimation, bool show_instant, bool check_daily) {
  auto* bar = Bar();
  if (!bar) return 0;
  bar->ShowInstant = show_instant;
  bar->CheckDaily = check_daily;
  return bar->Show(currencyType, playAnimation);
}

void CurrencyUtils::Append(TopCurrencyType currencyType, std::function<void()> callback) {
  if (auto* bar = Bar()) bar->Append(currencyType);
  if (callback) {
    TransformFly::Runner();
    Framework::TimeScheduler::Schedule(0.1f, std::move(callback));
  }
}

void CurrencyUtils::Pop() {
  if (auto* bar = Bar()) bar->Pop();
}

void CurrencyUtils::StaticUpdate() {
  if (auto* bar = Bar()) bar->UpdateText(TopCurrencyType::All, -1);
}

void CurrencyUtils::AnimateUpdate(TopCurrencyType currencyType, float duration) {
  if (auto* bar = Bar()) bar->UpdateText(currencyType, duration);
}

void CurrencyUtils::SetButtonEnabled(bool enable) {
  if (InsUi) InsUi->SetButtonEnabled(enable);
}

TopCurrencyType CurrencyUtils::ResourceId2TopCurrencyType(int32_t rewardId) {
  switch (rewardId) {
    case 101: return TopCurrencyType::Diamond;
    case 201: return TopCurrencyType::Coin;
    case 301:
    case 302: return TopCurrencyType::Energy;
    default: return TopCurrencyType::Item;
  }
}

engine::Ref<engine::GameObject> CurrencyUtils::CreateFlyPrefab(int32_t resourceId) {
  const char* name = resourceId == 101                        ? "Efx_Currency_diamond"
                     : resourceId == 301 || resourceId == 302 ? "Efx_Currency_heart"
                                                              : "Efx_Currency_glod";
  try {
    auto prefab = QuenlowSDK::Asset::ResourcesManager::Instance()->LoadResource<engine::Prefab>(
        PathManager::EffectPrefabs(name));
    if (!prefab) return nullptr;
    return engine::Instantiate(prefab);
  } catch (const std::exception& e) {
    CommonUtils::LogError(TextFormat::Format("CreateFlyPrefab {0} failed: {1}", name, e.what()), true);
    return nullptr;
  }
}

void CurrencyUtils::AddItemData(const ItemData& itemData, engine::Vector3 startPos, ItemChangeReason r,
                                std::function<void()> finishFly) {
  UserData::Instance()->AddRes(static_cast<ResourceId>(itemData.id), itemData.count, static_cast<int32_t>(r), "", "",
                               "", "");
  Framework::EventDispatcher::Instance()->DispatchEvent(std::make_shared<Framework::BaseEvent>(
      ResourceIdName(static_cast<ResourceId>(itemData.id)),
      std::vector<std::any>{itemData.captureCount, itemData.count}));
  TransformFly::FlyData fly(itemData.count < 2 ? 1 : 3, 0.8f, true, 1.0f, TransformFly::ControlType::Right, nullptr);
  flyRewardItem(itemData.id, startPos, fly, std::move(finishFly));
}

void CurrencyUtils::flyRewardItem(int32_t rid, engine::Vector3 startPos, const TransformFly::FlyData& flyData,
                                  std::function<void()> finishFly, std::function<void()>, std::function<void()>,
                                  int32_t) {
  Fly(rid, [startPos] { return startPos; }, flyData, std::move(finishFly));
}

void CurrencyUtils::flyRewardItem(int32_t rid, engine::Transform* startTrans, const TransformFly::FlyData& flyData,
                                  std::function<void()> finishFly, int32_t) {
  engine::Ref<engine::Transform> from(startTrans);
  const engine::Vector3 now = startTrans ? startTrans->position() : engine::Vector3();
  // Where the start node is when the icons leave; where it was, once it is gone.
  Fly(rid, [from, now] { return from ? from->position() : now; }, flyData, std::move(finishFly));
}

void CurrencyUtils::Fly(int32_t rid, std::function<engine::Vector3()> start, const TransformFly::FlyData& flyData,
                        std::function<void()> finishFly) {
  HapticService::Vibrate();
  Quenlow::AudioManager::PlaySound(rid == kDiamondId ? SfxNameConst::add_diamond
                                   : rid == kCoinId  ? SfxNameConst::coin_fly2
                                                     : SfxNameConst::multiple_item_fly);
  const TopCurrencyType currency = ResourceId2TopCurrencyType(rid);
  engine::Transform* icon = GetTransform(currency);
  engine::Ref<engine::Transform> target(flyData.targetTF ? flyData.targetTF.get() : icon);
  if (!target || flyData.objCount <= 0) {
    if (finishFly) finishFly();
    return;
  }
  engine::Ref<engine::GameObject> effect = CreateFlyPrefab(rid);
  engine::Ref<engine::Transform> parent(icon ? icon : target->parent());
  if (effect) {
    effect->SetActive(false);
    if (parent) effect->transform()->SetParent(parent.get(), false);
  }
  const int32_t last = flyData.objCount - 1;
  auto arrived = [currency, effect, last, finishFly = std::move(finishFly)](int32_t index) {
    if (index != last) return;
    if (finishFly) finishFly();
    if (InsUi) InsUi->PlayEffect(currency);
    if (effect) engine::Destroy(effect.get());
    AnimateUpdate(currency, 1);
    TransformFly::Runner();
    Framework::TimeScheduler::Schedule(1.0f, [] { Pop(); });
  };
  Append(currency, [start = std::move(start), target, effect, parent, flyData, arrived = std::move(arrived)]() mutable {
    // A bar icon or target gone in the 0.1 s still lands its indices where the target was.
    TransformFly::FlyToTargetTransform(start(), target.get(), effect.get(), nullptr, parent.get(), flyData,
                                       std::move(arrived), -1);
  });
}
