// Shows the drawing part of an element only while the interface camera can see its collider.
#include "ui/widgets/helpers/UIRenderVisible.h"

#include <optional>

#include "engine/core/Camera.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/routines/Wait.h"
#include "ui/UIRoot.h"

void UIRenderVisible::Start() {
  box = GetComponent<engine::BoxCollider2D>();
  if (!firstChild)
    if (engine::Transform* node = transform()->Find("RenderNode")) firstChild = node->gameObject();
  openAABB = true;
  StartCoroutine(Check());
}

bool UIRenderVisible::SeenByCamera(const std::array<engine::Plane, 6>* planes) const {
  if (!planes || !box) return true;
  return engine::GeometryUtility::TestPlanesAABB(*planes, box->bounds());
}

engine::Routine UIRenderVisible::Check() {
  co_await engine::WaitForEndOfFrame{};
  co_await engine::WaitForEndOfFrame{};
  // The interface camera does not move: its planes are taken once per run of the check.
  std::optional<std::array<engine::Plane, 6>> planes;
  if (UIRoot::HasInstance())
    if (engine::Camera* camera = UIRoot::Instance()->mUICamera.get())
      planes = engine::GeometryUtility::CalculateFrustumPlanes(*camera);
  while (openAABB && firstChild) {
    firstChild->SetActive(SeenByCamera(planes ? &*planes : nullptr));
    co_await engine::NextFrame{};
  }
}

void UIRenderVisible::ForceActive() {
  openAABB = false;
  if (firstChild) firstChild->SetActive(true);
  StartCoroutine(ResumeCheck());
}

engine::Routine UIRenderVisible::ResumeCheck() {
  co_await engine::WaitForSeconds{5.0f};
  openAABB = true;
  StartCoroutine(Check());
}

ENGINE_REGISTER_COMPONENT(UIRenderVisible);
