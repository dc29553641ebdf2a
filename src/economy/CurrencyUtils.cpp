// Currency bar icons, reward flights and the diamond count.
#include "economy/CurrencyUtils.h"

#include <memory>

#include "economy/DiamondModel.h"
#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/routines/TweenShortcuts.h"
#include "framework/utils/CommonUtilsTween.h"
#include "services/AudioManager.h"
#include "framework/core/SfxNameConst.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageTarv.h"

ENGINE_REGISTER_COMPONENT(UICurrencyGroupController);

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

namespace {
constexpr int32_t kDiamondId = 101;
constexpr int32_t kCoinId = 201;

TopCurrencyType BarTypeOf(int32_t rid) {
  if (rid == kDiamondId) return TopCurrencyType::Diamond;
  if (rid == kCoinId) return TopCurrencyType::Coin;
  return TopCurrencyType::None;
}

}  // namespace

void CurrencyUtils::flyRewardItem(int32_t rid, engine::Vector3 startPos, const TransformFly::FlyData& flyData,
                                  std::function<void()> finishFly, std::function<void()> onFly,
                                  std::function<void()> preFly, int32_t FlyCount) {
  if (rid == kDiamondId) Quenlow::AudioManager::PlaySound(SfxNameConst::add_diamond, 1.0f);
  engine::Transform* target = flyData.target.get();
  if (!target && InsUi) target = InsUi->GetIconTransform(BarTypeOf(rid));
  if (!target || FlyCount <= 0) {
    if (finishFly) finishFly();
    return;
  }
  if (preFly) preFly();
  auto left = std::make_shared<int32_t>(FlyCount);
  for (int32_t i = 0; i < FlyCount; ++i) {
    auto icon = engine::GameObject::Create("FlyIcon_" + std::to_string(rid));
    icon->transform()->SetParent(target->parent(), false);
    icon->transform()->SetPosition(startPos);
    CommonUtils::FlyObj(icon->transform(), target->position(), flyData.time, std::nullopt, false,
                        [icon, left, onFly, finishFly] {
                          if (icon) engine::Destroy(icon.get());
                          if (onFly) onFly();
                          if (--*left == 0 && finishFly) finishFly();
                        });
  }
}
