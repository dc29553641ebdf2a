// The message box with a title, a picture and an animated story character.
#pragma once
#include "engine/ui/Graphic.h"
#include "ui/windows/UIMsgBoxController.h"

class UIMsgBoxWithTextureController : public UIMsgBoxController {
 public:
  static void Popup(const PopupInfo& info);

 protected:
  void PrivateAwake() override;

 private:
  void ApplyTextured(const PopupInfo& info);
  engine::Ref<engine::Image> _img;
};
