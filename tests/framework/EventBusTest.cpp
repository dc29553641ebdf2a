// The deferred event dispatcher and the enumeration-keyed bus.
#include <gtest/gtest.h>

#include "framework/core/EventDispatcher.h"
#include "framework/core/EventMgr.h"
#include "framework/core/Events.h"
#include "framework/core/MatchEvent.h"
#include "support/EngineTest.h"

using namespace Framework;

namespace {

// Covers three ways of passing an event to callbacks. The dispatcher queues events by text type
// and delivers them in the next frame, or at once when asked. EventMgr calls its callbacks
// directly, keyed by an enumeration member and matched by argument kinds. The receiver component
// passes animation event names to hooked functions. Each test records its calls in a list or
// counter, so order and repetition are checked as well as arrival.
class EventBusTest : public engine::testing::EngineTest {};

TEST_F(EventBusTest, QueuesOnlyListenedTypesAndDrainsInOrder) {
  auto* d = EventDispatcher::Instance();
  std::vector<std::string> got;
  // With no listener for the type, the event is not queued and the call returns false.
  EXPECT_FALSE(d->DispatchEvent("X"));
  EventListener onX([&](BaseEvent& e) {
    got.push_back(e.type);
    auto* data = dynamic_cast<EventData*>(&e);
    // A dispatch by name alone still reaches the listener as an EventData, with a zero number and
    // an empty text.
    EXPECT_TRUE(data && data->Integer == 0 && data->StringData.empty());
  });
  d->AddEventListener("X", onX);
  EventListener onY([&](BaseEvent& e) {
    got.push_back(e.type);
    d->DispatchEvent("X");  // joins this same drain
  });
  d->AddEventListener("Y", onY);
  EXPECT_TRUE(d->DispatchEvent("Y"));
  EXPECT_TRUE(d->DispatchEvent("X"));
  EXPECT_TRUE(got.empty());
  RunFrames(1);
  // The queue holds Y and X when the frame starts. Delivering Y appends another X, which the same
  // drain reaches last.
  EXPECT_EQ(got, (std::vector<std::string>{"Y", "X", "X"}));

  got.clear();
  d->DispatchEvent("X");
  // Listeners are looked up at delivery, so an event queued before the removal reaches nobody.
  d->RemoveEventListener("X", onX);
  RunFrames(1);
  EXPECT_TRUE(got.empty());
  // Y's listener dispatches X again, but X has no listener left, so Y alone is recorded.
  d->DispatchEventImmediately(*std::make_shared<BaseEvent>("Y"));
  EXPECT_EQ(got, (std::vector<std::string>{"Y"}));
}

TEST_F(EventBusTest, ListenerRegistrations) {
  auto* d = EventDispatcher::Instance();
  int a = 0, b = 0, c = 0;
  EventListener la([&](BaseEvent&) { ++a; }), lb([&](BaseEvent&) { ++b; }), lc([&](BaseEvent&) { ++c; });
  d->AddEventListener("T", la);
  // The same listener may be registered twice. One removal takes one registration away, so la is
  // still called once below.
  d->AddEventListener("T", la);
  d->RemoveEventListener("T", la);
  d->AddEventListener("T", lb);
  BaseEvent t("T");
  d->DispatchEventImmediately(t);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1);
  // The third argument makes lc replace the listeners already there: a and b stay at 1 each.
  d->AddEventListener("T", lc, true);
  d->DispatchEventImmediately(t);
  EXPECT_EQ(a + b, 2);
  EXPECT_EQ(c, 1);

  // A listener removing another during delivery does not break the delivery.
  EventListener remover([&](BaseEvent&) { d->RemoveEventListener("R", lb); });
  d->AddEventListener("R", remover);
  d->AddEventListener("R", lb);
  BaseEvent r("R");
  d->DispatchEventImmediately(r);
  // lb is still called in the delivery during which it was removed, which takes b from 1 to 2. The
  // next delivery leaves it out.
  EXPECT_EQ(b, 2);
  d->DispatchEventImmediately(r);
  EXPECT_EQ(b, 2);

  BuyDecoItemEvent buy;
  int deco = 0;
  // The trailing space is part of the type text; the match with the event's own type is exact.
  d->AddEventListener("BUY_DECO_ITEM ", EventListener([&](BaseEvent&) { ++deco; }));
  d->DispatchEventImmediately(buy);
  EXPECT_EQ(deco, 1);
}

// Its member has the value 0, to show that a key is the enumeration type together with the number.
enum class OtherEnum { Zero = 0 };

TEST_F(EventBusTest, EventMgrWithZeroToFourArguments) {
  std::vector<std::string> got;
  EventMgr::AddEvent(MatchEvent::AddTarget, [&] { got.push_back("0a"); });
  auto second = EventMgr::AddEvent(MatchEvent::AddTarget, [&] { got.push_back("0b"); });
  EventMgr::AddEvent(MatchEvent::OnStepped, [&](int a, float b, std::string c, bool d2) {
    got.push_back(std::to_string(a) + c + (d2 ? "t" : "f") + std::to_string(static_cast<int>(b)));
  });
  EventMgr::Brocast(MatchEvent::AddTarget);
  EventMgr::Brocast(MatchEvent::OnStepped, 1, 2.0f, std::string("x"), true);
  EventMgr::Brocast(MatchEvent::OnStepped);  // another kind: skipped silently
  EventMgr::Brocast(OtherEnum::Zero);        // same number, other enumeration: not registered
  // The last entry joins 1, x, t for true and the float 2.0 cut to 2.
  EXPECT_EQ(got, (std::vector<std::string>{"0a", "0b", "1xt2"}));
  // The one error comes from the unregistered OtherEnum key; the broadcast with the wrong argument
  // count logged none.
  EXPECT_EQ(CountLog(engine::LogType::Error), 1u);

  // The line names the key's member.
  EventMgr::Brocast(MatchEvent::Fly2Target);
  EXPECT_TRUE(LogContains("事件未注册，请先注册相关事件： Fly2Target"));
  EventMgr::Brocast(MatchEvent::BonusTimeEnd, 1);
  EXPECT_TRUE(LogContains("事件未注册，请先注册相关事件并传入一个参数： BonusTimeEnd"));
  // With an id, one callback goes and the other stays. Without an id, the key loses whatever
  // callbacks it has left.
  EventMgr::RemoveEvent(MatchEvent::AddTarget, second);
  got.clear();
  EventMgr::Brocast(MatchEvent::AddTarget);
  EXPECT_EQ(got, (std::vector<std::string>{"0a"}));
  EventMgr::RemoveEvent(MatchEvent::AddTarget);
  // Nothing is registered under the key any more, so this second removal is logged.
  EventMgr::RemoveEvent(MatchEvent::AddTarget);
  EXPECT_TRUE(LogContains("事件列表里没有要移除的事件："));
}

TEST_F(EventBusTest, EventMgrRefusesACallbackOfAnotherKindAloud) {
  std::vector<std::string> got;
  // The first callback fixes the kind of arguments the key accepts.
  auto first = EventMgr::AddEvent(MatchEvent::AddTarget, [&](const std::string& s) { got.push_back(s); });
  EXPECT_NE(first, 0u);
  size_t errors = CountLog(engine::LogType::Error);
  // A refused callback gets the id 0 and writes one error, so the two refusals here add two.
  EXPECT_EQ(EventMgr::AddEvent(MatchEvent::AddTarget, [&](int) { got.push_back("int"); }), 0u);
  EXPECT_EQ(EventMgr::AddEvent(MatchEvent::AddTarget, [&] { got.push_back("none"); }), 0u);
  EXPECT_EQ(CountLog(engine::LogType::Error), errors + 2);
  EXPECT_TRUE(LogContains("EventMgr: a callback of another kind cannot be added to the event AddTarget"));
  // A callback taking a reference is of the value's kind, so it is called.
  EventMgr::Brocast(MatchEvent::AddTarget, std::string("a"));
  // An int does not fit the text callback, so this broadcast calls nothing.
  EventMgr::Brocast(MatchEvent::AddTarget, 1);
  EXPECT_EQ(got, (std::vector<std::string>{"a"}));

  // Once its last callback is gone, the key takes a callback of a new kind.
  EventMgr::RemoveEvent(MatchEvent::AddTarget, first);
  EXPECT_NE(EventMgr::AddEvent(MatchEvent::AddTarget, [&](int) { got.push_back("int"); }), 0u);
  EventMgr::Brocast(MatchEvent::AddTarget, 1);
  EXPECT_EQ(got, (std::vector<std::string>{"a", "int"}));
}

}  // namespace

#include "engine/media/SendMessage.h"
#include "framework/core/CommonMessageReceiver.h"

namespace {

class ReceiverTest : public engine::testing::EngineTest {};

TEST_F(ReceiverTest, AnimationEventsReachHookedCallbacks) {
  auto go = engine::GameObject::Create("anim");
  auto* receiver = CommonMessageReceiver::GetReceiver(go.get());
  // A second request returns the component already on the object, so hooks made through either
  // pointer are shared.
  EXPECT_EQ(CommonMessageReceiver::GetReceiver(go.get()), receiver);
  int hits = 0;
  std::function<void()> cb = [&] {
    ++hits;
    receiver->HookAniCB("Blowout", [&] { hits += 100; });  // hooked during delivery: next event
  };
  receiver->HookAniCB("Blowout", cb);
  receiver->HookAniCB("Blowout", [&] { ++hits; });
  receiver->HookAniCB("Other", nullptr);
  engine::SendMessage(go.get(), "OnAnimationEvent", std::string("Blowout"));
  // Both hooks add 1. The one added during this delivery does not run yet.
  EXPECT_EQ(hits, 2);
  engine::SendMessage(go.get(), "OnAnimationEvent", std::string("Blowout"));
  // The second event adds 1 + 1 + 100 to the earlier 2. It also hooks one more function, which
  // ClearAll removes before it can run.
  EXPECT_EQ(hits, 104);
  receiver->ClearAll();
  engine::SendMessage(go.get(), "OnAnimationEvent", std::string("Blowout"));
  EXPECT_EQ(hits, 104);
}

}  // namespace
