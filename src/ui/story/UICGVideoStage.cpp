// Lends the intro video the window root to play over and the world root's black cover.
#include "engine/core/GameObject.h"
#include "home/story/CGVideoManager.h"
#include "ui/UIRoot.h"

namespace {

[[maybe_unused]] const bool kStaged = [] {
  CGVideoManager::SetStage({
      [] { return UIRoot::Instance()->mRoot ? UIRoot::Instance()->mRoot->transform() : nullptr; },
      []() -> engine::GameObject* {
        auto& world = UIRoot::Instance()->worldRoot;
        engine::Transform* mask = world ? world->transform()->Find("BlackMask") : nullptr;
        return mask ? mask->gameObject() : nullptr;
      },
  });
  return true;
}();

}  // namespace
