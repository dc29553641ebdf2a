// Renderers: shared and own materials, property blocks, sprite renderers as renderers; mesh and collider data in prefabs.
#include <gtest/gtest.h>

#include "engine/assets/Prefab.h"
#include "engine/core/GameObject.h"
#include "engine/media/Mesh.h"
#include "engine/media/SpriteRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// Checks who owns a renderer's materials, how property blocks are stored, and what a prefab or a
// clone carries over. The shared accessors hand out the very assets that were set, while
// materials() and material() first swap a shared asset for a copy owned by the renderer. Tests
// therefore compare pointers, not contents, and the order of reads matters, since one read through
// materials() changes what sharedMaterials() returns afterwards.
class RendererTest : public engine::testing::EngineTest {
 protected:
  std::shared_ptr<Material> NewMaterial(const std::string& name) {
    auto m = std::make_shared<Material>(Shader::Find("Unlit/Texture"));
    m->name = name;
    return m;
  }
};

TEST_F(RendererTest, ReadingMaterialsCopiesEachSharedSlotOnceAndLeavesTheAssetAlone) {
  auto go = GameObject::Create("Box");
  auto r = go->AddComponent<MeshRenderer>();
  auto wood = NewMaterial("Wood"), stone = NewMaterial("Stone");
  r->SetSharedMaterials({wood, stone});
  EXPECT_EQ(r->sharedMaterial(), wood);

  auto own = r->materials();
  ASSERT_EQ(own.size(), 2u);
  EXPECT_NE(own[0], wood);
  EXPECT_EQ(own[0]->name, "Wood (Instance)");
  EXPECT_EQ(own[1]->name, "Stone (Instance)");
  EXPECT_EQ(r->sharedMaterials(), own);  // the copies are now the renderer's materials
  own[0]->SetColor(Color::red());
  EXPECT_EQ(wood->color(), Color(0, 0, 0, 0));

  // A second read, and setting the own copies back, keep exactly those copies.
  EXPECT_EQ(r->materials(), own);
  // Swapping the two slots shows that a copy is recognised as the renderer's own wherever it sits;
  // if ownership went by slot, the next read would copy both again.
  r->SetMaterials({own[1], own[0]});
  EXPECT_EQ(r->materials(), (std::vector{own[1], own[0]}));

  // A foreign material set as materials is copied on the next read; a shared set keeps the asset.
  r->SetMaterials({wood});
  // Setting does not copy by itself: wood is still in the slot here, and only the material() call
  // below replaces it.
  EXPECT_EQ(r->sharedMaterials()[0], wood);
  EXPECT_NE(r->material(), wood);
  r->SetSharedMaterial(stone);
  EXPECT_EQ(r->sharedMaterials(), (std::vector{stone}));
}

TEST_F(RendererTest, SpriteRenderersAreRenderersWithOnePropertyBlock) {
  auto go = GameObject::Create("Piece");
  go->AddComponent<SpriteRenderer>();
  Renderer* r = go->GetComponent<Renderer>().get();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->sortingLayerName, "Default");
  r->SetEnabled(false);
  EXPECT_FALSE(go->GetComponent<SpriteRenderer>()->isVisible());

  MaterialPropertyBlock block;
  block.SetColor("_Color", Color::red());
  r->SetPropertyBlock(block);
  // Clearing the local block does not touch the renderer until the block is set again, so the
  // colour can only vanish through the second SetPropertyBlock.
  block.Clear();
  block.SetFloat("_Alpha", 0.5f);
  r->SetPropertyBlock(block);  // replaces, not merges
  MaterialPropertyBlock read;
  r->GetPropertyBlock(read);
  EXPECT_TRUE(read.colors().empty());
  EXPECT_FLOAT_EQ(read.GetFloat("_Alpha"), 0.5f);
  // Setting an empty block counts as removing it, so no separate call is needed to get back to
  // having none.
  r->SetPropertyBlock(MaterialPropertyBlock{});
  EXPECT_FALSE(r->HasPropertyBlock());
}

TEST_F(RendererTest, PrefabsCarryMeshHoldersCollidersAndSortingAndClonesKeepSharedMaterials) {
  auto prefab = Prefab::Parse(R"({"name": "Crate", "components": [
      {"type": "MeshFilter"}, {"type": "MeshRenderer", "sortingOrder": 7},
      {"type": "BoxCollider", "isTrigger": true, "center": [0, 0.5, 0], "size": [2, 1, 2]}]})",
                              "Crate.prefab.json");
  ASSERT_TRUE(prefab);
  auto go = Instantiate(prefab);
  ASSERT_TRUE(go);
  ASSERT_TRUE(go->GetComponent<MeshFilter>());
  auto box = go->GetComponent<BoxCollider>();
  ASSERT_TRUE(box);
  EXPECT_TRUE(box->isTrigger);
  EXPECT_EQ(box->center, Vector3(0, 0.5f, 0));
  EXPECT_EQ(box->size, Vector3(2, 1, 2));
  auto r = go->GetComponent<MeshRenderer>();
  EXPECT_EQ(r->sortingOrder, 7);

  auto wood = NewMaterial("Wood");
  r->SetSharedMaterials({wood});
  // The clone must hold the same wood pointer. Calling materials() on the original before this
  // would put a copy in its slot and spoil the comparison.
  auto copy = Instantiate(go.get());
  EXPECT_EQ(copy->GetComponent<MeshRenderer>()->sharedMaterials(), (std::vector{wood}));
  EXPECT_EQ(copy->GetComponent<MeshRenderer>()->sortingOrder, 7);
  EXPECT_EQ(copy->GetComponent<BoxCollider>()->size, Vector3(2, 1, 2));
}

}  // namespace
