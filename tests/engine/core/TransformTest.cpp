// Transform placement under parents, world-placement-keeping reparenting, paths and sibling order.
#include "engine/core/GameObject.h"
#include "support/EngineTest.h"
#include "support/MathExpect.h"

using namespace engine;

namespace {

class TransformTest : public engine::testing::EngineTest {};

using engine::testing::ExpectNear;

TEST_F(TransformTest, ChildWorldPlacementUnderRotatedScaledParent) {
  auto parent = GameObject::Create("p");
  parent->transform()->SetPosition(Vector3(10, 0, 0));
  parent->transform()->SetRotation(Quaternion::Euler(0, 0, 90));
  parent->transform()->SetLocalScale(Vector3(2, 2, 2));
  auto child = GameObject::Create("c");
  child->transform()->SetParent(parent->transform(), false);
  child->transform()->SetLocalPosition(Vector3(1, 0, 0));
  // Local +x of the parent points along world +y after a 90° turn about z, scaled by 2.
  ExpectNear(child->transform()->position(), Vector3(10, 2, 0));
  ExpectNear(child->transform()->lossyScale(), Vector3(2, 2, 2));
  ExpectNear(parent->transform()->InverseTransformPoint(Vector3(10, 2, 0)), Vector3(1, 0, 0));
}

TEST_F(TransformTest, SetParentKeepsWorldPlacement) {
  auto parent = GameObject::Create("p");
  parent->transform()->SetPosition(Vector3(3, -2, 5));
  parent->transform()->SetRotation(Quaternion::Euler(30, 45, 60));
  parent->transform()->SetLocalScale(Vector3(2, 2, 2));
  auto child = GameObject::Create("c");
  child->transform()->SetPosition(Vector3(1, 2, 3));
  child->transform()->SetRotation(Quaternion::Euler(10, 20, 30));
  child->transform()->SetLocalScale(Vector3(1, 3, 1));

  child->transform()->SetParent(parent->transform(), true);
  ExpectNear(child->transform()->position(), Vector3(1, 2, 3));
  ExpectNear(child->transform()->eulerAngles(), Quaternion::Euler(10, 20, 30).eulerAngles(), 1e-2f);
  ExpectNear(child->transform()->lossyScale(), Vector3(1, 3, 1));
  ExpectNear(child->transform()->localScale(), Vector3(0.5f, 1.5f, 0.5f));

  // Without keeping the world placement the local values stay.
  auto other = GameObject::Create("o");
  other->transform()->SetLocalPosition(Vector3(1, 0, 0));
  other->transform()->SetParent(parent->transform(), false);
  ExpectNear(other->transform()->localPosition(), Vector3(1, 0, 0));

  child->transform()->SetParent(nullptr, true);
  ExpectNear(child->transform()->position(), Vector3(1, 2, 3));
  ExpectNear(child->transform()->localScale(), Vector3(1, 3, 1));
}

TEST_F(TransformTest, FindBySiblingPathAndOrder) {
  auto root = GameObject::Create("Root");
  auto make = [&](const char* name, Transform* parent) {
    auto go = GameObject::Create(name);
    go->transform()->SetParent(parent, false);
    return go;
  };
  auto a1 = make("A", root->transform());
  auto a2 = make("A", root->transform());
  auto b = make("B", a2->transform());
  // The first "A" has no "B": the search goes on to the second.
  EXPECT_EQ(root->transform()->Find("A/B"), b->transform());
  EXPECT_EQ(root->transform()->Find("A"), a1->transform());
  EXPECT_EQ(root->transform()->Find("B"), nullptr);
  b->SetActive(false);
  EXPECT_EQ(root->transform()->Find("A/B"), b->transform());  // inactive included

  EXPECT_EQ(a2->transform()->GetSiblingIndex(), 1);
  a2->transform()->SetAsFirstSibling();
  EXPECT_EQ(root->transform()->GetChild(0), a2->transform());
  EXPECT_EQ(a1->transform()->GetSiblingIndex(), 1);
  // A cycle is refused.
  root->transform()->SetParent(b->transform());
  EXPECT_EQ(root->transform()->parent(), nullptr);
}

TEST_F(TransformTest, DestroyingParentDestroysChildren) {
  auto root = GameObject::Create("Root");
  auto child = GameObject::Create("Child");
  child->transform()->SetParent(root->transform());
  DestroyImmediate(root);
  EXPECT_FALSE(child);
  EXPECT_FALSE(GameObject::Find("Child"));
}

}  // namespace
