// Prefabs: fields read back after Instantiate, placement, clones of live trees, malformed files give nothing.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/core/ComponentRegistry.h"
#include "support/EngineTest.h"
#include "support/MathExpect.h"
#include "support/TestsPath.h"
#include "TestComponents.h"

using namespace engine;
using namespace assets_test;

// Registers the test components, then follows prefabs from text to live objects. Loading or
// parsing checks the document and yields a Prefab, or null with one error naming the file and the
// JSON pointer; Instantiate builds the tree, binds fields and references, and then wakes it. Some
// faults can be found only in that second stage, and these must leave no objects behind. Live
// objects are cloned through Instantiate as well. The tests share the resource root and a static
// count of awakes, which SetUp resets.
ENGINE_REGISTER_COMPONENT(AssetsTestButton);
ENGINE_REGISTER_COMPONENT(AssetsTestPanel);
// The second argument names the base class, which is how the fancy panel comes to read the panel's
// fields as well as its own.
ENGINE_REGISTER_COMPONENT(AssetsTestFancyPanel, AssetsTestPanel);

namespace {

const std::string kFixtures = engine::testing::TestsPath("engine/assets/fixtures");

using engine::testing::ExpectNear;

// Starts each test on the fixture folder. Tests that write their own files must move the root to
// dataDir first, since Write puts them there and not among the fixtures.
class PrefabTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Stops here with the path in the message, so a wrong folder is not mistaken for a string of
    // failed loads.
    ASSERT_TRUE(std::filesystem::is_directory(kFixtures)) << "no fixtures at " << kFixtures;
    Resources::SetRoot(kFixtures);
    // The counter is static and outlives a test, so without this the awakes of one test would be
    // counted in the next.
    AssetsTestButton::totalAwakes = 0;
  }
  void Write(const std::string& relative, const std::string& text) {
    auto path = std::filesystem::path(dataDir) / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
  }
  // The spelling differs in case from Prefabs/UI/Panel on purpose: the lookup ignores case, and
  // the object still gets its name from the file.
  std::shared_ptr<Prefab> Panel() { return Resources::Load<Prefab>("prefabs/ui/PANEL"); }
};

TEST_F(PrefabTest, InstantiateBuildsTheTreeWithEveryFieldReadBack) {
  auto prefab = Panel();
  ASSERT_TRUE(prefab);
  auto go = Instantiate(prefab);
  ASSERT_TRUE(go);
  EXPECT_EQ(go->name, "Panel (Clone)");
  EXPECT_EQ(go->layer, 5);
  ExpectNear(go->transform()->localPosition(), Vector3(1, 2, 3));
  ExpectNear(go->transform()->localEulerAngles(), Vector3(0, 0, 90));
  ExpectNear(go->transform()->localScale(), Vector3(2, 2, 2));

  Transform* tap = go->transform()->Find("Root/TapButton");
  ASSERT_NE(tap, nullptr);
  EXPECT_EQ(tap->gameObject()->tag, "Player");
  auto tapButton = tap->gameObject()->GetComponent<AssetsTestButton>();
  ASSERT_TRUE(tapButton);
  EXPECT_EQ(tapButton->label, "Tap");

  auto panel = go->GetComponent<AssetsTestPanel>();
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->title, "Hello");
  EXPECT_EQ(panel->count, 3);
  EXPECT_FLOAT_EQ(panel->speed, 1.5f);
  EXPECT_DOUBLE_EQ(panel->ratio, 0.25);
  EXPECT_TRUE(panel->flag);
  EXPECT_EQ(panel->small, 200);
  EXPECT_EQ(panel->mode, Mode::Third);
  EXPECT_EQ(panel->offset, Vector2(1, 2));
  EXPECT_EQ(panel->anchor, Vector3(1, 2, 3));
  EXPECT_EQ(panel->margins, Vector4(1, 2, 3, 4));
  ExpectNear(panel->tilt.eulerAngles(), Vector3(0, 90, 0));
  EXPECT_FLOAT_EQ(panel->color.r, 1.0f);
  EXPECT_NEAR(panel->color.g, 128.0f / 255.0f, 1e-6f);
  EXPECT_FLOAT_EQ(panel->color.b, 0.0f);
  EXPECT_FLOAT_EQ(panel->tint.a, 0.5f);
  EXPECT_EQ(panel->weights, (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(panel->labels, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(panel->hidden(), 7);
  // References are compared as pointers: they must lead to the very objects of this new tree, not
  // to others with equal values.
  EXPECT_EQ(panel->button.get(), tapButton.get());
  EXPECT_EQ(panel->buttonObject.get(), tap->gameObject());
  EXPECT_EQ(panel->self.get(), go.get());
  EXPECT_EQ(panel->rootTransform.get(), go->transform()->Find("Root"));
  ASSERT_TRUE(panel->notes);
  EXPECT_EQ(panel->notes->text, "notes\n");
  // Asset references are shared, so loading the same text again gives the same pointer as the
  // field.
  EXPECT_EQ(panel->notes, Resources::Load<TextAsset>("Texts/Notes"));

  // Fields were bound before Awake; the inactive child has not woken and keeps its disabled flag.
  EXPECT_EQ(panel->countAtAwake, 3);
  EXPECT_TRUE(panel->buttonAtAwake);
  EXPECT_EQ(tapButton->awakes, 1);
  GameObject* idle = go->transform()->Find("Root/Idle")->gameObject();
  EXPECT_FALSE(idle->activeSelf());
  auto idleButton = idle->GetComponent<AssetsTestButton>();
  EXPECT_EQ(idleButton->awakes, 0);
  EXPECT_FALSE(idleButton->enabled());

  // A derived class reads its base's fields too.
  auto fancy = go->transform()->Find("Root/Fancy")->gameObject()->GetComponent<AssetsTestFancyPanel>();
  ASSERT_TRUE(fancy);
  EXPECT_EQ(fancy->count, 9);
  EXPECT_EQ(fancy->extra, 4);
  EXPECT_EQ(CountLog(LogType::Error), 0u);
}

TEST_F(PrefabTest, InstantiateUnderAParentKeepsLocalOrWorldPlacement) {
  auto prefab = Panel();
  ASSERT_TRUE(prefab);
  auto parent = GameObject::Create("Parent");
  parent->transform()->SetPosition(Vector3(10, 0, 0));
  parent->transform()->SetLocalScale(Vector3(2, 2, 2));

  // The parent sits at x 10 with scale 2. Without the flag, the prefab's (1, 2, 3) is taken as
  // local, so in the world the object lies at (12, 4, 6).
  auto local = Instantiate(prefab, parent->transform());
  EXPECT_EQ(local->transform()->parent(), parent->transform());
  ExpectNear(local->transform()->localPosition(), Vector3(1, 2, 3));

  // With the flag, (1, 2, 3) is the world position, so the local one must become (-4.5, 1, 1.5).
  // The world scale likewise stays 2, not 4.
  auto world = Instantiate(prefab, parent->transform(), true);
  ExpectNear(world->transform()->position(), Vector3(1, 2, 3));
  ExpectNear(world->transform()->lossyScale(), Vector3(2, 2, 2));

  // An explicit position and rotation are world values too, even though a parent is given.
  auto placed = Instantiate(prefab, Vector3(5, 5, 5), Quaternion::Euler(0, 90, 0), parent->transform());
  ExpectNear(placed->transform()->position(), Vector3(5, 5, 5));
  ExpectNear(placed->transform()->eulerAngles(), Vector3(0, 90, 0));
}

// Copies are built from what the first check of the document found: every copy, and every copy of a cloned
// asset whose original is gone, reads its fields and references into its own tree again.
TEST_F(PrefabTest, EveryCopyReadsItsOwnFieldsAgainAndAClonedAssetOutlivesItsOriginal) {
  // Parsed from text and not loaded, so the Resources cache does not keep the original alive and
  // the reset below can really let it go.
  std::ifstream in(kFixtures + "/Prefabs/UI/Panel.prefab.json");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto original = Prefab::Parse(text, "Prefabs/UI/Panel.prefab.json");
  ASSERT_TRUE(original);
  // Clone returns a pointer to a base type, hence the cast back to Prefab.
  auto clone = std::static_pointer_cast<Prefab>(original->Clone());
  auto first = Instantiate(original);
  auto second = Instantiate(original);
  // Dropped before the third copy is built, so the clone must hold by itself whatever building
  // needs.
  original.reset();
  auto fromClone = Instantiate(clone);
  for (const auto& go : {first, second, fromClone}) {
    ASSERT_TRUE(go);
    EXPECT_EQ(go->name, "Panel (Clone)");
    EXPECT_EQ(go->layer, 5);
    ExpectNear(go->transform()->localPosition(), Vector3(1, 2, 3));
    Transform* tap = go->transform()->Find("Root/TapButton");
    ASSERT_NE(tap, nullptr);
    EXPECT_EQ(tap->gameObject()->tag, "Player");
    EXPECT_EQ(tap->gameObject()->GetComponent<AssetsTestButton>()->label, "Tap");
    auto panel = go->GetComponent<AssetsTestPanel>();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->title, "Hello");
    EXPECT_EQ(panel->countAtAwake, 3);
    EXPECT_EQ(panel->weights, (std::vector<int32_t>{1, 2, 3}));
    // The button and self references are checked against this copy's own tree; a reference left
    // over from an earlier copy would fail here.
    EXPECT_EQ(panel->button.get(), tap->gameObject()->GetComponent<AssetsTestButton>().get());
    EXPECT_EQ(panel->self.get(), go.get());
    EXPECT_EQ(go->transform()->Find("Root/Fancy")->gameObject()->GetComponent<AssetsTestFancyPanel>()->extra, 4);
  }
  EXPECT_NE(first.get(), second.get());
  EXPECT_EQ(CountLog(LogType::Error), 0u);

  // A fault only building finds is said again, with its place, at every attempt.
  auto faulty = Prefab::Parse(R"({"components": [{"type": "AssetsTestPanel", "button": "Root"}],
                                  "children": [{"name": "Root"}]})",
                              "Faulty.prefab.json");
  ASSERT_TRUE(faulty);
  for (int attempt = 0; attempt < 2; ++attempt) {
    // With the log emptied each time, the second attempt has to report the fault anew, and not
    // stay silent because it was reported before.
    log.clear();
    EXPECT_FALSE(Instantiate(faulty));
    ASSERT_EQ(CountLog(LogType::Error), 1u);
    EXPECT_TRUE(LogContains("Faulty.prefab.json' is malformed at /components/0/button")) << log.front().text;
  }
}

TEST_F(PrefabTest, CloneCopiesCurrentValuesAndKeepsReferencesExact) {
  auto original = Instantiate(Panel());
  ASSERT_TRUE(original);
  auto panel = original->GetComponent<AssetsTestPanel>();
  Transform* root = original->transform()->Find("Root");
  // A second child of the same name: the copy's reference must follow the exact object, not its name.
  auto twin = GameObject::Create("TapButton");
  twin->transform()->SetParent(root, false);
  auto twinButton = twin->AddComponent<AssetsTestButton>();
  panel->button = twinButton;
  panel->count = 11;
  // This object is outside the cloned tree, so the copy must keep pointing at it and not look for
  // a counterpart of its own.
  auto outside = GameObject::Create("Outside");
  panel->buttonObject = outside;
  auto parent = GameObject::Create("Parent");
  parent->transform()->SetPosition(Vector3(-4, 0, 0));

  auto copy = Instantiate(original.get(), parent->transform(), true);
  ASSERT_TRUE(copy);
  // Each instantiation adds its own suffix, so a copy of a copy carries two.
  EXPECT_EQ(copy->name, "Panel (Clone) (Clone)");
  EXPECT_EQ(copy->transform()->parent(), parent->transform());
  // The parent is at x -4, but the flag asks for the world position to be kept, so both objects
  // lie at the same place.
  ExpectNear(copy->transform()->position(), original->transform()->position());
  auto copied = copy->GetComponent<AssetsTestPanel>();
  EXPECT_EQ(copied->count, 11);
  // Awake in the copy already saw 11, so the current values are written before it runs, not the
  // prefab's 3.
  EXPECT_EQ(copied->countAtAwake, 11);
  Transform* copiedRoot = copy->transform()->Find("Root");
  // The prefab gives Root three children and the twin is the fourth, at index 3. A search by name
  // would stop at the first TapButton and pick the wrong button.
  ASSERT_EQ(copiedRoot->childCount(), 4);
  EXPECT_EQ(copied->button.get(), copiedRoot->GetChild(3)->gameObject()->GetComponent<AssetsTestButton>().get());
  EXPECT_EQ(copied->buttonObject.get(), outside.get());
  EXPECT_EQ(copied->self.get(), copy.get());
  EXPECT_EQ(copied->notes, panel->notes);
  EXPECT_FALSE(copiedRoot->Find("Idle")->gameObject()->activeSelf());
  EXPECT_FALSE(copiedRoot->Find("Idle")->gameObject()->GetComponent<AssetsTestButton>()->enabled());

  // An inactive original gives an inactive copy; without a parent, a root at the original's world place.
  original->SetActive(false);
  auto second = Instantiate(original);
  EXPECT_FALSE(second->activeSelf());
  EXPECT_EQ(second->transform()->parent(), nullptr);
  // The copy is inactive, so its Awake has not run and has not recorded the copied 11.
  EXPECT_EQ(second->GetComponent<AssetsTestPanel>()->countAtAwake, -1);
}

TEST_F(PrefabTest, CloneOfAnUnregisteredComponentGivesNothing) {
  auto original = GameObject::Create("Original");
  original->AddComponent<AssetsTestUnregistered>();
  // Counted with the original already present, so any half-built copy left behind would raise the
  // number.
  size_t before = AllGameObjects(true).size();
  EXPECT_FALSE(Instantiate(original));
  EXPECT_EQ(AllGameObjects(true).size(), before);
  EXPECT_EQ(CountLog(LogType::Error), 1u);
  // The component has index 1 because the object's transform takes index 0.
  EXPECT_TRUE(LogContains("'Original' is malformed at /components/1/type"));
  EXPECT_TRUE(LogContains("AssetsTestUnregistered"));
}

TEST_F(PrefabTest, MalformedPrefabsGiveNoPrefabAndOneLineWithFileAndPointer) {
  struct Case {
    std::string text;
    std::string where;
  };
  // The second text is the part of the log line that must appear, usually the JSON pointer. Lists
  // are faulted at the element, as 2.5 in weights at /weights/1, but a vector of the wrong length
  // at the field itself. The fancy panel's count belongs to its base and is checked all the same.
  const std::vector<Case> cases = {
      {"[]", "at the document root"},
      {R"({"name": "A",)", "is not valid JSON"},
      {R"({"name": 5})", "at /name"},
      {R"({"layer": 40})", "at /layer"},
      {R"({"components": {}})", "at /components"},
      {R"({"components": [{"label": "x"}]})", "at /components/0"},
      {R"({"children": [{"components": [{"type": "Transform"}, {"type": "Nope"}]}]})",
       "at /children/0/components/1/type: unknown component type \"Nope\""},
      {R"({"children": [7]})", "at /children/0"},
      {R"({"components": [{"type": "AssetsTestPanel", "count": "three"}]})", "at /components/0/count"},
      {R"({"components": [{"type": "AssetsTestPanel", "small": 300}]})", "at /components/0/small"},
      {R"({"components": [{"type": "AssetsTestPanel", "weights": [1, 2.5]}]})", "at /components/0/weights/1"},
      {R"({"components": [{"type": "AssetsTestPanel", "offset": [1, 2, 3]}]})", "at /components/0/offset"},
      {R"({"components": [{"type": "AssetsTestPanel", "color": "#GG0000"}]})", "at /components/0/color"},
      {R"({"components": [{"type": "AssetsTestPanel", "button": "Missing/Thing"}]})", "at /components/0/button"},
      {R"({"components": [{"type": "AssetsTestPanel", "button": "Root:AssetsTestPanel"}], "children": [{"name": "Root"}]})",
       "at /components/0/button"},
      {R"({"components": [{"type": "AssetsTestPanel", "buttonObject": ".:AssetsTestPanel"}]})",
       "at /components/0/buttonObject"},
      {R"({"components": [{"type": "AssetsTestPanel", "notes": "../secret"}]})", "at /components/0/notes"},
      {R"({"components": [{"type": "AssetsTestFancyPanel", "count": true}]})", "at /components/0/count"},
      {R"({"components": [{"type": "AssetsTestButton", "enabled": 1}]})", "at /components/0/enabled"},
      {R"({"components": [{"type": "Transform", "rotation": [0, 0]}]})", "at /components/0/rotation"},
  };
  // SetUp pointed the root at the fixtures, and the files below are written to dataDir.
  Resources::SetRoot(dataDir);
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].text);
    // A fresh name for each case means no load can be answered by an earlier one.
    std::string name = "Bad" + std::to_string(i);
    Write(name + ".prefab.json", cases[i].text);
    log.clear();
    EXPECT_FALSE(Resources::Load<Prefab>(name));
    ASSERT_EQ(CountLog(LogType::Error), 1u);
    EXPECT_TRUE(LogContains("Prefab '" + name + ".prefab.json'"));
    EXPECT_TRUE(LogContains(cases[i].where)) << log.front().text;
  }
  // Refusal happens before building, so after all the cases the world must still hold no objects.
  EXPECT_TRUE(AllGameObjects(true).empty());
}

// Both documents pass the checks made on loading and fail in Instantiate. The objects built up to
// that point have to be removed again, without their components ever waking.
TEST_F(PrefabTest, FaultsFoundWhileBuildingLeaveNothingBehind) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      // "Root" has no button component: only the built object can tell.
      {R"({"components": [{"type": "AssetsTestPanel", "button": "Root"}],
           "children": [{"name": "Root"}, {"name": "Other", "components": [{"type": "AssetsTestButton"}]}]})",
       "at /components/0/button"},
      {R"({"components": [{"type": "AssetsTestButton"}, {"type": "Transform"}]})",
       "at /components/1/type: a transform must be the first component"},
  };
  Resources::SetRoot(dataDir);
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].first);
    std::string name = "Late" + std::to_string(i);
    Write(name + ".prefab.json", cases[i].first);
    auto prefab = Resources::Load<Prefab>(name);
    // The load must succeed here; a null prefab would mean the fault was caught too early for this
    // test to say anything.
    ASSERT_TRUE(prefab);
    log.clear();
    EXPECT_FALSE(Instantiate(prefab));
    ASSERT_EQ(CountLog(LogType::Error), 1u);
    EXPECT_TRUE(LogContains(name + ".prefab.json' is malformed " + cases[i].second)) << log.front().text;
    EXPECT_TRUE(AllGameObjects(true).empty());
  }
  // Each document has a button component that could have woken. The count is taken at once and
  // again after a frame, so an awake put off until the next frame would be noticed as well.
  EXPECT_EQ(AssetsTestButton::totalAwakes, 0);
  RunFrames(1);
  EXPECT_EQ(AssetsTestButton::totalAwakes, 0);
}

TEST_F(PrefabTest, AssetFieldsLoadWhenBuilt) {
  Resources::SetRoot(dataDir);
  // A prefab may name itself (to spawn copies); a missing asset is a warning and a null field.
  Write("Spawner.prefab.json",
        R"({"components": [{"type": "AssetsTestPanel", "spawn": "spawner", "notes": "Texts/Gone", "count": 2}]})");
  auto prefab = Resources::Load<Prefab>("Spawner");
  ASSERT_TRUE(prefab);
  auto go = Instantiate(prefab);
  ASSERT_TRUE(go);
  EXPECT_EQ(go->name, "Spawner (Clone)");
  auto panel = go->GetComponent<AssetsTestPanel>();
  // The field holds the very prefab that was loaded, so a prefab naming itself leads back to the
  // shared one and does not load without end.
  EXPECT_EQ(panel->spawn, prefab);
  EXPECT_FALSE(panel->notes);
  EXPECT_EQ(panel->count, 2);
  // The missing text asset is logged, yet not as an error, and the rest of the component is still
  // filled in.
  EXPECT_EQ(CountLog(LogType::Error), 0u);
  EXPECT_TRUE(LogContains("at /components/0/notes: no asset at \"Texts/Gone\""));
  // The null pointer is typed so that the prefab overload is chosen. It gives null and a log line,
  // not a crash.
  EXPECT_FALSE(Instantiate(std::shared_ptr<Prefab>()));
  EXPECT_TRUE(LogContains("The Object you want to instantiate is null."));
}

}  // namespace
