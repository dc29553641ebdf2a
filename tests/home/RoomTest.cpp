// Rooms over the shipped home tables: first start, unlocking, node buying, host layers, the camera, the finish
// chest (also under kills), the replay and the repairs of old saves.
#include <gtest/gtest.h>
#include <unistd.h>

#include <map>

#include "config/tables/MainDataConfigManager.h"
#include "economy/CoinModel.h"
#include "economy/ResourceId.h"
#include "economy/UserData.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "framework/core/EventDispatcher.h"
#include "framework/core/Events.h"
#include "home/RoomItem.h"
#include "home/RoomManager.h"
#include "home/model/HomeDataConfigManager.h"
#include "framework/core/CoroutineManager.h"
#include "storage/StorageTestSupport.h"
#include "support/SdkLogCapture.h"

using namespace storage_testing;

namespace {

// Room 1 shows resource 101: first nodes 10101 and 10102; 10101 gives 10113 along.
constexpr int64_t kFirstA = 10101, kFirstB = 10102, kGivenAlong = 10113, kAfterA = 10103;
// The shipped rooms have no host layer: these tests make the picture (10110) the host of layer 1, whose one node
// is the small picture (10111), installed without a choice.
constexpr int64_t kHost = 10110, kInLayer = 10111;

class RoomTest : public StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    StartRun();
  }
  void TearDown() override {
    QuenlowSDK::DebugUtil::SetSink(nullptr);
    StorageTest::TearDown();
  }
  void StartRun(bool initSave = true) {
    engine::testing::CaptureSdkLog(sdkLog);
    Framework::CoroutineManager::Instance()->Init();
    if (initSave) InitManager();
    LoadTables();
    auto camera = engine::GameObject::Create("Main Camera");
    camera->tag = "MainCamera";
    camera->AddComponent<engine::Camera>();
    engine::Camera::SetScreenSize(1080, 2160);
    Rooms()->InitStorage();
  }
  static void LoadTables() {
    Quenlow::MainDataConfigManager::Instance()->InitConfigs();
    HomeDataConfigManager::Instance()->InitConfigs();
  }
  static RoomManager* Rooms() { return RoomManager::Instance(); }
  static Room* RoomOne() { return Rooms()->GetRoom(1); }
  static QuenlowSDK::Storage::StorageRoom& RoomOneSave() { return *RoomSave::Home().Rooms().Get(1); }
  static std::vector<int32_t> Order() {
    std::vector<int32_t> order;
    for (int32_t id : RoomOneSave().NodeInstallOrder()) order.push_back(id);
    return order;
  }
  // Owns every main node of room 1 straight in the save.
  static void OwnMainNodes() {
    for (const auto& row : RoomOne()->Data()->NodeConfigs())
      if (row->node_Type == 1) RoomOne()->Data()->BuyNode(row->id);
  }
  // The finish chest of room 1, summed by resource.
  static std::map<int32_t, int32_t> ChestRewards() {
    std::map<int32_t, int32_t> sum;
    const auto* row = HomeDataConfigManager::Instance()->GetRoomFinishRewards(RoomOne()->ResId());
    for (ResData& r : row->GetRewards()) sum[r.id] += r.num.Num();
    return sum;
  }
  static int32_t Wallet(int32_t id) { return UserData::Instance()->GetRes(static_cast<ResourceId>(id)); }
  static void MakePictureCorner() {
    auto* tables = HomeDataConfigManager::Instance();
    tables->GetRoomNode(kHost)->hostID = 1;
    tables->GetRoomNode(kInLayer)->hostGroup = 1;
    tables->GetRoomNode(kInLayer)->autoInstallItem = "10111_1";
  }
  void Prepare(int32_t roomId = 1) {
    bool ready = false;
    Rooms()->PrepareRoom(roomId, [&] { ready = true; });
    RunFrames(10);
    ASSERT_TRUE(ready);
  }
  size_t Lines(const std::string& text) const {
    size_t n = 0;
    for (const auto& line : log) n += line.text.find(text) != std::string::npos ? 1 : 0;
    for (const auto& line : sdkLog) n += line.text.find(text) != std::string::npos ? 1 : 0;
    return n;
  }
  std::vector<engine::testing::LogLine> sdkLog;
};

TEST_F(RoomTest, ANewProfileOpensTheFirstRoomOfTheFirstWorld) {
  auto& home = RoomSave::Home();
  EXPECT_EQ(home.CurrentChapter(), 1);
  EXPECT_EQ(home.CurrentRoom(), 1);
  EXPECT_TRUE(Rooms()->IsRoomUnlocked(1));
  EXPECT_EQ(RoomOneSave().RoomResID(), 101);
  Room* room = RoomOne();
  EXPECT_TRUE(room->Data()->IsNodeUnlocked(kFirstA));
  EXPECT_TRUE(room->Data()->IsNodeUnlocked(kFirstB));
  EXPECT_EQ(room->Data()->GetNodeStatus(kAfterA), 0);
  // The second first node opens with the room; the first, of several prices, in the room's own suggestion pass.
  room->UpdateCurrentSuggestNode();
  EXPECT_EQ(room->SuggestNodes().size(), 2u);
  EXPECT_EQ(Rooms()->GetCurrentChapterId(), Rooms()->GetMaxUnlockChapterId());
  // Room 3 is a coming-soon room: its record is made and stays locked.
  Rooms()->UnLockRoom(3);
  EXPECT_FALSE(Rooms()->IsRoomUnlocked(3));
  EXPECT_TRUE(RoomSave::Home().Rooms().ContainsKey(3));
  EXPECT_EQ(Rooms()->GetRoom(3), nullptr);
  EXPECT_EQ(home.CurrentRoom(), 1);
}

TEST_F(RoomTest, TheUnlockPassFollowsEachConstraint) {
  Room* room = RoomOne();
  RoomData* data = room->Data();
  data->BuyNode(kFirstA);
  data->BuyNode(kFirstB);
  room->UpdateCurrentSuggestNode();
  EXPECT_TRUE(data->IsNodeUnlocked(kAfterA));   // [10101]
  EXPECT_TRUE(data->IsNodeUnlocked(10112));     // [10102]
  EXPECT_FALSE(data->IsNodeUnlocked(10104));    // [-1, 10101]: not won from a chest
  EXPECT_FALSE(data->IsNodeUnlocked(10105));    // [-2, 10102]: no item of it held
  EXPECT_FALSE(data->IsNodeUnlocked(kGivenAlong));  // [-3] is never suggested
  EXPECT_EQ(room->SuggestNodes().count(kGivenAlong), 0u);

  RoomSave::Main()->InventoryData().ChestGainNodes().Add(10104, false);
  RoomSave::Home().GainedNodeItems().Add(room->GetNodeFirstItem(10105));
  data->BuyNode(kAfterA);
  room->UpdateCurrentSuggestNode();
  EXPECT_TRUE(data->IsNodeUnlocked(10104));
  EXPECT_TRUE(data->IsNodeUnlocked(10105));  // [-2, A]: A owned and an item held
  EXPECT_TRUE(data->IsNodeUnlocked(10106));  // [-6, 10103]
  EXPECT_FALSE(data->IsNodeUnlocked(10107)); // [-7, ...] never
  // An empty list unlocks at once; a row that gives no list never.
  auto* tables = HomeDataConfigManager::Instance();
  tables->GetRoomNode(10110)->node_Constraint.clear();
  tables->GetRoomNode(10111)->node_Constraint.clear();
  tables->GetRoomNode(10111)->HasNodeConstraint = false;
  room->UpdateCurrentSuggestNode();
  EXPECT_TRUE(data->IsNodeUnlocked(10110));
  EXPECT_FALSE(data->IsNodeUnlocked(10111));
  // An owned lock-item node is suggested again only while one of its items is new.
  data->BuyNode(10105);
  room->UpdateCurrentSuggestNode();
  EXPECT_EQ(room->SuggestNodes().count(10105), 0u);
  RoomSave::Home().NewItems().Add(room->GetNodeFirstItem(10105));
  room->UpdateCurrentSuggestNode();
  EXPECT_EQ(room->SuggestNodes().count(10105), 1u);
}

TEST_F(RoomTest, BuyingANodeOwnsItAndWhatItGivesAlongInOrder) {
  Prepare();
  Room* room = RoomOne();
  room->BuyNode(kFirstA);
  EXPECT_EQ(Order(), (std::vector<int32_t>{static_cast<int32_t>(kFirstA), static_cast<int32_t>(kFirstB),
                                           static_cast<int32_t>(kGivenAlong)}));
  RoomData* data = room->Data();
  EXPECT_TRUE(data->IsNodeOwned(kFirstA));
  EXPECT_TRUE(data->IsNodeOwned(kGivenAlong));
  const auto& items = room->GetNode(kFirstA)->ItemListWithOutOld();
  ASSERT_FALSE(items.empty());
  EXPECT_EQ(data->SelectedItemIdOrEmpty(kFirstA), items.front()->Id());
  for (RoomItem* item : items) EXPECT_EQ(data->GetItemStatus(kFirstA, item->Id()), RoomItem::Received);
  // Buying again lists the node twice.
  data->BuyNode(kFirstA);
  EXPECT_EQ(Order().size(), 4u);
}

TEST_F(RoomTest, AGiveAlongCycleInTheDataGivesEachNodeOnce) {
  auto given = HomeDataConfigManager::Instance()->GetRoomNode(kGivenAlong);
  given->AdditionalGiveNodes = {static_cast<int32_t>(kFirstA)};
  RoomOne()->BuyNode(kFirstA);
  EXPECT_EQ(Order(), (std::vector<int32_t>{static_cast<int32_t>(kFirstA), static_cast<int32_t>(kFirstB),
                                           static_cast<int32_t>(kGivenAlong)}));
}

TEST_F(RoomTest, TheDefaultSelectionPicksItsIndexOrTheFirstItem) {
  Room* room = RoomOne();
  const auto* view = HomeDataConfigManager::Instance()->GetNodeRawData(101, kFirstA);
  ASSERT_NE(view, nullptr);
  std::vector<std::string> items;
  for (const auto& item : view->ItemCfgs)
    if (!item.oldFurItemCfg.isOld) items.push_back(item.id);
  ASSERT_EQ(items.size(), 3u);
  struct Case {
    int32_t selection;
    size_t expected;
  };
  for (Case c : {Case{2, 2}, Case{3, 0}, Case{-1, 0}, Case{0, 0}}) {
    room->Data()->Reset();
    RoomDataJson config = room->Data()->RoomConfig();
    config.defaultSelection = c.selection;
    room->Data()->SetRoomConfig(config);
    room->BuyNode(kFirstA);
    EXPECT_EQ(room->Data()->SelectedItemIdOrEmpty(kFirstA), items[c.expected]) << "defaultSelection " << c.selection;
  }
}

TEST_F(RoomTest, HostLayersAreEnteredOnlyFromTheRoomItself) {
  Prepare();
  Room* room = RoomOne();
  std::vector<std::pair<int32_t, int32_t>> changes;
  Framework::EventListener listener([&](Framework::BaseEvent& e) {
    auto& change = static_cast<Framework::RoomLayerChangeEvent&>(e);
    changes.emplace_back(change.layer_from, change.layer_to);
  });
  Framework::EventDispatcher::Instance()->AddEventListener(Framework::RoomLayerChangeEvent::Type, listener);
  room->SetHostLayer(1, false);
  room->SetHostLayer(2, false);
  EXPECT_EQ(room->CurHostLayer(), 1);
  EXPECT_EQ(Lines("Recursive Layer 2"), 1u);
  room->ResetHostLayer();
  RunFrames(2);
  EXPECT_EQ(room->CurHostLayer(), 0);
  EXPECT_EQ(changes, (std::vector<std::pair<int32_t, int32_t>>{{0, 1}, {1, 0}}));
  // Nodes given along with a purchase are shown by the layer in force; no layer is entered.
  room->BuyNode(kFirstA);
  RunFrames(2);
  EXPECT_TRUE(room->Data()->IsNodeOwned(kGivenAlong));
  EXPECT_EQ(changes, (std::vector<std::pair<int32_t, int32_t>>{{0, 1}, {1, 0}}));
}

TEST_F(RoomTest, TheCameraFitsTheDesignOnEachScreenShape) {
  Room* room = RoomOne();
  struct Case {
    int32_t w, h;
    float size;
  };
  for (Case c : {Case{1080, 2160, 8.6f}, Case{1536, 2048, 5.76f}}) {
    engine::Camera::SetScreenSize(c.w, c.h);
    room->initCamera();
    EXPECT_NEAR(room->CameraOrthographicSize(), c.size, 1e-4f) << c.w << "x" << c.h;
    EXPECT_NEAR(room->Camera()->orthographicSize, c.size, 1e-4f);
  }
  engine::Camera::SetScreenSize(1080, 2160);
  room->initCamera();
  EXPECT_NEAR(room->GetVerticalRatio(), 8.6f / 5.11f, 1e-4f);
}

// A room made while another scene's camera was the main one (the boot's) is drawn, fitted and tapped through
// the main camera of the scene it is built in once that camera is gone.
TEST_F(RoomTest, ARoomMadeBeforeTheSceneChangeTakesTheNewScenesCamera) {
  Room* room = RoomOne();
  ASSERT_NE(room->Camera(), nullptr);
  engine::DestroyImmediate(room->Camera()->gameObject());
  ASSERT_EQ(room->Camera(), nullptr);
  auto home = engine::GameObject::Create("Home Camera");
  home->tag = "MainCamera";
  auto camera = home->AddComponent<engine::Camera>();
  camera->orthographicSize = 3.0f;
  Prepare();
  EXPECT_EQ(room->Camera(), camera.get());
  EXPECT_NEAR(camera->orthographicSize, 8.6f, 1e-4f) << "the whole room is fitted to the screen";
  room->BuyNode(kFirstB);
  room->SetItem(kFirstB, room->Data()->SelectedItemIdOrEmpty(kFirstB), false);
  EXPECT_EQ(room->TapTest(room->GetNode(kFirstB)->ScreenPos()), room->GetNode(kFirstB)) << "its items take taps";
}

TEST_F(RoomTest, ATapOnAnItemPicksItsNodeAndFocusesOnIt) {
  Prepare();
  Room* room = RoomOne();
  RoomNode* node = room->GetNode(kFirstB);
  ASSERT_NE(node->CurrentItem(), nullptr);  // its old furniture
  room->BuyNode(kFirstB);
  room->SetItem(kFirstB, room->Data()->SelectedItemIdOrEmpty(kFirstB), false);
  const engine::Vector3 at = node->ScreenPos();
  EXPECT_EQ(room->TapTest(at), node);
  RunSeconds(0.6f);
  EXPECT_NE(Room::DesignWidth(), 864.0f);  // focused
  room->FocusOff();
  EXPECT_EQ(Room::DesignWidth(), 864.0f);
  // Far outside every item nothing is picked.
  EXPECT_EQ(room->TapTest(engine::Vector3(-500.0f, -500.0f, 0.0f)), nullptr);
}

TEST_F(RoomTest, AFinishedRoomPaysItsChestOnceAcrossARestart) {
  Room* room = RoomOne();
  room->TryFinishRoom();
  EXPECT_EQ(Lines("Try fininsh unfininshed room 1"), 1u);
  OwnMainNodes();
  EXPECT_TRUE(room->IsAllMainNodesFinished());
  EXPECT_FLOAT_EQ(room->GetMainNodesFinishPercent(), 1.0f);
  const auto chest = ChestRewards();
  ASSERT_FALSE(chest.empty());
  std::map<int32_t, int32_t> before;
  for (auto [id, n] : chest) before[id] = Wallet(id);
  room->TryFinishRoom();
  for (auto [id, n] : chest) EXPECT_EQ(Wallet(id), before[id] + n) << "resource " << id;

  Manager()->WaitForSaves();
  ReopenAsNewRun();
  StartRun(false);
  RoomOne()->TryFinishRoom();
  EXPECT_EQ(Lines("Room 1 101 final chest alrady taken"), 1u);
  for (auto [id, n] : chest) EXPECT_EQ(Wallet(id), before[id] + n) << "resource " << id;
}

TEST_F(RoomTest, AKillAroundTheFinishChestLosesNothingAndGrantsOnce) {
  // The child opens the chest over and over; between two openings it forgets the chest and counts it in
  // the same commit, so every opening shows up once as a count or as the chest record.
  constexpr int64_t kTallyKey = -1;
  Manager()->SaveToLocal();
  Manager()->WaitForSaves();
  const auto chest = ChestRewards();
  const int32_t resource = chest.begin()->first, amount = chest.begin()->second;
  const int32_t start = Wallet(resource);
  KillWhileWriting(
      20, 20260214,
      [&](const std::function<void()>& ready) {
        StartRun();
        OwnMainNodes();
        Manager()->SaveToLocal();
        Manager()->WaitForSaves();
        ready();
        auto& counts = RoomSave::Home().NodeADCounts();
        const int32_t row = HomeDataConfigManager::Instance()->GetRoomFinishRewards(101)->id;
        for (;;) {
          RoomOne()->TryFinishRoom();
          int32_t tally = 0;
          counts.TryGetValue(static_cast<int32_t>(kTallyKey), tally);
          counts.Set(static_cast<int32_t>(kTallyKey), tally + 1);
          RoomOneSave().RoomRewards().Remove(row);
          Manager()->SaveToLocal();
        }
      },
      [&](int round) {
        LoadTables();
        Rooms()->InitStorage();
        int32_t tally = 0;
        RoomSave::Home().NodeADCounts().TryGetValue(static_cast<int32_t>(kTallyKey), tally);
        const int32_t row = HomeDataConfigManager::Instance()->GetRoomFinishRewards(101)->id;
        const int32_t opened = tally + (RoomOneSave().RoomRewards().Contains(row) ? 1 : 0);
        ASSERT_EQ(Wallet(resource), start + amount * opened) << "round " << round << ", " << opened << " opened";
      });
}

// An owned host stays suggested at the room's own layer, as the way into its layer; it points the player to
// the room only while that layer holds a node to buy, so a finished room goes on to the next one.
TEST_F(RoomTest, AnOwnedHostIsSomethingToDoOnlyWhileItsLayerHasANodeToBuy) {
  MakePictureCorner();
  Prepare();
  Room* room = RoomOne();
  for (const auto& row : room->Data()->NodeConfigs())
    if (row->id != kInLayer) room->Data()->BuyNode(row->id);
  if (const auto chests = HomeDataConfigManager::Instance()->GetRoomNodesRewards(room->ResId()))
    for (const auto& chest : *chests) room->TakeChest(chest.id);
  CoinModel::Instance()->SetCoin(100);
  room->UpdateCurrentSuggestNode();
  EXPECT_TRUE(room->SuggestNodes().count(kHost));
  EXPECT_TRUE(room->HasUnlockedNodesAtLayer(1));
  EXPECT_TRUE(room->HasDecor2Do());
  room->Data()->BuyNode(kInLayer);
  room->UpdateCurrentSuggestNode();
  EXPECT_TRUE(room->SuggestNodes().count(kHost));
  EXPECT_TRUE(room->IsAllMainNodesFinished());
  EXPECT_FALSE(room->HasDecor2Do());
}

TEST_F(RoomTest, EveryNodeOffersAChoiceAndEachBoughtItemIsDrawnAgainAfterARestart) {
  Prepare();
  Room* room = RoomOne();
  std::map<int64_t, std::string> picked;
  for (const auto& row : room->Data()->NodeConfigs()) {
    RoomNode* node = room->GetNode(row->id);
    ASSERT_NE(node, nullptr) << row->id;
    // A node sold without its own install has a row of styles to choose from (a lock-item node's styles are
    // the ones held).
    if (row->IsLockItemNode()) continue;
    const auto& styles = node->ItemListWithOutOld();
    if (row->autoInstallItem.empty()) {
      EXPECT_GE(styles.size(), 2u) << "node " << row->id << " offers no choice";
    }
    if (styles.empty()) continue;
    room->BuyNode(row->id);
    // The last style, so that a default pick cannot pass for it.
    room->SetSelectedItem(row->id, styles.back()->Id());
    picked[row->id] = styles.back()->Id();
  }
  ASSERT_TRUE(Manager()->SaveToLocal());
  Manager()->WaitForSaves();
  ReopenAsNewRun();
  StartRun(false);
  Prepare();
  room = RoomOne();
  ASSERT_EQ(room->CurHostLayer(), 0);
  for (const auto& [id, item] : picked) {
    EXPECT_TRUE(room->Data()->IsNodeOwned(id)) << id;
    RoomNode* node = room->GetNode(id);
    ASSERT_NE(node, nullptr) << id;
    EXPECT_TRUE(node->CurrentItem() && node->CurrentItem()->Id() == item)
        << "node " << id << " draws " << (node->CurrentItem() ? node->CurrentItem()->Id() : "nothing") << ", not " << item;
    // On in the room's own view, where the player bought it.
    const RoomItem* current = node->CurrentItem();
    const engine::GameObject* art = current && current->Graphic() ? current->Graphic()->Instance() : nullptr;
    EXPECT_TRUE(art && art->activeInHierarchy()) << "node " << id << " is not drawn in the room";
  }
}

TEST_F(RoomTest, ProgressCountsMainNodesOnly) {
  Room* room = RoomOne();
  EXPECT_EQ(room->GetMainNodesFinishString(), "0/" + std::to_string(room->GetMainNodesCount()));
  room->Data()->BuyNode(kFirstA);
  EXPECT_EQ(room->GetMainNodesFinishString(), "1/" + std::to_string(room->GetMainNodesCount()));
  EXPECT_NEAR(room->GetMainNodesFinishPercent(), 1.0f / room->GetMainNodesCount(), 1e-6f);
  // Without main nodes the room reads as finished, in percent too.
  for (const auto& row : room->Data()->NodeConfigs()) row->node_Type = 0;
  EXPECT_TRUE(room->IsAllMainNodesFinished());
  EXPECT_FLOAT_EQ(room->GetMainNodesFinishPercent(), 1.0f);
}

TEST_F(RoomTest, TheReplayShowsTheNodesInPurchaseOrderAndSkipsUnknownIds) {
  Prepare();
  Room* room = RoomOne();
  room->BuyNode(kFirstB);
  room->BuyNode(kFirstA);
  RoomOneSave().NodeInstallOrder().Add(99999);  // no node and no record
  for (int64_t id : {kFirstB, kFirstA}) room->SetItem(id, room->Data()->SelectedItemIdOrEmpty(id), false);
  room->Return2Init();
  std::vector<int64_t> shown;
  bool done = false;
  room->ReviewInstall([&] { done = true; });
  for (int frame = 0; frame < 200 && !done; ++frame) {
    for (int64_t id : {kFirstA, kFirstB}) {
      RoomItem* item = room->GetNode(id)->CurrentItem();
      // Shown: the selected item is current and its art is on.
      const bool on = item && item->Graphic() && item->Graphic()->Instance() && item->Graphic()->Instance()->activeSelf();
      if (on && item->Id() == room->Data()->SelectedItemIdOrEmpty(id) &&
          std::find(shown.begin(), shown.end(), id) == shown.end())
        shown.push_back(id);
    }
    RunFrames(1);
  }
  EXPECT_TRUE(done);
  EXPECT_EQ(shown, (std::vector<int64_t>{kFirstB, kFirstA}));
  EXPECT_EQ(Lines("Review skips node 99999"), 1u);
}

TEST_F(RoomTest, MissingArtStillOpensTheRoomAfterABoundedWait) {
  // A room whose resource has no art and no view files.
  auto& home = RoomSave::Home();
  auto record = home.Rooms().Get(1);
  record->SetRoomResID(9999);
  Rooms()->Release();
  Rooms()->InitStorage();
  bool called = false;
  Rooms()->PrepareRoom(1, [&] { called = true; });
  RunSeconds(5.0f, 0.1f);
  EXPECT_FALSE(called);
  RunSeconds(6.0f, 0.1f);
  EXPECT_TRUE(called);
  EXPECT_EQ(Lines("is not ready after 10 s"), 1u);
}

TEST_F(RoomTest, OldSavesAreRepaired) {
  auto& home = RoomSave::Home();
  auto make = [&](int32_t id, std::vector<int64_t> nodes) {
    auto room = std::make_shared<QuenlowSDK::Storage::StorageRoom>();
    room->SetId(id);
    room->SetUnlocked(true);
    for (int64_t n : nodes) {
      auto node = std::make_shared<QuenlowSDK::Storage::StorageNode>();
      node->SetId(n);
      room->Nodes().Add(n, node);
    }
    home.Rooms().Set(id, room);
    return room;
  };
  auto old4001 = make(7, {4001123});
  auto old7902 = make(8, {7902611});
  auto bare = make(2, {});
  RoomOneSave().Nodes().Remove(kFirstB);
  Rooms()->Release();
  Rooms()->InitStorage();
  EXPECT_EQ(old4001->RoomResID(), 4901);
  EXPECT_EQ(old7902->RoomResID(), 7902);
  EXPECT_EQ(bare->RoomResID(), 201);  // unlocked again
  EXPECT_TRUE(RoomOneSave().Nodes().ContainsKey(kFirstB));
  EXPECT_EQ(Lines("Reopen room 1 res 101"), 1u);
  EXPECT_EQ(Rooms()->GetUnlockRoomByResID(7902), 8);
  EXPECT_EQ(Rooms()->GetUnlockRoomByResID(123), 0);
}

// A focus with nothing to move to (no node, or a room without its camera) still calls back: a host layer
// entered after it under the touch mask is entered, and the mask lifts.
TEST_F(RoomTest, AFocusWithNothingToMoveStillCallsBack) {
  int calls = 0;
  RoomOne()->FocusOn(nullptr, [&] { ++calls; });
  EXPECT_EQ(calls, 1);
  Room* room = RoomOne();
  room->SetCamera(nullptr);
  room->FocusOn(room->GetNode(kFirstA), [&] { ++calls; });
  EXPECT_EQ(calls, 2);
  room->FocusOn(nullptr, nullptr);  // no callback: nothing to call
}

}  // namespace
