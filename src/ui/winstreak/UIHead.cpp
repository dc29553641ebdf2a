// The heads of the win streak and their jumps.
#include "ui/winstreak/UIHead.h"

#include "economy/ItemModel.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/routines/Tween.h"
#include "engine/routines/Wait.h"
#include "ui/widgets/helpers/NodeViews.h"

namespace Activity::TMWinStreak {

namespace {
// Holds the heads' images and animations and moves them between platforms. Awake fetches the
// animator first and then calls PrivateAwake, where the player's and the robots' heads look up
// their own images. Jump starts JumpRoutine, which waits out the delay, picks one of the two
// records below, plays its state and, after the lead time, tweens the local position along an arc.
struct JumpKind {
  const char* state;
  float height, duration, lead;
};
constexpr JumpKind kOn{"jump1", 100.0f, 0.33f, 0.08f};
constexpr JumpKind kOff{"jump2_1", 100.0f, 0.42f, 0.0f};
}  // namespace

void UIHead::Awake() {
  animator = GetComponent<engine::Animator>();
  PrivateAwake();
}

void UIHead::PlayAni(const std::string& aniName) {
  if (animator) animator->Play(aniName);
}

void UIHead::DoHeadShowAni(float waitTime) {
  // Timed outside the head, which is hidden until then; whole milliseconds, as the wait is counted.
  const float wait = static_cast<float>(static_cast<int64_t>(waitTime * 1000.0f)) / 1000.0f;
  // A checked reference, not `this`, goes into the delayed call, so a head destroyed during the
  // wait is skipped.
  engine::Ref<UIHead> self(this);
  auto show = [self] {
    if (!self) return;
    self->gameObject()->SetActive(true);
    self->PlayAni(self->isOther ? "matchother" : "matchone");
  };
  // Less than a millisecond counts as no wait: 0.0004 is cut to 0 and the head shows at once.
  if (wait <= 0.0f) {
    show();
    return;
  }
  engine::Tween::DelayedCall(wait, show, false)->SetTarget(this);
}

void UIHead::Jump(engine::Vector3 targetPos, int32_t status, float delayTime, std::function<void()> completeCallBack) {
  StartCoroutine(JumpRoutine(targetPos, status, delayTime, std::move(completeCallBack)));
}

engine::Routine UIHead::JumpRoutine(engine::Vector3 targetPos, int32_t status, float delayTime,
                                    std::function<void()> completeCallBack) {
  if (delayTime > 0.0f) co_await engine::WaitForSeconds{delayTime};
  const JumpKind& kind = status == 2 ? kOff : kOn;
  engine::Transform* t = transform();
  // Read after the delay, so the arc starts where the head stands then, not where it stood when
  // Jump was called.
  const engine::Vector3 start = t->localPosition();
  // A fall to the right plays "jump2_2"; one to the left or straight down keeps "jump2_1".
  PlayAni(status == 2 && start.x < targetPos.x ? "jump2_2" : kind.state);
  if (kind.lead > 0.0f) co_await engine::WaitForSeconds{kind.lead};
  engine::Ref<engine::Transform> self(t);
  const float height = kind.height;
  // One arc of the kind's height, its top halfway.
  engine::Tween::Value<float>(0.0f, 1.0f, kind.duration, [self, start, targetPos, height](float k) {
    if (!self) return;
    engine::Vector3 p = start + (targetPos - start) * k;
    // The added height is 0 at both ends: with height 100, k = 0.25 adds 75 and k = 0.5 adds 100.
    p.y += height * 4.0f * k * (1.0f - k);
    self->SetLocalPosition(p);
  })->SetTarget(t)->OnComplete([self, targetPos, completeCallBack] {
    if (self) self->SetLocalPosition(targetPos);
    if (completeCallBack) completeCallBack();
  });
}

void UIMe::PrivateAwake() {
  img_avatar = NodeViews::ComponentAt<engine::Image>(gameObject(), "Root/Mask/NameItemOne");
  img_frame = NodeViews::ComponentAt<engine::Image>(gameObject(), "Root/Mask/Frame");
}

void UIRobot::PrivateAwake() {
  // Makes DoHeadShowAni play "matchother" for robots.
  isOther = true;
  img_avatar = NodeViews::ComponentAt<engine::Image>(gameObject(), "Root/Mask/Image");
}

void UIRobot::SetData(int32_t itemId) {
  // No portrait source fills the ids (they read -1): such a head keeps its template's picture.
  if (!img_avatar || itemId <= 0) return;
  if (auto sprite = ItemModel::Instance()->GetItemSprite(itemId, true)) img_avatar->SetSprite(sprite);
}

}  // namespace Activity::TMWinStreak

ENGINE_REGISTER_COMPONENT(Activity::TMWinStreak::UIHead);
ENGINE_REGISTER_COMPONENT(Activity::TMWinStreak::UIMe, Activity::TMWinStreak::UIHead);
ENGINE_REGISTER_COMPONENT(Activity::TMWinStreak::UIRobot, Activity::TMWinStreak::UIHead);
