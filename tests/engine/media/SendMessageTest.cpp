// Calling behaviour functions by name: registered receivers, argument fitting, options and delivery rules.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/media/AnimationClip.h"
#include "engine/media/SendMessage.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// Sends messages by function name to behaviours and reads back what arrived from the heard list,
// which keeps both the order and the converted argument. A function can be reached only after
// ENGINE_MESSAGE_RECEIVER has registered it for its class. SendMessage is called directly in the
// first tests, while the clip tests go through AnimationClip::RaiseEvents, which picks the events
// of a time stretch and delivers them to the same receivers.
class Listener : public Behaviour {
 public:
  std::vector<std::string> heard;
  void Ping() { heard.push_back("Ping"); }
  void Count(int32_t n) { heard.push_back("Count " + std::to_string(n)); }
  void Scale(float f) { heard.push_back("Scale " + std::to_string(f)); }
  void Say(const std::string& s) { heard.push_back("Say " + s); }
  void Full(const AnimationEvent& e) { heard.push_back("Full " + e.stringParameter + " " + std::to_string(e.intParameter)); }
  virtual void Hook() { heard.push_back("Listener.Hook"); }
  void Fail() { throw std::runtime_error("receiver failed"); }
};
ENGINE_MESSAGE_RECEIVER(Listener, Ping);
ENGINE_MESSAGE_RECEIVER(Listener, Count);
ENGINE_MESSAGE_RECEIVER(Listener, Scale);
ENGINE_MESSAGE_RECEIVER(Listener, Say);
ENGINE_MESSAGE_RECEIVER(Listener, Full);
ENGINE_MESSAGE_RECEIVER(Listener, Hook);
ENGINE_MESSAGE_RECEIVER(Listener, Fail);

// Has no registration of its own: it is reached through the one made for Listener, and the virtual
// call then picks this override. Registering Hook here as well would put the single delivery
// checked below to the test.
class DerivedListener : public Listener {
 public:
  void Hook() override { heard.push_back("Derived.Hook"); }
};

// Registers nothing, so it stands for a behaviour that delivery has to pass over without an error.
class Unrelated : public Behaviour {};

class SendMessageTest : public engine::testing::EngineTest {};

TEST_F(SendMessageTest, ArgumentsReachTheFunctionThatFitsThem) {
  auto go = GameObject::Create("Target");
  auto listener = go->AddComponent<Listener>();
  AnimationEvent ev;
  ev.stringParameter = "Fly01";
  ev.intParameter = 4;
  ev.floatParameter = 0.5f;
  EXPECT_TRUE(SendMessage(go.get(), "Ping"));
  EXPECT_TRUE(SendMessage(go.get(), "Ping", 3));  // a function without parameters takes any message
  EXPECT_TRUE(SendMessage(go.get(), "Count", 7));
  EXPECT_TRUE(SendMessage(go.get(), "Say", "hello"));
  // An animation event reaches typed functions through its parameter fields.
  EXPECT_TRUE(SendMessage(go.get(), "Say", ev));
  EXPECT_TRUE(SendMessage(go.get(), "Count", ev));
  EXPECT_TRUE(SendMessage(go.get(), "Full", ev));
  EXPECT_EQ(listener->heard, (std::vector<std::string>{"Ping", "Ping", "Count 7", "Say hello", "Say Fly01", "Count 4",
                                                       "Full Fly01 4"}));
  EXPECT_EQ(CountLog(LogType::Error), 0u);
}

TEST_F(SendMessageTest, MismatchesAndMissingReceiversAreReported) {
  auto go = GameObject::Create("Target");
  auto listener = go->AddComponent<Listener>();
  // DontRequireReceiver silences only the case where nobody has the function. Here Count exists
  // but cannot take a text, so the call still fails with an error in the log.
  EXPECT_FALSE(SendMessage(go.get(), "Count", "text", SendMessageOptions::DontRequireReceiver));
  EXPECT_TRUE(LogContains("Failed to call function Count"));
  // Without this the error from the mismatch would be counted in the check for zero errors below.
  log.clear();
  EXPECT_FALSE(SendMessage(go.get(), "Nobody", SendMessageOptions::DontRequireReceiver));
  EXPECT_EQ(CountLog(LogType::Error), 0u);
  EXPECT_FALSE(SendMessage(go.get(), "Nobody"));
  EXPECT_TRUE(LogContains("SendMessage Nobody has no receiver!"));
  EXPECT_TRUE(listener->heard.empty());
}

TEST_F(SendMessageTest, EveryBehaviourOfTheObjectReceivesOnceEvenWhenDisabled) {
  auto go = GameObject::Create("Target");
  auto a = go->AddComponent<Listener>();
  auto b = go->AddComponent<DerivedListener>();
  go->AddComponent<Unrelated>();
  // A disabled behaviour still receives messages; an inactive object, tested further down, does
  // not.
  b->SetEnabled(false);
  EXPECT_TRUE(SendMessage(go.get(), "Hook"));
  EXPECT_EQ(a->heard, std::vector<std::string>{"Listener.Hook"});
  // The base class's registration reaches the override, once.
  EXPECT_EQ(b->heard, std::vector<std::string>{"Derived.Hook"});

  go->SetActive(false);
  EXPECT_FALSE(SendMessage(go.get(), "Hook", SendMessageOptions::DontRequireReceiver));
  EXPECT_EQ(a->heard.size(), 1u);
  // A null target is answered with false rather than a crash.
  EXPECT_FALSE(SendMessage(nullptr, "Hook", SendMessageOptions::DontRequireReceiver));
}

TEST_F(SendMessageTest, ClipEventsOfOnePassFireInOrderAndAFailingReceiverDoesNotStopTheRest) {
  auto go = GameObject::Create("Target");
  auto listener = go->AddComponent<Listener>();
  // The events are listed out of time order on purpose. Sorted, they run Fail at 0.2, early at
  // 0.4, Missing at 0.5 and late at 0.6, so "Say late" arrives only if both the exception and the
  // missing receiver are survived.
  auto clip = AnimationClip::FromJson(nlohmann::json::parse(R"({"name":"c","length":1,
      "events":[{"time":0.6,"function":"Say","string":"late"},{"time":0.2,"function":"Fail"},
                {"time":0.4,"function":"Say","string":"early"},{"time":0.5,"function":"Missing"}]})"));
  clip->RaiseEvents(go.get(), 0.0, 1.0, true, false);
  EXPECT_EQ(listener->heard, (std::vector<std::string>{"Say early", "Say late"}));
  EXPECT_TRUE(LogContains("receiver failed"));
  EXPECT_TRUE(LogContains("AnimationEvent 'Missing' on animation 'c' has no receiver!"));
}

TEST_F(SendMessageTest, LoopingClipRaisesItsEventsOncePerPass) {
  auto go = GameObject::Create("Target");
  auto listener = go->AddComponent<Listener>();
  auto clip = AnimationClip::FromJson(nlohmann::json::parse(
      R"({"name":"c","length":1,"loop":true,"events":[{"time":0,"function":"Ping"}]})"));
  // Stretches that tile the time line: start (included), then (0, 0.9], (0.9, 2.1].
  clip->RaiseEvents(go.get(), 0.0, 0.0, true, true);
  // The event at 0 was raised by the call before, which included its start. This stretch excludes
  // it, so the count stays at 1; including the start again would raise the event twice.
  clip->RaiseEvents(go.get(), 0.0, 0.9, false, true);
  EXPECT_EQ(listener->heard.size(), 1u);
  clip->RaiseEvents(go.get(), 0.9, 2.1, false, true);  // passes 1.0 and 2.0
  EXPECT_EQ(listener->heard.size(), 3u);
  // A clip that does not loop raises nothing once past its end.
  auto once = AnimationClip::FromJson(nlohmann::json::parse(
      R"({"name":"o","length":1,"events":[{"time":1,"function":"Ping"}]})"));
  // The event at 1 s lies within (0.5, 1.5] and fires once. The next stretch would cover 2.0 and
  // 3.0 if the clip looped, so the count staying at 4 shows that it does not wrap.
  once->RaiseEvents(go.get(), 0.5, 1.5, false, false);
  once->RaiseEvents(go.get(), 1.5, 3.0, false, false);
  EXPECT_EQ(listener->heard.size(), 4u);
}

}  // namespace
