// Image helpers.
#include "app/UIUtils.h"

#include "sdk/asset/ResourcesManager.h"

namespace {
// Puts sprites on images: the overloads for a game object find its image, or null, and pass it to
// the image overloads, which do the null check.
engine::Image* ImageOf(engine::GameObject* go) { return go ? go->GetComponent<engine::Image>().get() : nullptr; }
}  // namespace

void UIUtils::SetImage(engine::GameObject* go, const std::string& name) { SetImage(ImageOf(go), name); }

void UIUtils::SetImage(engine::Image* img, const std::string& name) {
  if (!img) return;
  if (name.empty()) {
    img->SetSprite(nullptr);
    return;
  }
  // A failed load keeps the old sprite; only an empty name clears it.
  if (auto sprite = QuenlowSDK::Asset::ResourcesManager::Instance()->LoadResource<engine::Sprite>(name))
    img->SetSprite(std::move(sprite));
}

void UIUtils::SetImage(engine::GameObject* go, std::shared_ptr<engine::Sprite> icon) {
  SetImage(ImageOf(go), std::move(icon));
}

void UIUtils::SetImage(engine::Image* img, std::shared_ptr<engine::Sprite> sprite) {
  // A null sprite is set too, so here it clears the image.
  if (img) img->SetSprite(std::move(sprite));
}

void UIUtils::SetAtlasImage(engine::Image* img, const std::string& atlasName, const std::string& name) {
  if (!img) return;
  // "NormalAtlas" with an empty name clears the image without a lookup.
  if (atlasName.empty() || name.empty()) {
    img->SetSprite(nullptr);
    return;
  }
  if (auto sprite = QuenlowSDK::Asset::ResourcesManager::Instance()->GetSpriteVariant(atlasName, name))
    img->SetSprite(std::move(sprite));
}
