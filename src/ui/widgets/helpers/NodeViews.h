// Small node helpers for windows: show, text and sprite by path below a node.
#pragma once
#include <memory>
#include <string>

#include "engine/assets/Sprite.h"
#include "engine/core/GameObject.h"
#include "engine/media/Animator.h"

namespace NodeViews {

// Each does nothing when the node at `path` (empty: `root` itself) is missing.
void Show(engine::GameObject* root, const std::string& path, bool visible);
void SetText(engine::GameObject* root, const std::string& path, const std::string& text);
void SetSprite(engine::GameObject* root, const std::string& path, std::shared_ptr<engine::Sprite> sprite);
engine::GameObject* Node(engine::GameObject* root, const std::string& path);
engine::Animator* AnimatorAt(engine::GameObject* root, const std::string& path);
// The node's component of type T, or null when the node or the component is missing.
template <typename T>
engine::Ref<T> ComponentAt(engine::GameObject* root, const std::string& path) {
  engine::GameObject* go = Node(root, path);
  return go ? go->GetComponent<T>() : engine::Ref<T>();
}

}  // namespace NodeViews
