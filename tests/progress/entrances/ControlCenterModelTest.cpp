// The entrance registry headless, over recording area views: registration and logout (one uid per entity
// in all its areas), the sorted rebuild, hiding and rebuilding views, the rebuild events, and scroll requests.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/EventDispatcher.h"
#include "framework/core/Events.h"
#include "progress/entrances/ControlCenterModel.h"
#include "sdk/asset/ResourcesManager.h"
#include "sdk/asset/VersionManager.h"
#include "sdk/util/DebugUtil.h"
#include "support/EngineTest.h"
#include "support/SdkLogCapture.h"

// An area view that records what the registry asks of it.
class RecordingEntranceArea : public engine::Behaviour, public EntranceAreaView {
 public:
  // Only stores the id, so a test can tell which area a view was given.
  void SetArea(const std::string& areaId) override { area = areaId; }
  engine::Transform* Content() const override { return transform(); }
  // Runs the action before returning, so a test can count its runs without running frames; an
  // empty action is passed over.
  void ScrollTo(const std::string& type, float, std::function<void()> action) override {
    scrolls.push_back(type);
    if (action) action();
  }
  std::string area;
  std::vector<std::string> scrolls;
};
ENGINE_REGISTER_COMPONENT(RecordingEntranceArea);

namespace {

namespace fs = std::filesystem;

// Each test gets a registry set up over the same four-row table and two live area views. Probes
// play the entrances and count what the registry asks of them, and the SDK's log lines are kept
// for the checks on errors.
class ControlCenterModelTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::testing::CaptureSdkLog(sdkLog);
    const fs::path root = fs::path(dataDir) / "assets";
    fs::create_directories(root / "Configs/TMatch/Module");
    // An entity sorts by Order1 while its red flag is off and by Order2 while it is on, so Low
    // goes from 5 to 20 and passes High's 10. The temporary stream closes at the end of this
    // statement, which puts the whole table on disk before Init runs.
    std::ofstream(root / "Configs/TMatch/Module/controlcenter_mainuientrance.json") << R"([
      {"Id": "Low", "Area": ["TMLeft"], "Order1": 5, "Order2": 20},
      {"Id": "High", "Area": ["TMLeft"], "Order1": 10, "Order2": 0},
      {"Id": "Both", "Area": ["TMLeft", "TMRight"], "Order1": 1},
      {"Id": "RightOnly", "Area": ["TMRight"], "Order1": 3}])";
    // The resource manager and the bundle records set up from the shipped files before the root moves.
    QuenlowSDK::Asset::ResourcesManager::Instance();
    QuenlowSDK::Asset::VersionManager::GetAssetBundleInfo("configs/tmatch/module.ab");
    engine::Resources::SetRoot(root.string());
    M().Init();
    // The order matters: views[0] is the left area and views[1] the right one, and the scroll test
    // counts on that.
    for (const char* area : {"TMLeft", "TMRight"}) {
      auto go = engine::GameObject::Create(std::string(area) + "Area");
      go->AddComponent<engine::RectTransform>();
      ControlCenterModel::CreateUIEntranceArea<RecordingEntranceArea>(go->transform(), area);
      views.push_back(go->GetComponent<RecordingEntranceArea>());
    }
  }
  // The sink goes first, since it fills sdkLog, which dies with the fixture; a line logged later
  // would be written to a vector that is gone.
  void TearDown() override {
    QuenlowSDK::DebugUtil::SetSink(nullptr);
    EngineTest::TearDown();
  }
  static ControlCenterModel& M() { return *ControlCenterModel::Instance(); }

  // What one entity's callbacks count and answer: checks goes up with each CanCreate call and
  // builds with each Create call, while show is the answer CanCreate gives, which a test can flip
  // between rebuilds.
  struct Probe {
    std::shared_ptr<EntranceEntity> entity;
    int checks = 0;
    int builds = 0;
    bool show = true;
  };
  // The callbacks hold a raw pointer because the probe owns the entity and the entity owns the
  // callbacks; a shared pointer in them would close a cycle and keep all of it alive. The probes
  // list keeps the raw pointer valid for the fixture's life, even after a test drops its own copy.
  std::shared_ptr<Probe> Make(const std::string& type) {
    auto p = std::make_shared<Probe>();
    p->entity = std::make_shared<EntranceEntity>(type);
    Probe* raw = p.get();
    p->entity->CanCreate = [raw] {
      ++raw->checks;
      return raw->show;
    };
    // The type is captured by copy, because the reference it came from may be gone by the time the
    // registry calls this.
    p->entity->Create = [raw, type](engine::Transform* parent) -> engine::Transform* {
      ++raw->builds;
      auto go = engine::GameObject::Create(type);
      go->AddComponent<engine::RectTransform>();
      go->transform()->SetParent(parent, false);
      return go->transform();
    };
    probes.push_back(p);
    return p;
  }
  // Keeps the list's order, so comparing the result checks the sort as well as the members.
  static std::vector<std::string> Types(const ControlCenterModel::EntityList& list) {
    std::vector<std::string> out;
    for (const auto& e : list) out.push_back(e->t);
    return out;
  }
  size_t Errors() const {
    size_t n = 0;
    for (const auto& [level, line] : sdkLog) n += level == QuenlowSDK::DebugLogLevel::Error;
    return n;
  }
  bool Logged(const std::string& text) const {
    for (const auto& [level, line] : sdkLog)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

  std::vector<engine::Ref<RecordingEntranceArea>> views;
  std::vector<std::shared_ptr<Probe>> probes;
  std::vector<std::pair<QuenlowSDK::DebugLogLevel, std::string>> sdkLog;
};

TEST_F(ControlCenterModelTest, AnAreaListsTheHighestKeyFirstAndFollowsRedAndTheShowTest) {
  auto low = Make("Low"), high = Make("High");
  M().RegisterEntrance(low->entity);
  M().RegisterEntrance(high->entity);
  EXPECT_EQ(Types(M().GetEntrances("TMLeft")), (std::vector<std::string>{"High", "Low"}));

  low->entity->IsRed = true;  // Order2 20 is in force now
  M().UpdateEntrance("TMLeft");
  EXPECT_EQ(Types(M().GetEntrances("TMLeft")), (std::vector<std::string>{"Low", "High"}));

  // A false test hides the view at the next rebuild; a true one builds a new view.
  engine::Ref<engine::Transform> first = low->entity->trans;
  ASSERT_TRUE(first);
  low->show = false;
  M().UpdateEntrance("TMLeft");
  EXPECT_EQ(Types(M().GetEntrances("TMLeft")), std::vector<std::string>{"High"});
  EXPECT_FALSE(low->entity->trans);
  // The entity has let go of its view by now, but the scene object is given a frame before it is
  // checked, which allows for destruction that is put off.
  RunFrames(1);
  EXPECT_FALSE(first) << "its scene object is destroyed";
  low->show = true;
  M().UpdateEntrance("TMLeft");
  EXPECT_TRUE(low->entity->trans);
  // One build came with the registration and one with the return; the rebuild that hid the view
  // added none.
  EXPECT_EQ(low->builds, 2);
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(ControlCenterModelTest, AnEntityInTwoAreasKeepsOneUidIsNotAddedTwiceAndLogsOutOfBoth) {
  auto both = Make("Both");
  M().RegisterEntrance(both->entity);
  const int32_t uid = both->entity->uid;
  // Uid() still equals the entity's own number here; had the second area drawn another, the
  // registry's counter would have moved past it.
  EXPECT_EQ(M().Uid(), uid) << "one uid drawn for both areas";
  EXPECT_EQ(Types(M().GetEntrances("TMLeft")), std::vector<std::string>{"Both"});
  EXPECT_EQ(Types(M().GetEntrances("TMRight")), std::vector<std::string>{"Both"});
  EXPECT_EQ(both->builds, 1) << "the view is built once and listed in both areas";

  M().RegisterEntrance(both->entity);
  EXPECT_EQ(both->entity->uid, uid);
  EXPECT_EQ(M().Uid(), uid) << "a second registration is skipped";
  // The proxies are keyed by type, so the map's size could not show a duplicate. The list inside
  // the proxy can.
  EXPECT_EQ(M().GetEntranceProxyByArea("TMRight").at("Both")->Entities().size(), 1u);

  M().LogoutEntrance(both->entity);
  // An empty map means the proxy itself is gone, not just left with an empty entity list.
  EXPECT_TRUE(M().GetEntranceProxyByArea("TMLeft").empty());
  EXPECT_TRUE(M().GetEntranceProxyByArea("TMRight").empty());
  EXPECT_EQ(Errors(), 0u);

  // It can come back, and a type without a row is refused with one line.
  M().RegisterEntrance(both->entity);
  EXPECT_EQ(M().GetEntranceProxyByArea("TMLeft").size(), 1u);
  auto stray = Make("Nowhere");
  M().RegisterEntrance(stray->entity);
  EXPECT_TRUE(Logged("the config of entrance(Nowhere) cannot be found when register"));
  M().LogoutEntrance(stray->entity);
  EXPECT_TRUE(Logged("the config of entrance(Nowhere) cannot be found when unregister"));
}

TEST_F(ControlCenterModelTest, TheRebuildEventsRebuildAllAreasOrOnlyThoseOfTheNamedType) {
  auto left = Make("High"), right = Make("RightOnly");
  M().RegisterEntrance(left->entity);
  M().RegisterEntrance(right->entity);
  // Registration may already have asked the show test, so the counts start over and the numbers
  // below belong to the events alone.
  left->checks = right->checks = 0;
  auto* bus = Framework::EventDispatcher::Instance();
  bus->DispatchEvent(std::make_shared<Framework::ActivityUpdateEvent>());
  RunFrames(1);
  EXPECT_EQ(left->checks, 1);
  EXPECT_EQ(right->checks, 1);

  // The argument is wrapped as a std::string on purpose: a bare literal would sit in the std::any
  // as a const char*, and a cast to std::string would not match it.
  bus->DispatchEvent(std::make_shared<Framework::BaseEvent>(ControlCenterModel::UpdateEntrancesEvent,
                                                            std::vector<std::any>{std::string("RightOnly")}));
  RunFrames(1);
  EXPECT_EQ(left->checks, 1) << "the left area is not rebuilt";
  EXPECT_EQ(right->checks, 2);

  M().Release();
  bus->DispatchEvent(std::make_shared<Framework::ActivityUpdateEvent>());
  RunFrames(1);
  EXPECT_EQ(right->checks, 2) << "released, the registry listens no more";
}

TEST_F(ControlCenterModelTest, ListsOfUnbuiltOrEmptyAreasMapModesAndScrollRequests) {
  auto right = Make("RightOnly");
  M().RegisterEntrance(right->entity);
  EXPECT_EQ(Types(M().GetEntrances("TMRight")), std::vector<std::string>{"RightOnly"});
  EXPECT_TRUE(M().GetEntrances("Top").empty()) << "an area without entrances";
  EXPECT_EQ(M().GetEntrance("RightOnly"), right->entity);
  // Low has a row in the table but no registered entity, and the row alone is not enough to be
  // found.
  EXPECT_EQ(M().GetEntrance("Low"), nullptr);
  EXPECT_EQ(M().GetEntranceAreaByArea(""), nullptr);

  struct Case {
    std::vector<std::string> modes;
    bool contains;
  };
  // "All" counts when it stands alone, yet the same list with "TMatch" added gives false, so the
  // function does more than look for "All".
  for (const auto& c : {Case{{}, true}, Case{{"All"}, true}, Case{{"TMatch", "Main"}, true},
                        Case{{"All", "TMatch"}, false}, Case{{"TMatch"}, false}})
    EXPECT_EQ(ControlCenterModel::ContainMapMode(c.modes), c.contains) << c.modes.size();

  // Both areas scroll; the caller's action runs once.
  int called = 0;
  // No entity of type Both is registered in this test, so the two areas follow from its row in the
  // table. The recording views run any action they are handed, so a count of 1 shows that the
  // registry does not let the action run once per area.
  M().ScrollTo("Both", 0.3f, [&] { ++called; });
  EXPECT_EQ(views[0]->scrolls.size(), 1u);
  EXPECT_EQ(views[1]->scrolls.size(), 1u);
  EXPECT_EQ(called, 1);
}

}  // namespace
