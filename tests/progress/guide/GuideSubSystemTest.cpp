// The guide sub-system headless, over a recording overlay: triggers, chains and their finish record, the
// board selectors, touches, the wait limit, abandons and the allowed actions.
#include <gtest/gtest.h>

#include <filesystem>
#include <cctype>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "analytics/QLBI.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "framework/core/CoroutineManager.h"
#include "framework/core/EventDispatcher.h"
#include "match3/ConstData.h"
#include "match3/objects/GameItemBase.h"
#include "progress/guide/GuideDataConfigManager.h"
#include "progress/guide/GuideSubSystem.h"
#include "storage/StorageManager.h"
#include "storage/StorageSubSystem.h"
#include "storage/records/StorageMain.h"
#include "support/EngineTest.h"

using QuenlowSDK::Storage::StorageMain;
using QuenlowSDK::Storage::StorageManager;

// The receiver window a step points into.
class GuideProbeWindow : public engine::Behaviour {};

namespace {

// What the guide asked the screen for, last call wins.
struct Screen {
  std::string mask;  // "", "round" or "rect"
  engine::Vector3 at;
  engine::Vector2 extent;
  float radius = 0;
  bool touchAnywhere = false;
  std::string npcKey;
  std::vector<std::string> hints;
  // At this size the hole ratio is 1, so mask sizes reach the tests unscaled.
  engine::Vector2 size{1080, 1920};
  bool windowOpen = true;
  bool ready = true;  // nothing else holds the screen
};

// Writes what the guide draws into the fixture's Screen, because the overlay itself is handed over
// to the guide and the test keeps no hold on it. The questions the guide asks are answered from
// the same Screen, so a test steers and checks through one object.
class RecordingOverlay : public Quenlow::GuideOverlay {
 public:
  explicit RecordingOverlay(Screen& s) : s(s) {}
  // Leaves at, extent, radius and hints as they were, so a position or size is only meaningful
  // together with a mask that is set.
  void HideAll() override { s.mask.clear(), s.touchAnywhere = false, s.npcKey.clear(); }
  void ShowTouchAnywhere() override { s.touchAnywhere = true; }
  void HideMask() override { s.mask.clear(); }
  void MaskRect(engine::Vector3 w, engine::Vector2 e, engine::Vector2) override { s.mask = "rect", s.at = w, s.extent = e; }
  void MaskRound(engine::Vector3 w, float r, float) override { s.mask = "round", s.at = w, s.radius = r; }
  void PointTo(engine::Vector3, engine::Vector2, bool, float) override {}
  void Drag(engine::Vector2) override {}
  void HideArrow() override {}
  void NpcSay(const std::string& key, engine::Vector2, bool, int32_t) override { s.npcKey = key; }
  void HideNpc() override { s.npcKey.clear(); }
  void ShowTouchBlocker() override {}
  void HideTouchBlocker() override {}
  // The steps name their receiver "UIProbe", so this accepts the name only with "Controller" added
  // to it.
  bool WindowClassExists(const std::string& c) const override { return c == "UIProbeController"; }
  // Ignores the name asked for and goes by windowOpen alone; null stands for a window that is not
  // open.
  engine::Component* OpenedWindow(const std::string&) const override { return s.windowOpen ? window.get() : nullptr; }
  bool OpenHintWindow(const std::string& name, const GuideStepJson&) override {
    s.hints.push_back(name);
    return true;
  }
  // Returns the point unchanged, so screen.at can be compared directly with positions set in the
  // scene.
  engine::Vector3 ToUiWorld(const std::string&, engine::Vector3 w) const override { return w; }
  engine::Vector2 ScreenSize() const override { return s.size; }
  bool ReadyFor(const GuideStepJson&) const override { return s.ready; }
  void Release() override {}
  Screen& s;
  engine::Ref<engine::Component> window;
};

class GuideSubSystemTest : public engine::testing::EngineTest {
 protected:
  // The storage records exist before any guide is initialised, since the guides rebuild their
  // pending list from the finished ids in the save. The button's position of (3, 4, 0) is what a
  // step pointing at it should report as the centre of its hole.
  void SetUp() override {
    EngineTest::SetUp();
    StorageManager::Instance()->Init(QuenlowSDK::Storage::StorageSubSystem::CreateTopLevelRecords());
    Framework::CoroutineManager::Instance()->Init();
    auto probe = engine::GameObject::Create("Probe");
    auto button = engine::GameObject::Create("Button");
    button->transform()->SetParent(probe->transform(), false);
    button->transform()->SetPosition(engine::Vector3(3, 4, 0));
    window = probe->AddComponent<GuideProbeWindow>();
    // Every overlay made here shares the one Screen and the same probe window, so what is recorded
    // does not depend on which overlay did the drawing.
    GuideSubSystem::SetOverlayFactory([this] {
      auto o = std::make_unique<RecordingOverlay>(screen);
      o->window = window;
      return o;
    });
  }
  // The table has to be in place before Init, which works out from it which guides are still
  // pending. A second call in the same test replaces the steps but leaves the save alone.
  void Load(std::vector<nlohmann::json> steps) {
    GuideDataConfigManager::Instance()->InitConfigsFromText(nlohmann::json{{"step", steps}}.dump());
    Guides().Init();
  }
  static GuideSubSystem& Guides() { return *GuideSubSystem::Instance(); }
  // Reads the ids from the save rather than from the guides, so it shows what would outlast a new
  // Init.
  static std::vector<int32_t> Finished() {
    return StorageManager::Instance()->GetStorage<StorageMain>()->Guide().FinishedGuideStep().Raw();
  }
  // Each pass runs one engine frame and then hands the guides the same sixtieth of a second, so
  // their clock moves only here. Run(0.1f) makes about six passes, and a call for 299 seconds some
  // 18,000.
  void Run(float seconds) {
    for (float t = 0; t < seconds; t += 1.0f / 60) {
      RunFrames(1);
      Guides().Update(1.0f / 60);
    }
  }
  // Trigger 1 goes with LevelStart, where the parameter is matched against the level, as "1" is
  // against {1}. Trigger 4 goes with FixTrigger, where the tests pass the step's own id. Steps
  // with trigger 0 are reached through another step's nextId.
  static nlohmann::json Step(int id, int trigger, std::string param = "") {
    return {{"id", id}, {"trigger", trigger}, {"triggerParam", param}, {"hasMask", true}, {"holeRadius", 100}};
  }
  Screen screen;
  engine::Ref<engine::Behaviour> window;
};

// The shipped first level opens on tips about the board: they dim none of it and go on at a tap anywhere.
TEST_F(GuideSubSystemTest, TheFirstLevelsOpeningTipsLeaveTheBoardLitAndGoOnAtAnyTap) {
  std::ifstream in(std::filesystem::path(HALVORY_ASSETS_DIR) / "Configs/Home/guidedata.json");
  std::stringstream table;
  table << in.rdbuf();
  GuideDataConfigManager::Instance()->InitConfigsFromText(table.str());
  ASSERT_NE(GuideDataConfigManager::Instance()->GetGuideStep(101010), nullptr);
  Guides().Init();
  ASSERT_TRUE(Guides().TriggerGuide(GuideTriggerType::LevelStart, {1}));
  int tips = 0;
  // The bound of five ends the loop when a tap fails to move the guide on; the count of two is
  // checked afterwards.
  for (; Guides().IsRunning() && tips < 5; ++tips) {
    // Gives the tip a second to appear, since a step is drawn during updates and not at the moment
    // it is triggered.
    Run(1.0f);
    ASSERT_TRUE(Guides().IsStepShown());
    SCOPED_TRACE(Guides().CurGuide()->id);
    EXPECT_EQ(screen.mask, "") << "a mask dims the board the tip talks about";
    EXPECT_TRUE(screen.touchAnywhere);
    EXPECT_FALSE(screen.npcKey.empty());
    Guides().OnTouchMaskEvent(true, {});
  }
  EXPECT_EQ(tips, 2);
  EXPECT_FALSE(Guides().IsRunning());
}

TEST_F(GuideSubSystemTest, ATwoStepGuideIsRecordedWithItsAdditionalIdsAndNeverStartsAgain) {
  auto first = Step(101010, 1, "1");
  first["nextId"] = 101011;
  first["addtionalFinishTrigger"] = {104010};
  first["dialogKey"] = "&key.UI_guide_101010";
  Load({first, Step(101011, 0), Step(104010, 1, "2")});
  // Taken after Load, so only changes made by the guide itself count towards the two expected
  // version steps.
  const uint64_t before = StorageManager::Instance()->LocalVersion();

  ASSERT_TRUE(Guides().TriggerGuide(GuideTriggerType::LevelStart, {1}));
  EXPECT_TRUE(Guides().IsRunning());
  Run(0.1f);
  EXPECT_EQ(screen.mask, "round");
  EXPECT_EQ(screen.npcKey, "&key.UI_guide_101010");
  Guides().OnTouchMaskEvent(false, {});  // no action: any touch ends the step
  // The touch ends the first step, and the updates that follow bring up the next one.
  Run(0.1f);
  ASSERT_TRUE(Guides().CurGuide());
  EXPECT_EQ(Guides().CurGuide()->id, 101011) << "the chain goes on by nextId";
  EXPECT_TRUE(Finished().empty()) << "recorded only when the guide finishes";
  Guides().OnTouchMaskEvent(true, {});
  EXPECT_FALSE(Guides().IsRunning());
  // The chain is recorded under its first id, followed by the additional one. The second step,
  // 101011, gets no entry of its own.
  EXPECT_EQ(Finished(), (std::vector<int32_t>{101010, 104010}));
  EXPECT_GE(StorageManager::Instance()->LocalVersion(), before + 2) << "each finished id raises the version";
  EXPECT_FALSE(Guides().TriggerGuide(GuideTriggerType::LevelStart, {1}));
  EXPECT_FALSE(Guides().TriggerGuide(GuideTriggerType::LevelStart, {2})) << "an additional id never starts";

  Guides().Init();  // after a login: rebuilt from the save
  // Both LevelStart guides, 101010 and 104010, are in the save by now, so neither is pending after
  // the rebuild.
  EXPECT_EQ(Guides().PendingCount(GuideTriggerType::LevelStart), 0u);
}

TEST_F(GuideSubSystemTest, TriggersWhileRunningAreRefusedAndAnAbandonedGuideStartsAgain) {
  auto onWindow = Step(1, 4);
  onWindow["actionParam1"] = "UIProbe";
  onWindow["actionParam2"] = "Button";
  Load({onWindow, Step(2, 4)});
  ASSERT_TRUE(Guides().TriggerGuide(GuideTriggerType::FixTrigger, {1}));
  EXPECT_FALSE(Guides().TriggerGuide(GuideTriggerType::FixTrigger, {2})) << "one guide at a time";
  EXPECT_FALSE(Guides().TriggerGuide(GuideTriggerType::LevelStart, {1}));
  Run(0.1f);
  EXPECT_EQ(screen.at.x, 3.0f) << "the hole is over the window's child";

  // Ending a guide this way abandons it: nothing goes into the save, and the guide can be
  // triggered again.
  Guides().EndGuide(nullptr);
  EXPECT_TRUE(Finished().empty());
  screen.windowOpen = false;
  // The trigger succeeds even with the window closed, because the receiver is only looked up when
  // the step is about to be shown, during the updates below.
  ASSERT_TRUE(Guides().TriggerGuide(GuideTriggerType::FixTrigger, {1})) << "abandoned, so pending still";
  Run(0.1f);
  EXPECT_FALSE(Guides().IsRunning()) << "a receiver window that is not open abandons the step";
  EXPECT_TRUE(Finished().empty());
  screen.windowOpen = true;
  EXPECT_TRUE(Guides().TriggerGuide(GuideTriggerType::FixTrigger, {1}));
}

TEST_F(GuideSubSystemTest, AStepLeftAloneEndsAfter300SecondsAndTheChainGoesOn) {
  auto first = Step(5, 4);
  first["nextId"] = 6;
  auto hint = Step(6, 0);
  hint["customGuideWindow"] = "GuideGameHint2";
  Load({first, hint});
  ASSERT_TRUE(Guides().TriggerGuide(GuideTriggerType::FixTrigger, {5}));
  Run(299.0f);
  EXPECT_EQ(Guides().CurGuide()->id, 5);
  // Brings the total to 300.5 seconds, just past the limit; the extra half second leaves room for
  // the frames before the step was shown, which do not count.
  Run(1.5f);
  ASSERT_TRUE(Guides().IsRunning());
  EXPECT_EQ(screen.hints, std::vector<std::string>{"GuideGameHint2"});
  // Well beyond the 300 seconds that ended the step before it.
  Run(400.0f);
  EXPECT_TRUE(Guides().IsRunning()) << "a hint window never ends by time";
}

TEST_F(GuideSubSystemTest, AStepWaitsWhileTheScreenIsHeldAndTakesTheBackKeyOnceShown) {
  auto first = Step(7, 4);
  first["delayStartTime"] = 0.5f;
  Load({first});
  screen.ready = false;  // a story, or a flight under the touch mask
  ASSERT_TRUE(Guides().TriggerGuide(GuideTriggerType::FixTrigger, {7}));
  // Ten times the step's start delay, so the held screen and not the delay is what keeps the step
  // back.
  Run(5.0f);
  EXPECT_TRUE(Guides().IsRunning());
  EXPECT_FALSE(Guides().IsStepShown());
  EXPECT_EQ(screen.mask, "") << "nothing drawn over what holds the screen";
  EXPECT_FALSE(Guides().OnBackKey()) << "the key goes to what holds the screen";
  EXPECT_EQ(Guides().TickTime(), GuideSubSystem::MaxWaitTime) << "the wait limit starts only once shown";
  screen.ready = true;
  // Shorter than the 0.5 second delay, so the step can only be up by now if the delay ran out
  // while the screen was held and did not start over.
  Run(0.3f);
  EXPECT_TRUE(Guides().IsStepShown());
  EXPECT_EQ(screen.mask, "round");
  EXPECT_TRUE(Guides().OnBackKey()) << "the overlay takes the key: nothing opens under its mask";
  // This touch ends the only step, so the guide finishes and is recorded, and the back key is free
  // again.
  Guides().OnTouchMaskEvent(true, {});
  EXPECT_FALSE(Guides().IsStepShown());
  EXPECT_FALSE(Guides().OnBackKey());
  EXPECT_EQ(Finished(), std::vector<int32_t>{7});
}

TEST_F(GuideSubSystemTest, TouchesOutsideTheHoleAreIgnoredWhileTheStepHasAnAction) {
  auto step = Step(7, 4);
  step["actionParam1"] = "UIProbe";
  step["actionParam2"] = "Button";
  step["actionParam3"] = "SimulateButtonClick";
  step["actionParam4"] = "Button";
  Load({step});
  ASSERT_TRUE(Guides().TriggerGuide(GuideTriggerType::FixTrigger, {7}));
  Run(0.1f);
  // The first argument says whether the touch fell inside the hole. Outside it changes nothing
  // here, whereas a step without an action ends at either value.
  Guides().OnTouchMaskEvent(false, {});
  EXPECT_TRUE(Guides().IsRunning());
  Guides().OnTouchMaskEvent(true, {});
  EXPECT_FALSE(Guides().IsRunning());
  EXPECT_EQ(Finished(), std::vector<int32_t>{7});
}

TEST_F(GuideSubSystemTest, AnActionOutsideTheAllowedListAbandonsTheStep) {
  // Id 8 can be triggered in both rounds because an abandoned step is not recorded; had the first
  // round recorded it, the second trigger would be refused.
  for (const char* op : {"DestroyEverything", "SimBoardClick"}) {
    auto step = Step(8, 4);
    step["actionParam1"] = "UIProbe";
    step["actionParam2"] = "Button";
    step["actionParam3"] = op;
    Load({step});
    ASSERT_TRUE(Guides().TriggerGuide(GuideTriggerType::FixTrigger, {8}));
    Run(0.1f);
    EXPECT_FALSE(Guides().IsRunning()) << op;
    EXPECT_TRUE(Finished().empty()) << op;
  }
}

// Board pieces as the board leaves them: children of the container carrying a piece.
class GuideBoardTest : public GuideSubSystemTest {
 protected:
  // The container is made on first use and must be called "GameBoard", the name the board steps
  // search for. The component keeps only a plain pointer, so the fixture owns the pieces; each is
  // allocated on its own, so its address holds when the vector grows.
  void Piece(BlockType type, float x, float y) {
    if (!board) board = engine::GameObject::Create("GameBoard");
    auto go = engine::GameObject::Create("piece");
    go->transform()->SetParent(board->transform(), false);
    go->transform()->SetPosition(engine::Vector3(x, y, 0));
    pieces.push_back(std::make_unique<MatchGame::GameItemBase>(type));
    go->AddComponent<MatchGame::GameBaseObjectLogic>()->Piece = pieces.back().get();
  }
  // Builds a selector such as "GameBoard#Rocket|Bomb" behind the scene search key. With "|" one
  // piece of either type will do, and with "&" both are wanted side by side. The table's mask size
  // of 10 by 10 is there to be overridden: the board tests expect 58 per cell.
  nlohmann::json BoardStep(int id, const std::string& types) {
    auto s = Step(id, 4);
    s["actionParam1"] = "MatchGameMain";
    s["actionParam2"] = std::string(GuideSubSystem::SceneFindKey) + "GameBoard#" + types;
    s["useRectMask"] = 1;
    s["rectMaskLen"] = {10, 10};
    return s;
  }
  engine::Ref<engine::GameObject> board;
  std::vector<std::unique_ptr<MatchGame::GameItemBase>> pieces;
};

TEST_F(GuideBoardTest, ASingleSpecialBesideAnotherSwitchesTo103010) {
  Piece(BlockType::Rocket, 2, 3);
  Piece(BlockType::Bomb, 3, 3);
  // Both steps are needed, since the guide starts as 102010 and changes to 103010 once it finds
  // the pair.
  Load({BoardStep(102010, "Rocket|Bomb"), BoardStep(103010, "Rocket&Bomb")});
  ASSERT_TRUE(Guides().TriggerGuide(GuideTriggerType::FixTrigger, {102010}));
  Run(0.1f);
  ASSERT_TRUE(Guides().CurGuide());
  EXPECT_EQ(Guides().CurGuide()->id, 103010);
  EXPECT_EQ(screen.mask, "rect");
  EXPECT_EQ(screen.extent.x, 116.0f);
  EXPECT_EQ(screen.extent.y, 58.0f) << "two cells by one, over the table's size";
  // The middle of the two cells, (2 + 3) / 2. The action parameter below lists both pieces as x_y
  // pairs, (2, 3) and then (3, 3).
  EXPECT_EQ(screen.at.x, 2.5f);
  EXPECT_EQ(Guides().CurGuide()->actionParam4, "2_3_3_3");
  EXPECT_EQ(screen.npcKey, "&key.UI_guide_20243115");
}

TEST_F(GuideBoardTest, TwoRocketsAreNoPairAndTheLastMatchingPieceIsTheTarget) {
  Piece(BlockType::Rocket, 1, 1);
  Piece(BlockType::Rocket, 2, 1);
  Load({BoardStep(102010, "Rocket|Bomb")});
  ASSERT_TRUE(Guides().TriggerGuide(GuideTriggerType::FixTrigger, {102010}));
  Run(0.1f);
  ASSERT_TRUE(Guides().CurGuide());
  // The rocket at (2, 1) was added last and is taken alone: one cell of 58, and one x_y pair in
  // the parameter.
  EXPECT_EQ(Guides().CurGuide()->actionParam4, "2_1");
  EXPECT_EQ(screen.extent.x, 58.0f);
  EXPECT_EQ(screen.npcKey, "&key.UI_guide_20243112");
}

// The board announces a special it made on the bus; the single special's guide starts, else the combining one.
TEST_F(GuideBoardTest, TheBoardsSpecialOnTheBusStartsTheSingleGuideElseTheCombiningOne) {
  struct Case {
    bool singlePending;
    int32_t started;
  };
  for (const Case c : {Case{true, 102010}, Case{false, 103010}}) {
    SCOPED_TRACE(c.started);
    // Only one guide runs at a time, so the guide left over from the round before has to be ended
    // or the new one would be refused.
    Guides().EndGuide(nullptr);
    // Pieces stay on the board between rounds. The bomb at (5, 5) is not next to the rocket at (2,
    // 3), so the first round offers no pair and the single guide keeps its id.
    if (!board) {
      Piece(BlockType::Rocket, 2, 3);
      Piece(BlockType::Bomb, 5, 5);
    }
    // The combining step is listed first, so the single guide starting in the first round does not
    // come from table order.
    std::vector<nlohmann::json> steps{BoardStep(103010, "Rocket&Bomb")};
    if (c.singlePending) steps.push_back(BoardStep(102010, "Rocket|Bomb"));
    if (!c.singlePending) Piece(BlockType::Bomb, 3, 3);  // now beside the rocket: a pair to combine
    Load(steps);
    Framework::CommonEvent made(MatchGame::ConstData::EventSpecialGenerated);
    // Delivered within the call, so the guide has been triggered before the updates below show it.
    Framework::EventDispatcher::Instance()->DispatchEventImmediately(made);
    Run(0.1f);
    ASSERT_TRUE(Guides().CurGuide());
    EXPECT_EQ(Guides().CurGuide()->id, c.started);
  }
}

// Each booster's guide in the level names the booster as its button does, in every language.
TEST(GuideTable, TheLevelBoosterGuidesNameTheirBoosterAsItsButtonDoes) {
  auto read = [](const std::string& file) {
    std::ifstream in(std::filesystem::path(HALVORY_ASSETS_DIR) / file);
    return nlohmann::json::parse(in);
  };
  auto lower = [](std::string s) {
    // The cast to unsigned char is required, as tolower is undefined for negative values, which
    // UTF-8 bytes can be. In the default C locale only A to Z change, so accented letters have to
    // match as written.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  const nlohmann::json steps = read("Configs/Home/guidedata.json")["step"];
  for (const char* language : {"en", "de", "es", "fr", "pt"}) {
    std::map<std::string, std::string> texts;
    for (const auto& row : read(std::string("Configs/LocaleConfig/locale_") + language + ".json"))
      texts[row["Key"].get<std::string>()] = row["Value"].get<std::string>();
    int guides = 0;
    for (const auto& step : steps) {
      if (step.value("actionParam1", "") != "UIMatchGameMain") continue;
      const std::string button = step["actionParam2"].get<std::string>();
      // Takes what follows the last "/Button", which is seven characters long, so a path ending in
      // "/ButtonBomb" gives "bomb".
      const std::string booster = lower(button.substr(button.rfind("/Button") + 7));
      const std::string name = texts["UI_match_power_" + booster];
      // Drops the five characters of "&key.", so "&key.UI_guide_101010" is looked up as
      // "UI_guide_101010".
      const std::string said = texts[step["dialogKey"].get<std::string>().substr(5)];
      // A missing key yields an empty string from the map, and an empty name would be found in any
      // text, so it has to stop the test here.
      ASSERT_FALSE(name.empty()) << language << " " << booster;
      EXPECT_NE(lower(said).find(lower(name)), std::string::npos)
          << language << ": the guide of the " << booster << " says \"" << said << "\" without its name \"" << name << "\"";
      ++guides;
    }
    // Without this count the loop would pass when no step matched the window name at all.
    EXPECT_EQ(guides, 4) << language;
  }
}

TEST(GuideRatio, ShortScreensScaleTheHole) {
  struct Case {
    // The upright sizes fit height over width, divided by 16/9 and capped at 1: 1024 / 768 is
    // 1.333 and gives 0.75, 1920 / 1200 is 1.6 and gives 0.9, and 2400 / 1080 is over the cap. The
    // sideways 1024 by 768 gives 0.75 as well.
    float w, h, ratio;
  } cases[] = {{768, 1024, 0.75f}, {1200, 1920, 0.9f}, {1080, 1920, 1.0f}, {1080, 2400, 1.0f}, {1024, 768, 0.75f}};
  for (const Case& c : cases)
    EXPECT_NEAR(GuideSubSystem::getRatio({c.w, c.h}), c.ratio, 1e-3f) << c.w << "x" << c.h;
}

TEST(GuideTable, MalformedTablesAreRefusedAndKeepTheStepsBefore) {
  auto* table = GuideDataConfigManager::Instance();
  table->InitConfigsFromText(R"({"step": [{"id": 1}]})");
  // In turn: an id used twice, an id that is not a number, a step that is not an object, and a
  // table without the "step" key.
  for (const char* bad : {R"({"step": [{"id": 2}, {"id": 2}]})", R"({"step": [{"id": "x"}]})", R"({"step": [3]})",
                          R"({"steps": []})"})
    EXPECT_THROW(table->InitConfigsFromText(bad), std::exception) << bad;
  EXPECT_TRUE(table->GetGuideStep(1));
  // The first bad table holds a well-formed step 2 before its duplicate, so this shows that a
  // refused table leaves none of its steps behind.
  EXPECT_FALSE(table->GetGuideStep(2));
}

}  // namespace
