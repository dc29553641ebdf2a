// Model units: ids, loading and disposal, bones by name, renderer material swaps and the component collector.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/media/SpriteRenderer.h"
#include "framework/scene/Unit.h"
#include "sdk/util/DebugUtil.h"
#include "support/EngineTest.h"
#include "support/SdkLogCapture.h"

using namespace Framework;
using Framework::Wrapper::RendererWrapper;
using Framework::Wrapper::Unit;

namespace {

// Covers the life of a Unit from load to disposal, the material swaps of RendererWrapper and the
// search order of ComponentCollector. SetUp writes a small Crate prefab into the test's data
// folder and points Resources there, so Load reads a real file. The other tests build their
// hierarchies by hand with Make. SDK log lines land in sdkLog, through which the tests see
// failures that the classes report without throwing.
class ModelUnitTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::testing::CaptureSdkLog(sdkLog);
    auto path = std::filesystem::path(dataDir) / "Models/Crate.prefab.json";
    std::filesystem::create_directories(path.parent_path());
    // The prefab holds the awkward cases on purpose: a root position other than zero, two children
    // with the same name, and an inactive child that carries components. The temporary stream
    // closes at the end of the statement, so the file is complete before anything loads it.
    std::ofstream(path) << R"({"name": "Crate", "components": [{"type": "Transform", "position": [5, 0, 0]},
        {"type": "MeshFilter"}, {"type": "MeshRenderer"}, {"type": "BoxCollider"}],
      "children": [{"name": "Lid", "active": false, "components": [{"type": "BoxCollider"}, {"type": "ParticleSystem"}]},
                   {"name": "Lid", "components": [{"type": "MeshFilter"}]}]})";
    engine::Resources::SetRoot(dataDir);
  }
  // Returns a plain pointer although the local handle ends here; the engine keeps the object alive
  // until it is destroyed.
  engine::GameObject* Make(const std::string& name, engine::GameObject* parent = nullptr) {
    auto go = engine::GameObject::Create(name);
    if (parent) go->transform()->SetParent(parent->transform(), false);
    return go.get();
  }
  std::shared_ptr<engine::Material> NewMaterial(const std::string& name) {
    auto m = std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Texture"));
    m->name = name;
    return m;
  }
  std::vector<std::string> sdkLog;
};

TEST_F(ModelUnitTest, LoadedUnitGathersItsPartsHangsUnderItsNodeAndDisposesForGood) {
  Unit first;
  Unit second;
  // Ids count up from 1 in creation order, and the log lines and node name below repeat them, as
  // in unit(2).
  EXPECT_EQ(first.GetID(), 1);
  EXPECT_EQ(second.GetID(), 2);

  engine::GameObject* loaded = nullptr;
  int calls = 0;
  // The callback runs before Load returns: its results are checked right after the call, with no
  // frame in between.
  second.Load("Models/Crate", [&](engine::GameObject* o) {
    loaded = o;
    ++calls;
  });
  ASSERT_TRUE(second.IsLoaded());
  ASSERT_EQ(calls, 1);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(second.Node()->Name(), "unit(2):Models/Crate");
  EXPECT_EQ(loaded->transform()->parent(), second.Node()->Transform());
  // The prefab was saved at x = 5, so a zero here shows that loading resets the local position
  // under the unit's node.
  EXPECT_EQ(loaded->transform()->localPosition(), engine::Vector3::zero());
  EXPECT_EQ(second.BoxColliders.size(), 2u);  // the inactive child's too
  EXPECT_EQ(second.ParticleSystems.size(), 1u);
  EXPECT_EQ(second.MeshFilter.get(), loaded->GetComponent<engine::MeshFilter>().get());
  // Two bones named "Lid": the first stays and the second is reported.
  EXPECT_EQ(second.Skeleton->GetBone("Lid"), loaded->transform()->GetChild(0));
  EXPECT_EQ(second.Skeleton->GetBone("Nope"), nullptr);
  EXPECT_NE(std::find(sdkLog.begin(), sdkLog.end(),
                      "Skeleton Add Bone, a bone has already been collected with same name : Lid"),
            sdkLog.end());
  EXPECT_NE(std::find(sdkLog.begin(), sdkLog.end(), "------------unit(2) loaded, path = Models/Crate"), sdkLog.end());

  // Taken before Dispose because a Ref turns false once its object is destroyed, which a plain
  // pointer cannot show.
  engine::Ref<engine::GameObject> instance(loaded);
  engine::Ref<engine::GameObject> node(second.Node()->GameObject());
  second.Dispose();
  EXPECT_TRUE(second.IsDispose());
  EXPECT_FALSE(second.IsLoaded());
  // Disposal has two stages: the instance is switched off at once, while it and the node are gone
  // after the next frame.
  EXPECT_FALSE(instance->activeSelf());
  RunFrames(1);
  EXPECT_FALSE(instance);
  EXPECT_FALSE(node);
}

TEST_F(ModelUnitTest, MissingAssetLeavesTheUnitLoadingWithoutCallback) {
  Unit unit;
  bool called = false;
  // A failed load has no status of its own here: the unit stays in Loading and the callback is
  // never called, so code that waits for the callback alone would wait forever.
  unit.Load("Models/None", [&](engine::GameObject*) { called = true; });
  EXPECT_FALSE(unit.IsLoaded());
  EXPECT_EQ(unit.loadStatus(), Framework::Wrapper::LoadStatus::Loading);
  EXPECT_FALSE(called);
  ASSERT_FALSE(sdkLog.empty());
  EXPECT_EQ(sdkLog.back(), "unit(1) load resource failed,  path = Models/None");
}

TEST_F(ModelUnitTest, ResetMaterialGivesEveryRendererBackItsOwnArray) {
  auto* root = Make("Root");
  auto a = root->AddComponent<engine::MeshRenderer>();
  auto b = Make("Child", root)->AddComponent<engine::MeshRenderer>();
  // Two slots, one slot and none: a swap has to fill each array at its own length and leave the
  // empty one empty.
  a->SetSharedMaterials({NewMaterial("Wood"), NewMaterial("Stone")});
  b->SetSharedMaterials({NewMaterial("Glass")});
  auto empty = Make("Empty", root)->AddComponent<engine::MeshRenderer>();

  ComponentCollector collector(root);
  ASSERT_EQ(collector.Renderers.size(), 3u);
  // The wrapper receives a pointer to the collector's list, so the collector is declared first and
  // outlives it.
  RendererWrapper wrapper(&collector.Renderers);
  // Read after the wrapper is built, since building it replaces "Wood" with "Wood (Instance)".
  // Arrays taken earlier would hold the shared originals and would not match after ResetMaterial.
  auto aOwn = a->sharedMaterials(), bOwn = b->sharedMaterials();
  EXPECT_EQ(aOwn[0]->name, "Wood (Instance)");  // the wrapper saved the renderers' own copies

  auto ghost = NewMaterial("Ghost");
  wrapper.SetMaterial(ghost);
  EXPECT_EQ(a->sharedMaterials(), (RendererWrapper::Materials{ghost, ghost}));
  EXPECT_EQ(b->sharedMaterials(), (RendererWrapper::Materials{ghost}));
  EXPECT_TRUE(empty->sharedMaterials().empty());
  wrapper.ResetMaterial();
  EXPECT_EQ(a->sharedMaterials(), aOwn);
  EXPECT_EQ(b->sharedMaterials(), bOwn);

  wrapper.SetMaterialProperty("_Color", engine::Color::red());
  // The colour is read back from the renderer's property block, which shows that the wrapper sets
  // it per renderer and not on the material.
  engine::MaterialPropertyBlock block;
  b->GetPropertyBlock(block);
  EXPECT_EQ(block.colors().size(), 1u);
  EXPECT_EQ(block.GetColor("_Color"), engine::Color::red());
  wrapper.SetVisible(false);
  EXPECT_FALSE(a->enabled());
  EXPECT_FALSE(b->enabled());

  // A wrapper without a list accepts calls and does nothing beyond logging that the renderer is
  // null.
  RendererWrapper none(nullptr);
  none.SetVisible(true);
  none.ResetMaterial();
  EXPECT_EQ(sdkLog.back(), "RendererWrapper: renderer is null");
}

TEST_F(ModelUnitTest, CollectorTakesTheFirstComponentOfAKindPerObjectDepthFirst) {
  auto* root = Make("Root");
  auto* child = Make("Child", root);
  auto* grandChild = Make("GrandChild", child);
  auto* sibling = Make("Sibling", root);
  sibling->SetActive(false);
  auto first = child->AddComponent<engine::MeshRenderer>();
  // A second renderer on the same object is passed over, which is why three are collected although
  // four exist.
  child->AddComponent<engine::SpriteRenderer>();
  auto deep = grandChild->AddComponent<engine::SpriteRenderer>();
  auto hidden = sibling->AddComponent<engine::MeshRenderer>();

  ComponentCollector collector(root);
  ASSERT_EQ(collector.Renderers.size(), 3u);
  EXPECT_EQ(collector.Renderers[0].get(), first.get());
  EXPECT_EQ(collector.Renderers[1].get(), deep.get());
  EXPECT_EQ(collector.Renderers[2].get(), hidden.get());
  EXPECT_EQ(collector.FirstRenderer.get(), first.get());
  ASSERT_EQ(collector.Transforms.size(), 4u);
  // Transforms include the root, so the order is Root, Child, GrandChild, Sibling and index 2 is
  // the grandchild.
  EXPECT_EQ(collector.Transforms[2].get(), grandChild->transform());
  EXPECT_FALSE(collector.FirstMeshFilter);

  std::vector<engine::Ref<engine::Renderer>> own;
  // The false flag limits the search to the given object. The root has no renderer of its own, so
  // the list stays empty despite the renderers below it.
  ComponentCollector::Collect(root->transform(), own, false);
  EXPECT_TRUE(own.empty());
}

}  // namespace
