// The placeholder look's sprite, material and turn towards the level camera.
#include "triplematch/level/TMatchItemLook.h"

#include <memory>

#include "engine/assets/Material.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/media/SpriteRenderer.h"
#include "engine/assets/SpriteAtlas.h"
#include "triplematch/level/TMatchEnvSystem.h"

// Gives the object its sprite once in Awake and then copies the level camera's rotation in each
// LateUpdate, so the flat shape stays parallel to the view.
ENGINE_REGISTER_COMPONENT(TMatchItemLook);

void TMatchItemLook::Awake() {
  auto renderer = gameObject()->GetComponent<engine::SpriteRenderer>();
  if (!renderer) return;
  renderer->sprite = engine::LoadSprite(sprite);
  // A material already set on the renderer is kept; the diffuse one only fills a gap.
  if (!renderer->sharedMaterial())
    renderer->SetSharedMaterial(std::make_shared<engine::Material>(engine::Shader::Register("Custom/TMatch/Diffuse")));
}

void TMatchItemLook::LateUpdate() {
  if (!faceCamera || !TMatchEnvSystem::HasInstance()) return;
  if (auto camera = TMatchEnvSystem::Instance()->tMatchCamera) transform()->SetRotation(camera->transform()->rotation());
}
