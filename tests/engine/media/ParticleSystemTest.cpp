// Particle systems: the end of a system that does not loop, stopping, children, bursts, limits and stop actions.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/SendMessage.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// Builds particle systems with known numbers, steps them through simulated time, and compares play
// state, system time and particle counts with values worked out by hand. Make hands every test but
// the play-on-awake one a silent one-second system, which the test then adjusts before calling
// Play. StopWatcher is the receiving end of the Callback stop action: its registration lets the
// engine find OnParticleSystemStopped by name, and its counter shows that the call came exactly
// once.
class StopWatcher : public Behaviour {
 public:
  int stopped = 0;
  void OnParticleSystemStopped() { ++stopped; }
};
ENGINE_MESSAGE_RECEIVER(StopWatcher, OnParticleSystemStopped);

class ParticleSystemTest : public engine::testing::EngineTest {
 protected:
  // A one-second system, 10 particles a second living 0.5 s, not playing yet.
  Ref<ParticleSystem> Make(const std::string& name, Transform* parent = nullptr) {
    auto go = GameObject::Create(name);
    // The object stays inactive while the fields are set, because a system added to an active
    // object starts playing at once with its defaults. Activating it last means it wakes with
    // playOnAwake already false.
    go->SetActive(false);
    if (parent) go->transform()->SetParent(parent);
    auto ps = go->AddComponent<ParticleSystem>();
    ps->main.playOnAwake = false;
    ps->main.loop = false;
    ps->main.duration = 1.0f;
    ps->main.startLifetime = 0.5f;
    ps->emission.rateOverTime = 10.0f;
    go->SetActive(true);
    return ps;
  }
};

TEST_F(ParticleSystemTest, SystemThatDoesNotLoopStopsOnceItsLastParticleExpires) {
  auto ps = Make("Sparks");
  EXPECT_FALSE(ps->isPlaying());
  ps->Play();
  EXPECT_TRUE(ps->isPlaying());
  RunSeconds(0.5f);
  EXPECT_TRUE(ps->isEmitting());
  EXPECT_EQ(ps->particleCount(), 5);  // 0.5 s at 10 a second, none expired yet
  RunSeconds(0.55f);                  // emission over at 1 s; the last ones live to 1.5 s
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_FALSE(ps->isEmitting());
  // 1.05 s have run by now, but the time of a system that does not loop is held at its duration.
  EXPECT_FLOAT_EQ(ps->time(), 1.0f);
  // This brings the total to 1.55 s, just past the 1.5 s at which a particle emitted at the very
  // end expires.
  RunSeconds(0.5f);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_TRUE(ps->isStopped());
  EXPECT_FALSE(ps->IsAlive());
  EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, StopEndsEmissionAtOnceWhileTheParticlesOutLiveOn) {
  engine::MediaRequestLog::SetRecording(true);
  auto ps = Make("Smoke");
  ps->main.loop = true;
  ps->Play();
  RunSeconds(3.0f);
  EXPECT_TRUE(ps->isPlaying());  // looping: no end of its own
  ps->Stop();
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_TRUE(ps->IsAlive());
  EXPECT_GT(ps->particleCount(), 0);
  // Longer than the 0.5 s lifetime, so even a particle emitted right before Stop is gone.
  RunSeconds(0.6f);
  EXPECT_FALSE(ps->IsAlive());

  ps->Play();
  RunSeconds(0.3f);
  ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->IsAlive());
  EXPECT_EQ(ps->CountRequests("Play"), 2u);
  EXPECT_EQ(ps->CountRequests("Stop"), 2u);
}

TEST_F(ParticleSystemTest, WithChildrenReachesTheSystemsBelowAndPauseHoldsTime) {
  auto parent = Make("Effect");
  auto child = Make("Glow", parent->transform());
  parent->Play(false);
  EXPECT_FALSE(child->isPlaying());
  parent->Play();
  EXPECT_TRUE(child->isPlaying());
  RunSeconds(0.25f);
  parent->Pause();
  EXPECT_TRUE(child->isPaused());
  float held = child->time();
  RunSeconds(1.0f);
  EXPECT_FLOAT_EQ(child->time(), held);
  parent->Play();  // resumes
  // Play resumed at 0.25 s, so 1.25 s were left until the last particle expires; a restart from
  // zero would also fit in these 2 s.
  RunSeconds(2.0f);
  EXPECT_FALSE(parent->IsAlive());
  EXPECT_FALSE(child->isPlaying());
}

TEST_F(ParticleSystemTest, BurstsCountPerCycleAndMaxParticlesCapsTheTotal) {
  auto ps = Make("Confetti");
  ps->emission.rateOverTime = 0.0f;
  // The second burst emits 5 particles in 3 cycles 0.1 s apart, at 0.5, 0.6 and 0.7 s. At 0.75 s
  // that gives 20 + 3 * 5 = 35, and the 5 s lifetime keeps any from expiring before the count.
  ps->emission.SetBursts({Burst(0.0f, 20.0f), Burst(0.5f, 5.0f, 3, 0.1f)});
  ps->main.startLifetime = 5.0f;
  ps->Play();
  RunSeconds(0.1f);
  EXPECT_EQ(ps->particleCount(), 20);
  RunSeconds(0.65f);
  EXPECT_EQ(ps->particleCount(), 35);  // three repeats of 5 from 0.5 s

  auto capped = Make("Capped");
  capped->main.maxParticles = 12;
  capped->emission.SetBursts({Burst(0.0f, 20.0f)});
  capped->Play();
  RunSeconds(0.5f);
  EXPECT_EQ(capped->particleCount(), 12);
}

TEST_F(ParticleSystemTest, StopActionRunsWhenTheSystemFinishes) {
  auto ps = Make("Pop");
  auto watcher = ps->gameObject()->AddComponent<StopWatcher>();
  ps->main.stopAction = ParticleSystemStopAction::Callback;
  ps->Play();
  RunSeconds(2.0f);
  EXPECT_EQ(watcher->stopped, 1);

  auto gone = Make("Gone");
  gone->main.stopAction = ParticleSystemStopAction::Destroy;
  // This handle does not keep the object alive: it tests false once the stop action has destroyed
  // the object.
  Ref<GameObject> goneObject = gone->gameObject();
  gone->Play();
  RunSeconds(2.0f);
  EXPECT_FALSE(goneObject);
}

TEST_F(ParticleSystemTest, PlayOnAwakeSimulateAndRenderer) {
  auto go = GameObject::Create("Auto");
  auto ps = go->AddComponent<ParticleSystem>();  // plays on awake by default, looping for 5 s
  EXPECT_TRUE(ps->isPlaying());
  ps->Simulate(2.0f);
  EXPECT_TRUE(ps->isPaused());
  EXPECT_FLOAT_EQ(ps->time(), 2.0f);
  // 2 s at the default rate of 10 a second, with none expired yet.
  EXPECT_EQ(ps->particleCount(), 20);
  ps->renderer()->sortingOrder = 7;
  EXPECT_EQ(go->GetComponent<ParticleSystemRenderer>()->sortingOrder, 7);
  EXPECT_EQ(ps->renderer(), go->GetComponent<ParticleSystemRenderer>().get());
}

}  // namespace
