// Currency flights: the currency bar's stack and counters as copies land, flights that cannot fly still finish,
// the item-bar stack, and the item flights between registered counters.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "economy/CoinModel.h"
#include "economy/CurrencyUtils.h"
#include "economy/DiamondModel.h"
#include "economy/ItemBarModel.h"
#include "economy/ItemFlyModel.h"
#include "economy/UserData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "framework/core/EventDispatcher.h"
#include "framework/scene/TransformFly.h"
#include "storage/StorageTestSupport.h"
#include "support/EngineTest.h"
#include "support/SdkLogCapture.h"

namespace {

using namespace storage_testing;
using engine::Vector3;
using TransformFly::FlyData;

// A top bar that records what it is asked and finishes its flights when told.
class FakeItemTop : public engine::Behaviour, public IItemTop {
 public:
  // Stores the id of the right slot, or 0 when the bar is drawn without one, so a test can tell an
  // empty redraw from no redraw.
  void RefreshItemBar(const ItemBarModel::ItemBarData& data) override {
    refreshed.push_back(data.RightData ? data.RightData->Id : 0);
  }
  // Nothing moves here. The callbacks are kept until the test calls arrive and complete itself,
  // and a new flight replaces those of the one before.
  void PlayItemFlyAnimation(int32_t id, int32_t count, engine::Transform* from, engine::Transform* to,
                            std::function<void()> onArrive, std::function<void()> onComplete) override {
    flights.push_back({id, count, from, to});
    arrive = std::move(onArrive);
    complete = std::move(onComplete);
  }
  struct Flight {
    int32_t id, count;
    engine::Transform *from, *to;
  };
  std::vector<int32_t> refreshed;
  std::vector<Flight> flights;
  std::function<void()> arrive, complete;
};

// Builds a currency bar with three icons at separate positions and makes it the one CurrencyUtils
// works on. Both InsUi and OpenItemTop are static, so what a test puts there has to be undone in
// TearDown.
class CurrencyFlightTest : public StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    engine::testing::CaptureSdkLog(log);
    InitManager();
    barGo = engine::GameObject::Create("Bar");
    bar = barGo->AddComponent<UICurrencyGroupController>();
    for (auto [name, x] : {std::pair{"Energy", 100.0f}, {"Coin", 200.0f}, {"Diamond", 300.0f}}) {
      auto icon = engine::GameObject::Create(name);
      icon->transform()->SetParent(barGo->transform(), false);
      icon->transform()->SetPosition({x, 500, 0});
      (name == std::string("Energy") ? bar->EnergyIcon : name == std::string("Coin") ? bar->CoinIcon : bar->DiamondIcon) =
          icon->transform();
    }
    CurrencyUtils::InsUi = bar;
    savedOpenItemTop = ItemBarModel::OpenItemTop;
  }
  void TearDown() override {
    ItemBarModel::OpenItemTop = savedOpenItemTop;  // the game's own opener, for the tests after this one
    CurrencyUtils::InsUi = nullptr;
    StorageTest::TearDown();
  }
  // Flying copies are children of the icon they head for, and so is the hidden template they are
  // made from. A flight of n copies therefore counts n + 1, and a finished one 0.
  size_t Flying(engine::Transform* icon) const { return icon->childCount(); }
  engine::Ref<engine::GameObject> barGo;
  engine::Ref<UICurrencyGroupController> bar;
  std::function<void()> savedOpenItemTop;
};

TEST_F(CurrencyFlightTest, AGrantFliesToItsCounterWhichCountsUpWhenTheLastCopyLands) {
  // Each entry is the pair carried by a "Coin" event: the count before the change and the amount
  // added, here 10 and 40.
  std::vector<std::vector<int32_t>> announced;
  Framework::EventDispatcher::Instance()->AddEventListener(
      "Coin", Framework::EventListener([&](Framework::BaseEvent& e) {
        announced.push_back({std::any_cast<int32_t>(e.datas[0]), std::any_cast<int32_t>(e.datas[1])});
      }));
  UserData::Instance()->AddRes(ResourceId::Coin, 10);
  // The counter first has to show the 10 coins held, so that the later checks can see it wait at
  // 10 and then climb to 50.
  bar->UpdateText(TopCurrencyType::All, -1);
  ASSERT_EQ(bar->shownCoin(), 10);
  int finished = 0;
  CurrencyUtils::AddItemData(ItemData(201, 40), Vector3(0, 0, 0), ItemChangeReason::LevelWin, [&] { ++finished; });
  EXPECT_EQ(CoinModel::Instance()->CoinNumber(), 50) << "granted at once";
  EXPECT_EQ(bar->Shown(), TopCurrencyType::Coin);
  EXPECT_EQ(bar->StackDepth(), 2u);
  // The waits add up: copies are in the air at 0.12 s, the last is still out at 1.02 s and has
  // landed by 1.27 s. The counter is between 10 and 50 at 1.77 s and done by 2.37 s. Changing a
  // flight or counting time means moving these points too.
  RunSeconds(0.12f);
  EXPECT_EQ(Flying(bar->CoinIcon.get()), 4u) << "the hidden template and three copies";
  EXPECT_EQ(announced, (std::vector<std::vector<int32_t>>{{10, 40}}));
  RunSeconds(0.9f);  // the first copies have landed, the last has not
  EXPECT_EQ(finished, 0);
  EXPECT_EQ(bar->shownCoin(), 10);
  RunSeconds(0.25f);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(Flying(bar->CoinIcon.get()), 0u) << "copies and template are gone";
  RunSeconds(0.5f);
  EXPECT_GT(bar->shownCoin(), 10);
  EXPECT_LT(bar->shownCoin(), 50) << "counting up over a second";
  RunSeconds(0.6f);
  EXPECT_EQ(bar->shownCoin(), 50);
  EXPECT_EQ(bar->StackDepth(), 1u) << "popped a second after landing";
  EXPECT_EQ(finished, 1);

  // One of a kind flies one icon.
  CurrencyUtils::AddItemData(ItemData(101, 1), Vector3(0, 0, 0), ItemChangeReason::LevelWin, [&] { ++finished; });
  RunSeconds(0.12f);
  // The template and a single copy, against three copies for the 40 coins above.
  EXPECT_EQ(Flying(bar->DiamondIcon.get()), 2u);
  RunSeconds(1.0f);
  EXPECT_EQ(finished, 2);
}

TEST_F(CurrencyFlightTest, FlightsThatCannotFlyStillFinish) {
  int finished = 0;
  FlyData none = FlyData::defaultOne();
  none.objCount = 0;
  CurrencyUtils::flyRewardItem(101, Vector3(), none, [&] { ++finished; });
  EXPECT_EQ(finished, 1) << "no copies: at once";
  CurrencyUtils::InsUi = nullptr;
  CurrencyUtils::flyRewardItem(201, Vector3(), FlyData::defaultOne(), [&] { ++finished; });
  EXPECT_EQ(finished, 2) << "no bar and no target: at once";
  // A target set by the caller is flown to without the bar.
  auto node = engine::GameObject::Create("Node");
  FlyData toNode = FlyData::defaultOne();
  toNode.targetTF = node->transform();
  // The typed null selects the overload that starts from a transform. Even without a start the
  // flight has to call its completion.
  CurrencyUtils::flyRewardItem(201, static_cast<engine::Transform*>(nullptr), toNode, [&] { ++finished; });
  RunSeconds(1.5f);
  EXPECT_EQ(finished, 3);

  // Several ids share a currency: 301 and 302 both belong to Energy. Ids that are none of the
  // currencies, 50002 and even 0, come out as Item.
  struct Case {
    int32_t id;
    TopCurrencyType type;
  } cases[] = {{101, TopCurrencyType::Diamond}, {201, TopCurrencyType::Coin}, {301, TopCurrencyType::Energy},
               {302, TopCurrencyType::Energy}, {50002, TopCurrencyType::Item}, {0, TopCurrencyType::Item}};
  for (const auto& c : cases) EXPECT_EQ(CurrencyUtils::ResourceId2TopCurrencyType(c.id), c.type) << c.id;
}

TEST_F(CurrencyFlightTest, TheBarStackKeepsItsBottomAndTheButtonsFollowOnlyAnOpenBar) {
  CurrencyUtils::Show(TopCurrencyType::Energy, false, true, true);
  EXPECT_TRUE(bar->ShowInstant);
  CurrencyUtils::Append(TopCurrencyType::Coin, nullptr);
  EXPECT_EQ(static_cast<int32_t>(bar->Shown()), 3);
  CurrencyUtils::Pop();
  // One entry was appended but two are popped. The second pop finds just the bottom entry and must
  // leave it, so Energy stays shown.
  CurrencyUtils::Pop();
  EXPECT_EQ(bar->Shown(), TopCurrencyType::Energy);
  CurrencyUtils::SetButtonEnabled(false);
  EXPECT_FALSE(bar->ButtonEnabled());
  CurrencyUtils::InsUi = nullptr;
  int opened = 0;
  // This opener only counts and leaves InsUi null, which is why the lookup below still returns
  // null after calling it.
  CurrencyUtils::OpenBar = [&] { ++opened; };
  CurrencyUtils::SetButtonEnabled(true);
  EXPECT_EQ(opened, 0) << "buttons do not open the bar";
  EXPECT_EQ(CurrencyUtils::GetTransform(TopCurrencyType::Coin), nullptr);
  EXPECT_EQ(opened, 1) << "a lookup does";
  // The opener is static and holds a reference to the local counter, so it must be gone before the
  // test returns.
  CurrencyUtils::OpenBar = nullptr;
}

TEST_F(CurrencyFlightTest, ItemBarsStackByWindowAndTheTopOneIsShown) {
  auto* bars = ItemBarModel::Instance();
  auto topGo = engine::GameObject::Create("UIItemTop");
  auto top = topGo->AddComponent<FakeItemTop>();
  int opens = 0;
  // The opener also hands over the top bar. With UIItemTop set, the second Show finds a bar and
  // does not open another, so opens stays at 1.
  ItemBarModel::OpenItemTop = [&] {
    ++opens;
    bars->UIItemTop = top;
  };
  auto lower = engine::GameObject::Create("Lobby");
  auto upper = engine::GameObject::Create("Shop");
  auto lowerWin = lower->AddComponent<FakeItemTop>();
  auto upperWin = upper->AddComponent<FakeItemTop>();
  bars->Show(lowerWin.get(), nullptr, nullptr, std::make_shared<ItemBarSlot>(50001));
  bars->Show(upperWin.get(), nullptr, nullptr, std::make_shared<ItemBarSlot>(50002));
  EXPECT_EQ(opens, 1);
  // Drawing waits for the next frame: two Show calls before it lead to a single refresh, with the
  // slot of the window added last.
  RunFrames(1);
  EXPECT_EQ(top->refreshed, (std::vector<int32_t>{50002}));
  // Hide removes the entry of the given window, not the top of the stack, so the bar goes on
  // showing 50002.
  bars->Hide(lowerWin.get());  // the lower window closes first
  RunFrames(1);
  EXPECT_EQ(top->refreshed.back(), 50002);
  ASSERT_EQ(bars->datas().size(), 1u);
  // The window is destroyed without a Hide, which leaves its entry behind. The next Hide, even one
  // for null, drops that entry, and the log line can still name the dead window.
  engine::DestroyImmediate(upper.get());
  log.clear();
  bars->Hide(nullptr);
  EXPECT_TRUE(LogContains("Using item bar window is null, Window name: Shop"));
  RunFrames(2);
  EXPECT_EQ(top->refreshed, (std::vector<int32_t>{50002, 50002, 0})) << "redrawn once, empty";
  bars->Show(nullptr, nullptr, nullptr, nullptr);
  EXPECT_TRUE(LogContains("Show item bar failed! window is null!"));
}

TEST_F(CurrencyFlightTest, ItemFlightsGoBetweenTheLatestRegisteredCountersAndAlwaysComplete) {
  auto* fly = ItemFlyModel::Instance();
  auto from = engine::GameObject::Create("From");
  int completed = 0;
  // With no top bar there is nothing to play the flight, but the completion still runs so that a
  // caller waiting for it goes on.
  fly->PlayItemAdd(50001, 5, from->transform(), [&] { ++completed; });
  EXPECT_EQ(completed, 1);
  EXPECT_TRUE(LogContains("Cause UIItemTop not prepare!"));
  auto topGo = engine::GameObject::Create("UIItemTop");
  auto top = topGo->AddComponent<FakeItemTop>();
  fly->UIItemTop = top;
  fly->PlayItemAdd(50001, 5, from->transform(), [&] { ++completed; });
  EXPECT_EQ(completed, 2) << "no target: at once, no callback";
  EXPECT_TRUE(top->flights.empty());

  auto older = engine::GameObject::Create("Older");
  auto newer = engine::GameObject::Create("Newer");
  std::vector<std::string> calls;
  // The two ints only lend their addresses, as distinct owners for the registrations.
  int ownerA = 0, ownerB = 0;
  fly->RegisterFlyTo(50001, older->transform(), &ownerA, [&](int32_t n) { calls.push_back("old " + std::to_string(n)); },
                     nullptr, nullptr);
  fly->RegisterFlyTo(50001, older->transform(), &ownerA, nullptr, nullptr, nullptr);
  EXPECT_TRUE(LogContains("Register item fly to failed! Cause transform already registered!"));
  fly->RegisterFlyTo(
      50001, newer->transform(), &ownerB, [&](int32_t n) { calls.push_back("got " + std::to_string(n)); },
      [&] { calls.push_back("arrive"); }, [&](int32_t n) { calls.push_back("before " + std::to_string(n)); });
  // Two counters are registered for 50001 and the newer one gets the flight. Its callbacks run as
  // before, arrive, got, while the older counter hears nothing.
  fly->PlayItemAdd(50001, 5, from->transform(), [&] { ++completed; });
  ASSERT_EQ(top->flights.size(), 1u);
  EXPECT_EQ(top->flights[0].to, newer->transform());
  top->arrive();
  top->complete();
  EXPECT_EQ(calls, (std::vector<std::string>{"before 5", "arrive", "got 5"}));
  EXPECT_EQ(completed, 3);

  fly->RegisterFlyOut(50001, newer->transform(), &ownerB, [&](int32_t n) { calls.push_back("out " + std::to_string(n)); });
  auto to = engine::GameObject::Create("To");
  // A cost is the mirror image: the flight starts at the registered counter, which is told -3
  // before the flight completes.
  fly->PlayItemCost(50001, 3, to->transform(), [&] { ++completed; });
  EXPECT_EQ(calls.back(), "out -3") << "at once";
  EXPECT_EQ(top->flights.back().from, newer->transform());
  top->complete();
  EXPECT_EQ(completed, 4);
  fly->PlayItemCost(50002, 3, to->transform(), [&] { ++completed; });
  EXPECT_EQ(completed, 5);
  EXPECT_TRUE(LogContains("Play item cost fly animation failed! Cause no transform registered!"));
  // The registered callbacks refer to locals of this test, so each is taken back with the same id,
  // transform and owner it was registered with.
  fly->UnregisterFlyTo(50001, older->transform(), &ownerA);
  fly->UnregisterFlyTo(50001, newer->transform(), &ownerB);
  fly->UnregisterFlyOut(50001, newer->transform(), &ownerB);
  fly->UIItemTop = nullptr;
}

}  // namespace
