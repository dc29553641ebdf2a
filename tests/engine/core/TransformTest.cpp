// Transform placement under parents, world-placement-keeping reparenting, paths and sibling order.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "support/EngineTest.h"
#include "support/MathExpect.h"

using namespace engine;

namespace {

class TransformTest : public engine::testing::EngineTest {};

using engine::testing::ExpectNear;

// The children's names in order, checking that each one's sibling index and GetChild agree.
std::vector<std::string> ChildOrder(const Transform* parent) {
  std::vector<std::string> names;
  for (Transform* child : parent->children()) {
    EXPECT_EQ(child->GetSiblingIndex(), static_cast<int32_t>(names.size())) << child->gameObject()->name;
    EXPECT_EQ(parent->GetChild(static_cast<int32_t>(names.size())), child);
    names.push_back(child->gameObject()->name);
  }
  EXPECT_EQ(parent->childCount(), static_cast<int32_t>(names.size()));
  return names;
}

// Records what its parent looks like while it is being destroyed; may first move a sibling away.
class SiblingWatcher : public Behaviour {
 public:
  static inline std::vector<std::string> seen;
  bool record = true;
  Ref<Transform> moveAway;
  void OnDestroy() override {
    if (moveAway) moveAway->SetParent(nullptr);
    if (!record) return;
    Transform* parent = transform()->parent();
    std::string line = std::to_string(transform()->GetSiblingIndex()) + "/" + std::to_string(parent->childCount());
    for (Transform* sibling : parent->children()) line += " " + sibling->gameObject()->name;
    seen.push_back(line);
  }
};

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

// Every other child and a run in the middle go, at the frame's end, at once, or the run at once and
// the rest at the frame's end: the survivors keep their order, and indices, paths and later
// reorders count only them.
TEST_F(TransformTest, DestroyingManyChildrenKeepsSurvivorOrderAndIndices) {
  enum Mode { kDeferred, kImmediate, kRunImmediateRestDeferred };
  for (Mode mode : {kDeferred, kImmediate, kRunImmediateRestDeferred}) {
    SCOPED_TRACE(mode);
    auto parent = GameObject::Create("P");
    Transform* p = parent->transform();
    std::vector<Ref<GameObject>> kids;
    for (int i = 0; i < 20; ++i) {
      auto kid = GameObject::Create("c" + std::to_string(i));
      kid->transform()->SetParent(p, false);
      GameObject::Create("g")->transform()->SetParent(kid->transform(), false);
      kids.push_back(kid);
    }
    std::vector<int> gone{7, 9, 11};
    for (int i = 0; i < 20; i += 2) gone.push_back(i);
    for (int i : gone) {
      if (mode == kImmediate || (mode == kRunImmediateRestDeferred && i % 2 == 1))
        DestroyImmediate(kids[i]);
      else
        Destroy(kids[i]);
    }
    if (mode != kImmediate) {
      // Still there until the frame ends.
      EXPECT_EQ(p->childCount(), mode == kDeferred ? 20 : 17);
      EXPECT_EQ(p->Find("c8/g"), kids[8]->transform()->GetChild(0));
      RunFrames(1);
    }
    EXPECT_EQ(ChildOrder(p), (std::vector<std::string>{"c1", "c3", "c5", "c13", "c15", "c17", "c19"}));
    EXPECT_EQ(p->Find("c13/g"), kids[13]->transform()->GetChild(0));
    EXPECT_EQ(p->Find("c9/g"), nullptr);
    EXPECT_EQ(p->Find("c8"), nullptr);
    EXPECT_EQ(p->GetChild(7), nullptr);

    kids[19]->transform()->SetSiblingIndex(1);
    kids[3]->transform()->SetParent(nullptr);
    GameObject::Create("new")->transform()->SetParent(p);
    kids[1]->transform()->SetAsLastSibling();
    EXPECT_EQ(ChildOrder(p), (std::vector<std::string>{"c19", "c5", "c13", "c15", "c17", "new", "c1"}));
    DestroyImmediate(parent);
    DestroyImmediate(kids[3]);
  }
}

// Callbacks run while the frame's destroys go on see the parent without the children already gone,
// and a sibling moved away meanwhile leaves the indices right.
TEST_F(TransformTest, DestroyCallbacksSeeTheParentWithoutTheChildrenAlreadyGone) {
  SiblingWatcher::seen.clear();
  auto parent = GameObject::Create("P");
  std::vector<Ref<SiblingWatcher>> kids;
  for (const char* name : {"a", "b", "c", "d", "e"}) {
    auto kid = GameObject::Create(name);
    kid->transform()->SetParent(parent->transform(), false);
    kids.push_back(kid->AddComponent<SiblingWatcher>());
  }
  kids[1]->record = false;
  kids[1]->moveAway = kids[0]->transform();
  for (int i : {3, 1, 4}) Destroy(kids[i]->gameObject());
  RunFrames(1);
  EXPECT_EQ(SiblingWatcher::seen, (std::vector<std::string>{"3/5 a b c d e", "1/2 c e"}));
  EXPECT_EQ(ChildOrder(parent->transform()), (std::vector<std::string>{"c"}));
  EXPECT_EQ(kids[0]->transform()->parent(), nullptr);
}

}  // namespace
