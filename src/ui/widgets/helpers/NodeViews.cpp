// Node helpers by path.
#include "ui/widgets/helpers/NodeViews.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace NodeViews {

// Resolves the path for the other helpers here. A null root gives null, an empty path gives the
// root without a search, and a failed Find gives null, so one null check in a caller covers every
// miss.
engine::GameObject* Node(engine::GameObject* root, const std::string& path) {
  if (!root) return nullptr;
  if (path.empty()) return root;
  auto* t = root->transform()->Find(path);
  return t ? t->gameObject() : nullptr;
}

void Show(engine::GameObject* root, const std::string& path, bool visible) {
  if (auto* go = Node(root, path)) go->SetActive(visible);
}

void SetText(engine::GameObject* root, const std::string& path, const std::string& text) {
  if (auto* go = Node(root, path))
    if (auto t = go->GetComponent<engine::Text>()) t->SetText(text);
}

void SetSprite(engine::GameObject* root, const std::string& path, std::shared_ptr<engine::Sprite> sprite) {
  if (auto* go = Node(root, path))
    if (auto img = go->GetComponent<engine::Image>()) img->SetSprite(std::move(sprite));
}

// A missing node and a node without an Animator both end in null, so the caller can't tell them
// apart.
engine::Animator* AnimatorAt(engine::GameObject* root, const std::string& path) {
  auto* go = Node(root, path);
  return go ? go->GetComponent<engine::Animator>().get() : nullptr;
}

}  // namespace NodeViews
