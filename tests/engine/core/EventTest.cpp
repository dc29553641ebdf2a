// Engine events: delivery over the live list while listeners come and go during it.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Event.h"

using namespace engine;

namespace {

TEST(EventTest, ChangesDuringADeliveryShowInTheNextOne) {
  Event<int> event;
  std::vector<std::string> seen;
  EventToken second = 0, added = 0;
  EventToken first = event.Add([&](int v) {
    seen.push_back("first" + std::to_string(v));
    event.Remove(second);                                   // not run yet: skipped now
    if (!added) added = event.Add([&](int w) { seen.push_back("added" + std::to_string(w)); });
  });
  second = event.Add([&](int v) { seen.push_back("second" + std::to_string(v)); });
  // Removes itself while running; what it captured must stay alive to the end of its call.
  auto text = std::make_shared<std::string>("self");
  EventToken self = 0;
  self = event.Add([&, text](int) {
    event.Remove(self);
    seen.push_back(*text);
  });
  text.reset();
  EXPECT_EQ(event.Count(), 3u);

  event.Invoke(1);
  EXPECT_EQ(seen, (std::vector<std::string>{"first1", "self"}));
  EXPECT_EQ(event.Count(), 2u);  // first and added
  seen.clear();
  event.Invoke(2);
  EXPECT_EQ(seen, (std::vector<std::string>{"first2", "added2"}));
  EXPECT_FALSE(event.Remove(second));
  EXPECT_TRUE(event.Remove(first));
  EXPECT_TRUE(event.Remove(added));
  EXPECT_TRUE(event.Empty());
}

TEST(EventTest, NestedDeliveriesRemoveAllAndAThrowingListener) {
  Event<int> event;
  std::vector<int> seen;
  event.Add([&](int depth) {
    seen.push_back(depth);
    if (depth == 0) event.Invoke(1);  // the inner delivery sees the same list
    if (depth == 1) event.RemoveAll();
  });
  event.Add([&](int depth) { seen.push_back(10 + depth); });
  event.Invoke(0);
  EXPECT_EQ(seen, (std::vector<int>{0, 1}));
  EXPECT_TRUE(event.Empty());
  seen.clear();
  event.Invoke(5);
  EXPECT_TRUE(seen.empty());

  // A throw leaves the event usable: removals after it erase at once.
  EventToken t = event.Add([](int) { throw std::runtime_error("listener"); });
  EXPECT_THROW(event.Invoke(0), std::runtime_error);
  EXPECT_TRUE(event.Remove(t));
  EXPECT_FALSE(event.Remove(t));
  EXPECT_TRUE(event.Empty());
}

TEST(EventTest, CopiesHoldTheLiveListeners) {
  Event<> event;
  int calls = 0;
  EventToken gone = event.Add([&] { ++calls; });
  event.Add([&] { calls += 10; });
  event.Remove(gone);
  Event<> copy = event;
  copy.Invoke();
  EXPECT_EQ(calls, 10);
  EXPECT_EQ(copy.Count(), 1u);
}

}  // namespace
