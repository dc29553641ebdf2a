// Loading story characters and restarting their animation.
#include "framework/utils/CommonUtilsSpine.h"

#include "engine/assets/Prefab.h"
#include "engine/core/GameObject.h"
#include "engine/routines/Routine.h"
#include "framework/utils/CommonUtilsLog.h"
#include "framework/utils/CommonUtilsTween.h"
#include "sdk/asset/ResourcesManager.h"

namespace CommonUtils {

using engine::skeleton::SkeletonGraphic;

namespace {

// Creates skeletal characters from prefabs and restarts their animation. Both public loaders end
// here: the prefab is loaded, instantiated under the root, optionally renamed and turned, and its
// action is either started by a routine one frame later or stored as the starting animation.
// ResetSpineAnim later reads that stored name. A caller has to expect null, since a missing
// prefab, instance or graphic each ends the load.
SkeletonGraphic* LoadSpine(const std::string& path, const std::string& logName, const std::string* rename,
                           const std::string& action, engine::Transform* root, bool flip, engine::Behaviour* cm) {
  auto prefab = QuenlowSDK::Asset::ResourcesManager::Instance()->LoadResource<engine::Prefab>(path);
  if (!prefab) {
    LogError("Load Spine " + logName + " Error", false);
    return nullptr;
  }
  engine::Ref<engine::Transform> parent(root);
  auto instance = engine::Instantiate(prefab, parent.get());
  if (!instance) return nullptr;
  if (rename) instance->name = *rename;
  if (flip) instance->transform()->SetLocalEulerAngles(engine::Vector3(0, 180, 0));
  engine::Ref<SkeletonGraphic> graphic = instance->GetComponent<SkeletonGraphic>();
  if (!graphic) return nullptr;
  engine::Ref<engine::Behaviour> host(cm);
  // Without a live host there is no routine to wait on: the action becomes the starting animation.
  if (parent && parent->gameObject()->activeInHierarchy() && host && host->gameObject()->activeInHierarchy()) {
    // The graphic is tested again inside the routine, because it may be gone or have no animation
    // state by the time the frame has passed.
    host->StartCoroutine(DelayWorkFrame(1, [graphic, action] {
      if (!graphic || !graphic->animationState()) return;
      graphic->animationState()->SetAnimation(1, action, true);
    }));
  } else {
    graphic->startingAnimation = action;
  }
  return graphic.get();
}

}  // namespace

// "hero" loads "Prefabs/StorySpine/hero" and names the instance "hero".
SkeletonGraphic* LoadSpineData(const std::string& spine_name, const std::string& action, engine::Transform* root,
                               bool flip, engine::Behaviour* cm) {
  return LoadSpine("Prefabs/StorySpine/" + spine_name, spine_name, &spine_name, action, root, flip, cm);
}

SkeletonGraphic* LoadSpineAtPath(const std::string& path, const std::string& action, engine::Transform* root,
                                 bool flip, engine::Behaviour* cm) {
  return LoadSpine(path, path, nullptr, action, root, flip, cm);
}

// Plays the graphic's starting animation, not an action the loader put on track 1; clearing the
// tracks removes that action.
void ResetSpineAnim(engine::Transform* node, float time) {
  engine::Ref<engine::Transform> t(node);
  if (!t) return;
  auto graphic = t->gameObject()->GetComponent<SkeletonGraphic>();
  if (!graphic || !graphic->animationState()) return;
  auto* state = graphic->animationState();
  state->ClearTracks();
  // A starting name the skeleton lacks leaves the tracks clear, as initialising does.
  if (!state->data()->FindAnimation(graphic->startingAnimation)) return;
  // Setting the time on the new track entry makes the animation begin partway through.
  state->SetAnimation(0, graphic->startingAnimation, false)->trackTime = time;
}

}  // namespace CommonUtils
