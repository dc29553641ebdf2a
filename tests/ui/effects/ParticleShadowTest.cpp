// A particle system's drop shadow: one copy, drawn beneath, simulated with the system from the start each
// frame on the same seed, so its particles are the system's own, moved and tinted.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/media/ParticleSystem.h"
#include "support/EngineTest.h"
#include "ui/effects/ParticleShadow.h"

namespace {

// Runs a particle system with a shadow on the same object and compares the two particle by
// particle. The per-particle looks it reads depend on a static switch, set after the base set-up
// and cleared before the base tear-down so that it does not stay on for other tests. A second case
// leaves the particle system out and checks the log instead.
class ParticleShadowTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::ParticleSystem::SetLooksSimulated(true);
  }
  void TearDown() override {
    engine::ParticleSystem::SetLooksSimulated(false);
    EngineTest::TearDown();
  }
};

TEST_F(ParticleShadowTest, OneShadowCopyDrawsTheSystemsParticlesMovedAndTinted) {
  auto go = engine::GameObject::Create("Sparks");
  auto ps = go->AddComponent<engine::ParticleSystem>();
  // Two seconds outlast the 45 frames run here, about 0.75 s, so no particle dies and the count
  // can only grow.
  ps->main.startLifetime = engine::MinMaxCurve(2.0f);
  ps->emission.rateOverTime = engine::MinMaxCurve(30.0f);
  ps->renderer()->sortingOrder = 5;
  auto shadow = go->AddComponent<ParticleShadow>();
  shadow->direction = engine::Vector3(0.1f, -0.2f, 0.0f);
  shadow->shadowColor = engine::Color(0.0f, 0.0f, 0.0f, 0.4f);
  RunFrames(30);

  ASSERT_EQ(go->transform()->childCount(), 1);
  engine::Transform* copy = go->transform()->GetChild(0);
  EXPECT_EQ(copy->gameObject()->name, "Shadow");
  EXPECT_EQ(copy->childCount(), 0) << "a shadow casts no shadow of its own";
  EXPECT_EQ(copy->gameObject()->GetComponent<ParticleShadow>(), nullptr);
  auto* cast = shadow->ShadowSystem();
  ASSERT_NE(cast, nullptr);
  // One below the system's order of 5, which puts the shadow beneath it.
  EXPECT_EQ(cast->renderer()->sortingOrder, 4);
  EXPECT_FALSE(ps->useAutoRandomSeed) << "the system and its copy draw from one fixed seed";
  EXPECT_FALSE(cast->useAutoRandomSeed);
  EXPECT_EQ(cast->randomSeed, ps->randomSeed);

  // The system went on frame by frame: about half a second of emission at 30 a second.
  ASSERT_GE(ps->looks().size(), 10u);
  ASSERT_EQ(cast->looks().size(), ps->looks().size());
  // Comparing by index works because both share a seed and have reached the same time. A particle
  // at x 1.0 has its shadow at 1.1.
  for (size_t i = 0; i < ps->looks().size(); ++i) {
    const auto& p = ps->looks()[i];
    const auto& s = cast->looks()[i];
    EXPECT_NEAR(s.position.x, p.position.x + 0.1f, 1e-5f);
    EXPECT_NEAR(s.position.y, p.position.y - 0.2f, 1e-5f);
    EXPECT_FLOAT_EQ(s.color.a, 0.4f);
    EXPECT_FLOAT_EQ(s.age, p.age);
  }
  // About 15 particles exist by now; a restart would leave only about 7 after the next 15 frames.
  const size_t before = ps->looks().size();
  RunFrames(15);
  EXPECT_GT(ps->looks().size(), before) << "the system keeps emitting, never restarted from its start";
}

TEST_F(ParticleShadowTest, WithoutAParticleSystemItSaysSoOnce) {
  auto go = engine::GameObject::Create("Nothing");
  go->AddComponent<ParticleShadow>();
  // Five frames with a single error show that the message is not repeated each frame.
  RunFrames(5);
  EXPECT_EQ(CountLog(engine::LogType::Error), 1u);
  EXPECT_TRUE(LogContains("Particle System null"));
  EXPECT_EQ(go->transform()->childCount(), 0);
}

}  // namespace
