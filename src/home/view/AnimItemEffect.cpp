// Placing an item effect's objects and applying its particle variants.
#include "home/view/AnimItemEffect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/media/ParticleSystem.h"
#include "home/view/ParticleSystemVariants.h"

namespace Home::Core {

// Captures the placement, active flags and particle settings of an effect's objects as variants
// keyed by path, and applies them to an instance. Variants fills both lists from an authored tree;
// Cover writes them back, placements first. Both find objects through GetNode, which matches child
// names segment by segment, takes the first child of a given name and gives null when a segment
// has no match. The first segment is skipped unchecked, so paths work whatever the given root is
// called.
engine::Transform* AnimItemEffect::GetNode(engine::Transform* transform, const std::string& path) {
  if (!transform) return nullptr;
  size_t start = path.find('/');
  if (start == std::string::npos) return transform;
  engine::Transform* at = transform;
  while (start != std::string::npos) {
    size_t next = path.find('/', start + 1);
    // For "Root/A/B", start 4 and next 6 give "A"; then start 6 and no next give "B".
    std::string_view segment(path.data() + start + 1, (next == std::string::npos ? path.size() : next) - start - 1);
    engine::Transform* found = nullptr;
    for (auto* child : at->children())
      if (child && child->gameObject()->name == segment) {
        found = child;
        break;
      }
    if (!found) return nullptr;
    at = found;
    start = next;
  }
  return at;
}

void AnimItemEffect::Cover(engine::Transform* transform) const {
  if (!transform) return;
  for (const auto& variant : transformVariants) {
    auto* node = GetNode(transform, variant.path);
    // A path absent from this tree is skipped, so the other variants still apply.
    if (!node) continue;
    node->SetLocalPosition(variant.pos);
    node->SetLocalRotation(engine::Quaternion::Euler(variant.rot));
    node->SetLocalScale(variant.scale);
    // Variants records the root as well, so its flag can be set here, before the particle step
    // reads it.
    node->gameObject()->SetActive(variant.active);
  }
  engine::GameObject* root = transform->gameObject();
  // The root is held inactive while the particle systems change; a variant text that does not read ends here
  // with its error and leaves the root inactive.
  const bool active = root->activeSelf();
  root->SetActive(false);
  for (const auto& variant : particleSystemVariants) {
    auto* node = GetNode(transform, variant.path);
    if (!node) continue;
    auto ps = node->gameObject()->GetComponent<engine::ParticleSystem>();
    if (!ps) continue;
    ParticleSystemVariantUtils::Deserialize(*ps, VariantJson::ParseOrdered(variant.json));
  }
  root->SetActive(active);
}

void AnimItemEffect::Variants(engine::Transform* source, engine::Transform* main) {
  // A missing tree leaves the earlier capture in place; otherwise both lists are rebuilt.
  if (!source || !main) return;
  transformVariants.clear();
  auto record = [&](engine::Transform* t, std::string path) {
    TransformVariant v;
    v.path = std::move(path);
    v.active = t->gameObject()->activeSelf();
    v.pos = t->localPosition();
    v.rot = t->localEulerAngles();
    v.scale = t->localScale();
    transformVariants.push_back(std::move(v));
  };
  record(main, objectName);
  for (auto* child : main->children()) {
    if (!child) continue;
    std::string childPath = objectName + "/" + child->gameObject()->name;
    record(child, childPath);
    for (auto* grandchild : child->children())
      if (grandchild) record(grandchild, childPath + "/" + grandchild->gameObject()->name);
  }
  particleSystemVariants.clear();
  for (const auto& v : transformVariants) {
    auto* from = GetNode(source, v.path);
    auto* to = GetNode(main, v.path);
    // An object gets a particle variant only if both trees have it under the same path with a
    // particle system on each side.
    if (!from || !to) continue;
    auto a = from->gameObject()->GetComponent<engine::ParticleSystem>();
    auto b = to->gameObject()->GetComponent<engine::ParticleSystem>();
    if (!a || !b) continue;
    particleSystemVariants.push_back({v.path, ParticleSystemVariantUtils::Serialize(*a, *b)});
  }
}

}  // namespace Home::Core
