#include "ui/effects/ParticleShadow.h"

#include <algorithm>

#include "engine/assets/Prefab.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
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
  // The copy must draw what the system draws: every system of the object gets a fixed seed, which the copy
  // inherits, so each simulation from the start gives both the same particles.
  for (const auto& system : source->GetComponentsInChildren<engine::ParticleSystem>(true)) {
    if (!system->useAutoRandomSeed) continue;
    system->useAutoRandomSeed = false;
    system->randomSeed = engine::Random::NextUInt();
  }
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
  elapsed += engine::Time::deltaTime();
  // The system and its children, the copy among them, from the start up to the play time; the copy's own
  // particles, moved and tinted, are the shadow.
  particleSys->Simulate(elapsed, true, true);
  const int32_t n = mShadowSys->GetParticles(mShadowParticles.data(), static_cast<int32_t>(mShadowParticles.size()));
  if (n < 1) return;
  for (int32_t i = 0; i < n; ++i) {
    auto& particle = mShadowParticles[static_cast<size_t>(i)];
    particle.position = particle.position + direction;
    particle.color = shadowColor;
  }
  mShadowSys->SetParticles(mShadowParticles.data(), n);
}
