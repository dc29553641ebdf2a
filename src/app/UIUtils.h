// Setting the sprite of an image by sprite, by resource name or from an atlas; each does nothing without an image.
#pragma once
#include <memory>
#include <string>

#include "engine/assets/Sprite.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

class UIUtils {
 public:
  // The image of `go`, then as for an image.
  static void SetImage(engine::GameObject* go, const std::string& name);
  // An empty name clears the sprite; else the sprite resource of that name, when there is one.
  static void SetImage(engine::Image* img, const std::string& name);
  static void SetImage(engine::GameObject* go, std::shared_ptr<engine::Sprite> icon);
  static void SetImage(engine::Image* img, std::shared_ptr<engine::Sprite> sprite);
  // Either name empty clears the sprite; else the atlas's sprite of that name, when there is one.
  static void SetAtlasImage(engine::Image* img, const std::string& atlasName, const std::string& name);
};
