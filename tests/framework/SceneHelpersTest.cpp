// Scene-object wrappers, visitors, transform helpers, pools and the render-texture pool.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "framework/scene/GameObjectPool.h"
#include "framework/scene/GameObjectVisitor.h"
#include "framework/scene/GameObjectWrapper.h"
#include "framework/scene/PathManager.h"
#include "framework/scene/RenderTextureFactory.h"
#include "framework/scene/TransformExtension.h"
#include "sdk/util/DebugUtil.h"
#include "support/EngineTest.h"
#include "support/SdkLogCapture.h"

using namespace Framework;
using Framework::Wrapper::GameObjectWrapper;
using Framework::Wrapper::Node;
using Framework::Wrapper::RelativeTo;
using Framework::Wrapper::UIGameObjectWrapper;
using engine::Vector3;

namespace {

// Exercises the wrappers around scene objects, the visitors and transform helpers, the object and
// render-texture pools, and the path builders. The tests build small hierarchies with Make, or
// write a Coin prefab when a pool needs a template to load. Many of these helpers answer bad input
// with a neutral value or a log line instead of an exception, so SetUp routes the SDK log into
// sdkLog and the tests check both what is logged and what stays silent. Destruction is often
// deferred, hence the single frame that is run before some checks.
class SceneHelpersTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::testing::CaptureSdkLog(sdkLog);
  }
  engine::GameObject* Make(const std::string& name, engine::GameObject* parent = nullptr) {
    auto go = engine::GameObject::Create(name);
    if (parent) go->transform()->SetParent(parent->transform(), false);
    return go.get();
  }
  // Takes the path without its extension, just as the pool asks for it, and moves the resource
  // root to the data folder once the file is written.
  void WritePrefab(const std::string& relative) {
    auto path = std::filesystem::path(dataDir) / (relative + ".prefab.json");
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << R"({"name": "Coin", "components": [{"type": "Transform"}]})";
    engine::Resources::SetRoot(dataDir);
  }
  std::vector<std::string> sdkLog;
};

TEST_F(SceneHelpersTest, WrapperOfADestroyedObjectAnswersNeutralValues) {
  // The object gets a parent so that the null answer from GetParent below comes from the
  // destruction and not from a missing parent.
  auto* go = Make("Thing", Make("Parent"));
  UIGameObjectWrapper w(go);
  engine::DestroyImmediate(go);

  EXPECT_EQ(w.Name(), "");
  EXPECT_EQ(w.GetInstanceID(), 0);
  EXPECT_EQ(w.GetNameMark(), "");
  EXPECT_FALSE(w.GetActive());
  EXPECT_EQ(w.GetPosition(RelativeTo::World), Vector3::zero());
  EXPECT_EQ(w.GetRotation(RelativeTo::Self), engine::Quaternion::identity());
  // Neutral means harmless for the kind of value: scale answers one and rotation identity, while
  // positions and counts answer zero.
  EXPECT_EQ(w.GetScale(RelativeTo::World), Vector3::one());
  EXPECT_EQ(w.GetForward(), Vector3::zero());
  EXPECT_EQ(w.GetParent(), nullptr);
  EXPECT_EQ(w.GetChildCount(), 0);
  EXPECT_EQ(w.GetLayer(), 0);
  EXPECT_EQ(w.GetLocalToWorldMatrix(), engine::Matrix4x4::identity());
  EXPECT_EQ(w.Transform(), nullptr);
  // Setters are ignored without a trace.
  w.SetPosition({1, 2, 3}, RelativeTo::World);
  w.SetScale(2.0f);
  w.SetActive(true);
  EXPECT_TRUE(sdkLog.empty());

  // Wrapping null from the start is logged once, unlike calls on an object that was destroyed
  // later. The cast gives the null a definite pointer type.
  GameObjectWrapper none(static_cast<engine::GameObject*>(nullptr));
  ASSERT_EQ(sdkLog.size(), 1u);
  EXPECT_EQ(sdkLog[0], "GameObjectWrapper: gameObject is null");
}

TEST_F(SceneHelpersTest, SetScaleInWorldDividesByTheParentsScale) {
  auto* parent = Make("P");
  parent->transform()->SetLocalScale({2, 1, 4});
  auto* child = Make("C", parent);
  GameObjectWrapper w(child);

  // Each axis is divided by the parent's: 2/2, 2/1 and 2/4 give the local scale (1, 2, 0.5).
  w.SetScale(Vector3(2, 2, 2), RelativeTo::World);
  EXPECT_EQ(child->transform()->localScale(), Vector3(1, 2, 0.5f));

  // Refused: a non-positive component, or a parent with a zero scale.
  w.SetScale(Vector3(1, -1, 1), RelativeTo::Self);
  w.SetScale(0.0f);
  EXPECT_EQ(child->transform()->localScale(), Vector3(1, 2, 0.5f));
  parent->transform()->SetLocalScale({2, 0, 4});
  // Only y would divide by zero, yet the entire call is refused, so x and z keep their values too.
  w.SetScale(Vector3(3, 3, 3), RelativeTo::World);
  EXPECT_EQ(child->transform()->localScale(), Vector3(1, 2, 0.5f));
  // The one-number form sets the local scale, so the parent's zero does not stand in its way.
  w.SetScale(0.5f);
  EXPECT_EQ(child->transform()->localScale(), Vector3(0.5f, 0.5f, 0.5f));
}

TEST_F(SceneHelpersTest, ItemsAndButtonsByPath) {
  auto* root = Make("Window");
  auto* ok = Make("ButtonOK", Make("Root", root));
  auto button = ok->AddComponent<engine::Button>();
  UIGameObjectWrapper w(root);

  EXPECT_EQ(w.TryGetItem(""), root);
  EXPECT_EQ(w.TryGetItem(static_cast<const char*>(nullptr)), nullptr);
  EXPECT_EQ(w.TryGetItem("Root/ButtonOK"), ok);
  // The path has to name each step from the root of the window; a bare name finds direct children
  // only.
  EXPECT_EQ(w.TryGetItem("ButtonOK"), nullptr);  // no deep search
  EXPECT_TRUE(sdkLog.empty());

  int a = 0, b = 0;
  button->onClick.AddListener([&] { ++a; });
  // Binding replaces the listeners already on the button, so pressing it raises b and leaves a at
  // 0. Code that needs an earlier listener has to add it again afterwards.
  EXPECT_EQ(w.BindButton("Root/ButtonOK", [&] { ++b; }), button.get());
  button->Press();
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 1);

  EXPECT_EQ(w.BindButton("Missing", [] {}), nullptr);
  // TryGetItem misses silently, but a failed bind leaves two lines, one from the lookup and one
  // from BindButton itself.
  ASSERT_EQ(sdkLog.size(), 2u);
  EXPECT_EQ(sdkLog[0], "GetItem failed, window controller name : UIGameObjectWrapper,  key = Missing");
  EXPECT_EQ(sdkLog[1], "BindButton failed, button key = Missing");
}

TEST_F(SceneHelpersTest, NodeOwnsItsObjectUntilDisposed) {
  // A Node creates its own object and hangs it under the shared GameObjectFactoryRoot.
  Node node;
  engine::Ref<engine::GameObject> inner(node.GameObject());
  ASSERT_TRUE(inner);
  EXPECT_EQ(inner->transform()->parent()->gameObject()->name, "GameObjectFactoryRoot");
  // Passing false still releases the object, after the next frame, but also logs that Node should
  // call its dispose method.
  node.Dispose(false);
  RunFrames(1);
  EXPECT_FALSE(inner);
  EXPECT_EQ(node.GetChildCount(), 0);
  ASSERT_EQ(sdkLog.size(), 1u);
  EXPECT_NE(sdkLog[0].find("Node should call dispose method，"), std::string::npos);
}

TEST_F(SceneHelpersTest, VisitorsGoDepthFirstAndSkipTheStart) {
  // A: B (C named X), D named X.
  auto* a = Make("X");
  auto* b = Make("B", a);
  auto* c = Make("X", b);
  auto* d = Make("X", a);
  // c lies deeper than d but is reached first, because the branch under B is finished before the
  // next child of a.
  EXPECT_EQ(GameObjectVisitor::FindChild(a, "X"), c);
  std::vector<engine::GameObject*> found;
  GameObjectVisitor::FindChildren(a, "X", found);
  EXPECT_EQ(found, (std::vector<engine::GameObject*>{c, d}));
  std::vector<std::string> visited;
  GameObjectVisitor::VisitChildren(a, [&](engine::GameObject* go) { visited.push_back(go->name); });
  EXPECT_EQ(visited, (std::vector<std::string>{"B", "X", "X"}));

  a->AddComponent<engine::Button>();
  // The start already has a Button, and it still does not count.
  EXPECT_EQ(GameObjectVisitor::FindComponentInChildren<engine::Button>(a), nullptr);
  auto onD = d->AddComponent<engine::Button>();
  EXPECT_EQ(GameObjectVisitor::FindComponentInChildren<engine::Button>(a), onD.get());
  EXPECT_EQ(GameObjectVisitor::FindChild(nullptr, "X"), nullptr);
}

TEST_F(SceneHelpersTest, ActiveChildCountIsTheTrueCount) {
  auto* parent = Make("P");
  // Every tenth child is inactive, 30 of 300. The remaining 270 exceed 255, so a count kept in one
  // byte would wrap to 14.
  for (int i = 0; i < 300; ++i) Make("c", parent)->SetActive(i % 10 != 0);
  EXPECT_EQ(TransformExtension::GetActiveChildCount(parent->transform()), 270);
}

TEST_F(SceneHelpersTest, SetMarginPlacesInsideACentredParent) {
  auto parentGo = engine::GameObject::Create("P");
  auto* prt = parentGo->AddComponent<engine::RectTransform>().get();
  prt->SetSizeDelta({400, 300});
  auto childGo = engine::GameObject::Create("C");
  auto* crt = childGo->AddComponent<engine::RectTransform>().get();
  crt->SetParent(prt, false);
  crt->SetSizeDelta({100, 50});
  RectTransformExtension::SetMargin(crt, AnchorType::LEFT_TOP, {20, 10});
  // Measured from the parent's centre: x = -200 + 20 + 50 = -130 and y = 150 - 10 - 25 = 115, that
  // is half the parent, the margin, then half the child.
  EXPECT_EQ(crt->localPosition(), Vector3(-130, 115, 0));
}

TEST_F(SceneHelpersTest, PoolsGrowByDoublingAndRefuseADoubleRecycle) {
  WritePrefab("Prefabs/Test/Coin");
  GameObjectPoolManager mgr;
  auto* first = mgr.SpawnGameObject("Prefabs/Test/Coin");
  ASSERT_NE(first, nullptr);
  // The first spawn already made this pool, so the call returns the existing one and its last fill
  // of 1.
  GameObjectPool* pool = mgr.GetGameObjectPool("Prefabs/Test/Coin", 1);
  EXPECT_EQ(pool->lastCreatedAmount(), 1);
  EXPECT_EQ(first->GetComponent<SpawnedObjectInfo>()->m_AssetPath, "Prefabs/Test/Coin");

  auto* second = mgr.SpawnGameObject("Prefabs/Test/Coin");  // fills 2
  EXPECT_EQ(pool->lastCreatedAmount(), 2);
  auto* third = mgr.SpawnGameObject("Prefabs/Test/Coin");  // the other one, no fill
  EXPECT_EQ(pool->lastCreatedAmount(), 2);
  mgr.SpawnGameObject("Prefabs/Test/Coin");  // fills 4
  EXPECT_EQ(pool->lastCreatedAmount(), 4);
  EXPECT_NE(second, third);
  EXPECT_EQ(pool->spawnedCount(), 4u);
  // The fills of 1, 2 and 4 make seven objects; four are out, so three are idle.
  EXPECT_EQ(pool->idleCount(), 3u);

  mgr.RecycleGameObject(first);
  EXPECT_FALSE(first->activeSelf());
  sdkLog.clear();
  // The object is already idle. Accepting it again would let the pool hand the same object to two
  // users, so it is refused with three log lines and the idle count stays at 4.
  mgr.RecycleGameObject(first);
  ASSERT_EQ(sdkLog.size(), 3u);
  EXPECT_EQ(sdkLog[0], std::string(62, '#'));
  EXPECT_EQ(sdkLog[1], "#### 试图重复归还对象:Coin (Clone) ####");
  EXPECT_EQ(pool->idleCount(), 4u);

  mgr.RecycleAllSpawnedObjects();
  EXPECT_EQ(pool->spawnedCount(), 0u);
}

TEST_F(SceneHelpersTest, PoolOfAMissingTemplateStopsTrying) {
  engine::Resources::SetRoot(dataDir);
  GameObjectPoolManager mgr;
  EXPECT_EQ(mgr.SpawnGameObject("Prefabs/Test/None"), nullptr);
  EXPECT_EQ(mgr.SpawnGameObject("Prefabs/Test/None"), nullptr);
  // Two spawns but one message: the pool remembers that its template is missing and does not try
  // again.
  EXPECT_EQ(std::count(sdkLog.begin(), sdkLog.end(), "!!!!!!!!!!! prefab丢失:Prefabs/Test/None"), 1);

  auto stray = engine::GameObject::Create("Stray");
  // An object that belongs to no pool is destroyed, so callers must not use it after handing it
  // in.
  mgr.RecycleGameObject(stray.get());
  EXPECT_EQ(sdkLog.back(), "Error: Game Object pool for Stray does not exist. Destroying GameObject");
  RunFrames(1);
  EXPECT_FALSE(stray);
}

TEST_F(SceneHelpersTest, RenderTexturePoolKeepsTwoPerKey) {
  RenderTextureFactory f;
  auto a = f.Create("a", 256, 128, 16);
  auto b = f.Create("b", 256, 128, 16);
  auto c = f.Create("c", 256, 128, 16);
  EXPECT_EQ(a->antiAliasing, 2);
  f.Destroy(a);
  f.Destroy(b);
  // Makes c really created, so that IsCreated turning false shows it was freed and not just never
  // used.
  c->Create();
  f.Destroy(c);  // third of the key: freed
  EXPECT_EQ(f.idleCount(256, 128, 16), 2u);
  EXPECT_FALSE(c->IsCreated());
  // Neither a second return nor a texture the factory did not make may enter the pool; a duplicate
  // entry would give one texture to two owners.
  f.Destroy(b);  // already returned: nothing
  f.Destroy(std::make_shared<engine::RenderTexture>(256, 128, 16));
  EXPECT_EQ(f.idleCount(256, 128, 16), 2u);

  f.SetAntiAliasing(1);
  // A reused texture takes on the new name and the current anti-aliasing setting, here 1 instead
  // of the 2 it was made with.
  auto again = f.Create("again", 256, 128, 16);
  EXPECT_EQ(again, b);  // the last returned first
  EXPECT_EQ(again->name, "again");
  EXPECT_EQ(again->antiAliasing, 1);
  EXPECT_EQ(f.Create("x", 256, 128, 16), a);
  // The pool is empty by now, so a new texture is made. The test still holds c, so its address
  // cannot be taken again by chance.
  EXPECT_NE(f.Create("y", 256, 128, 16), c);
}

TEST_F(SceneHelpersTest, PathBuildersJoinAndRefuseUnsafeNames) {
  EXPECT_EQ(PathManager::HomePrefabs("Fly"), "Prefabs/UI/Home/Fly");
  EXPECT_EQ(PathManager::AudioPath("Music", "Click"), "Audios/Music/Click");
  EXPECT_EQ(PathManager::CommonPrefabPrefix, "Prefabs/UI/Common");
  // The pattern's placeholder is replaced by the room number, so "12" ends in Room12.
  EXPECT_EQ(PathManager::FillPattern(PathManager::ROOM_PREFAB_PATH, "12"), "RoomRes/Prefabs/Room/Room12");
  // A part that climbs with ".." or starts at the root is refused instead of being joined into a
  // path.
  EXPECT_EQ(PathManager::HomePrefabs("../../secret"), "");
  EXPECT_EQ(PathManager::AudioPath("/etc", "passwd"), "");
}

}  // namespace
