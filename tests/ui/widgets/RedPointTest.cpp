// Red points: the linked tree, upward propagation with its events, and the badge marker.
#include <gtest/gtest.h>

#include "engine/ui/UI.h"
#include "framework/core/CoroutineManager.h"
#include "framework/core/EventDispatcher.h"
#include "framework/core/Events.h"
#include "services/RedPointCfgModel.h"
#include "ui/widgets/RedPointCenter.h"
#include "ui/widgets/RedPointController.h"
#include "sdk/util/DebugUtil.h"
#include "../../engine/ui/UITestSupport.h"
#include "support/SdkLogCapture.h"

using namespace engine;

namespace {

// Keeps every red point event as an index and value pair in the order of arrival, so tests can
// check the sequence as well as the values.
class RedPointTest : public engine::testing::UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    // Leaf events go out at the end of a frame, so the coroutine manager is set up before the
    // centre is used.
    Framework::CoroutineManager::Instance()->Init();
    center = RedPointCenter::Instance();
    center->Init();
    Framework::EventDispatcher::Instance()->AddEventListener(
        Framework::RedPointEvent::Type, Framework::EventListener([this](Framework::BaseEvent& e) {
          auto& rp = static_cast<Framework::RedPointEvent&>(e);
          events.push_back({rp.Index, rp.Value});
        }));
  }
  // The key must be registered: the result of FindKey is used without a null check.
  int32_t IndexOf(const std::string& key) { return center->FindKey(key)->Index; }
  RedPointCenter* center = nullptr;
  std::vector<std::pair<int32_t, int32_t>> events;
};

TEST_F(RedPointTest, TreeHangsNodesUnderTheirNearestRegisteredPrefix) {
  // A null parent marks a root and is compared as an empty key.
  struct Case { const char* key; const char* parent; };
  // No node menu.mailbox is registered, so menu.mailbox.system skips that level and hangs directly
  // under menu.
  for (const Case& c : {Case{"menu.set.contact_us", "menu.set"}, Case{"menu.set", "menu"},
                        Case{"menu.mailbox.system", "menu"}, Case{"RedPointTypeFlyBack.FT.Task.Day7",
                                                                  "RedPointTypeFlyBack.FT.Task"},
                        Case{"store", nullptr}}) {
    RedPointConfig* node = center->FindKey(c.key);
    ASSERT_NE(node, nullptr) << c.key;
    EXPECT_EQ(node->Parent ? node->Parent->Key : std::string(), c.parent ? c.parent : "") << c.key;
  }
  EXPECT_FALSE(center->FindKey("menu")->Leaf());
  EXPECT_TRUE(center->FindKey("store")->Leaf());
  EXPECT_EQ(IndexOf("menu.set.contact_us"), 4);
  EXPECT_EQ(center->FindKey("nothing"), nullptr);
  // An unknown key reads as 0, just like a known one that is not set. Only FindKey tells the two
  // apart.
  EXPECT_EQ(center->Get("nothing"), 0);

  std::vector<std::string> children;
  for (const auto& [key, child] : center->FindKey("menu")->Children) children.push_back(key);
  // The order is part of the check and is not alphabetical: menu.set comes before
  // menu.mailbox.system.
  EXPECT_EQ(children, (std::vector<std::string>{"menu.dailybonus", "menu.fbfriends", "menu.set", "menu.mailbox.system"}));
  int32_t branches = 0;
  for (const auto& [key, node] : RedPointCfgModel::Instance()->Cfg) branches += node->Leaf() ? 0 : 1;
  EXPECT_EQ(branches, 5) << "menu, menu.set and the three fly-back branches";
}

TEST_F(RedPointTest, TheTableIsBuiltAfreshAndLinkedOnlyOnce) {
  auto* model = RedPointCfgModel::Instance();
  ASSERT_EQ(model->Cfg.size(), 32u);
  // A value that a rebuilt table would lose. If the second Init of the centre made new nodes, menu
  // would read 0.
  center->Set(RedPointCenter::ContactUsRedPointKey, 1);
  center->Init();  // has its table: nothing changes
  EXPECT_EQ(center->Get("menu"), 1);
  RedPointConfig* old = model->Cfg.at("menu").get();
  // Calling the model directly builds new nodes but does not link them; the links come from the
  // centre. That is why menu counts as a leaf here and contact_us has no parent.
  model->Init();
  ASSERT_EQ(model->Cfg.size(), 32u);
  const RedPointConfig* fresh = model->Cfg.at("menu").get();
  EXPECT_NE(fresh, old);
  EXPECT_TRUE(fresh->Leaf());
  EXPECT_TRUE(fresh->Children.empty());
  EXPECT_EQ(fresh->Value, 0);
  EXPECT_EQ(model->Cfg.at("menu.set.contact_us")->Parent, nullptr);
}

TEST_F(RedPointTest, SetPropagatesUpAndSendsAncestorsFirst) {
  center->Set(RedPointCenter::ContactUsRedPointKey, 2);
  EXPECT_EQ(center->Get("menu.set"), 2);
  EXPECT_EQ(center->Get("menu"), 2);
  center->Set(RedPointCenter::DailyBonusRedPointKey, 1);
  // A branch holds the sum of what lies below it: 2 from contact_us and 1 from dailybonus.
  EXPECT_EQ(center->Get("menu"), 3);
  RunFrames(2);
  // Parents are sent during Set, each leaf at its frame's end.
  const std::vector<std::pair<int32_t, int32_t>> expected = {
      {IndexOf("menu.set"), 2}, {IndexOf("menu"), 2}, {IndexOf("menu"), 3},
      {IndexOf("menu.set.contact_us"), 2}, {IndexOf("menu.dailybonus"), 1}};
  // Both Sets come before any frame, so the three parent events precede both leaf events. Menu
  // appears twice because each Set sends it with its sum at that moment.
  EXPECT_EQ(events, expected);

  events.clear();
  center->Set(RedPointCenter::ContactUsRedPointKey, 2);
  RunFrames(2);
  EXPECT_TRUE(events.empty()) << "the same value sends nothing";

  std::vector<std::string> lines;
  engine::testing::CaptureSdkLog(lines);
  // Only leaves take a value. A Set on a branch or on an unknown key logs one line and changes
  // nothing, so menu keeps its 3 below.
  center->Set("menu", 1);
  center->Set("no.such", 1);
  QuenlowSDK::DebugUtil::SetSink(nullptr);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("红点中心: 该key不是叶子节点(leaf=true为叶子节点)不能调用set方法：menu"), std::string::npos);
  EXPECT_NE(lines[1].find("红点中心: 不存在红点Key: no.such"), std::string::npos);
  EXPECT_EQ(center->Get("menu"), 3);
}

TEST_F(RedPointTest, MarkerShowsWhilePositiveWithItsNumber) {
  auto badge = AddRect("Badge", canvas->transform(), Vector2::zero(), Vector2(40, 40));
  badge->gameObject()->AddComponent<Image>();
  auto num = AddRect("NumTxt", badge.get(), Vector2::zero(), Vector2(40, 40));
  num->gameObject()->AddComponent<Text>();
  auto marker = badge->gameObject()->AddComponent<RedPointController>();
  marker->SetData(RedPointCenter::RedPointType_RvShop, nullptr);
  RunFrames(1);
  EXPECT_FALSE(badge->gameObject()->activeSelf());
  // The badge is inactive at this point, so the marker must receive the event while its own object
  // is switched off. A listener tied to the active state would never show it again.
  center->Set(RedPointCenter::RedPointType_RvShop, 3);
  // The leaf's event leaves at the end of a frame, so the marker is checked only after a second
  // one.
  RunFrames(2);
  EXPECT_TRUE(badge->gameObject()->activeSelf());
  EXPECT_EQ(num->GetComponent<Text>()->text(), "3");
  center->Set(RedPointCenter::RedPointType_RvShop, 0);
  RunFrames(2);
  EXPECT_FALSE(badge->gameObject()->activeSelf());
}

}  // namespace
