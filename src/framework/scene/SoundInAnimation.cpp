// Hooks the sound onto the animated object's event receiver when the component wakes.
#include "framework/scene/SoundInAnimation.h"

#include "engine/core/ComponentRegistry.h"
#include "framework/core/CommonMessageReceiver.h"
#include "framework/core/ServiceHooks.h"

using Framework::SoundInAnimation;
ENGINE_REGISTER_COMPONENT(SoundInAnimation);

namespace Framework {

void SoundInAnimation::Awake() {
  if (EventName.empty() || !AniObj) return;
  engine::Ref<SoundInAnimation> self(this);
  // Through a weak handle: the receiver may outlive this component.
  CommonMessageReceiver::GetReceiver(AniObj.get())->HookAniCB(EventName, [self] {
    if (self) self->PlaySound();
  });
}

void SoundInAnimation::PlaySound() {
  if (!SoundFileName.empty()) Framework::ServiceHooks::PlaySound(SoundFileName, 1.0f);
}

}  // namespace Framework
