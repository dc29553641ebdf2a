// A drop shadow for a particle system.
#include "ui/effects/ParticleShadow.h"

#include <algorithm>

#include "engine/assets/Prefab.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

ENGINE_REGISTER_COMPONENT(ParticleShadow);

void ParticleShadow::Start() {
  mInit = false;
  // The shadow copy carries this component too: it removes itself, so there is one shadow, not a chain.
  if (engine::Transform* parent = transform()->parent(); parent && parent->gameObject()->GetComponent<ParticleShadow>()) {
    engine::Destroy(this);
    return;
  }
  if (!particleSys) particleSys = gameObject()->GetComponentInChildren<engine::ParticleSystem>(true);
  if (!particleSys) {
    engine::Debug::LogError("Particle System null");
    return;
  }
  particleSys->Stop();
  particleSys->Pause();
  engine::GameObject* source = particleSys->gameObject();
  auto copy = engine::Instantiate(source, source->transform(), false);
  copy->name = "Shadow";
  mShadowSys = copy->GetComponent<engine::ParticleSystem>();
  if (!mShadowSys) return;
  mShadowSys->Stop();
  mShadowSys->Pause();
  mShadowSys->renderer()->sortingOrder = particleSys->renderer()->sortingOrder - 1;
  mShadowSys->renderer()->sharedMaterial = shadowMaterial;
  mShadowParticles.resize(static_cast<size_t>(std::clamp(particleSys->main.maxParticles, 1, engine::ParticleSystem::kMaxLooks)));
  mInit = true;
}

void ParticleShadow::LateUpdate() {
  if (!mInit || !particleSys || !mShadowSys) return;
  const float dt = engine::Time::deltaTime();
  // One step on from where the system stands, the copy with it. The copy's own particles are not read: in
  // this engine a copy does not share the system's random draws, so they would not lie under the system's.
  particleSys->Simulate(dt, true, false);
  const int32_t n = particleSys->GetParticles(mShadowParticles.data(), static_cast<int32_t>(mShadowParticles.size()));
  for (int32_t i = 0; i < n; ++i) {
    mShadowParticles[static_cast<size_t>(i)].position = mShadowParticles[static_cast<size_t>(i)].position + direction;
    mShadowParticles[static_cast<size_t>(i)].color = shadowColor;
  }
  mShadowSys->SetParticles(mShadowParticles.data(), n);
}
