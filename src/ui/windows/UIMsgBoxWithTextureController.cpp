// Textured message box.
#include "ui/windows/UIMsgBoxWithTextureController.h"

#include "engine/assets/Resources.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/SpriteAtlas.h"
#include "framework/utils/CommonUtilsSpine.h"
#include "home/CommonUtilsStory.h"
#include "sdk/asset/ResourcesManager.h"
#include "ui/UIManager.h"
#include "framework/core/UINameConst.h"

// Opens the textured box and fills it from the same PopupInfo as the plain one, adding a title and
// a picture. PrivateAwake finds the parts and places the character, then ApplyTextured sets them;
// confirm, close and back run the base class's handlers on the callbacks stored here.
void UIMsgBoxWithTextureController::Popup(const PopupInfo& info) {
  auto* box = dynamic_cast<UIMsgBoxWithTextureController*>(
      UIManager::Instance()->OpenHomeWindow(UINameConst::UIMsgBoxWithTexture));
  if (box) box->ApplyTextured(info);
}

void UIMsgBoxWithTextureController::ApplyTextured(const PopupInfo& info) {
  _onButtonOk = info.onButtonOk;
  _onButtonCancel = info.onButtonCancel;
  if (_goClose) _goClose->SetActive(info.showClose);
  _canBackClose = info.canBackClose;
  if (_txtTitle) _txtTitle->SetText(info.title);
  if (_txtContent) _txtContent->SetText(info.content);
  if (_txtOk) _txtOk->SetText(info.txtOk);
  // Only the picture is left to set from here on, so a box without the image still has its texts
  // and callbacks.
  if (!_img) return;
  // A path that is set but does not load leaves the present picture; the atlas is not tried in its
  // place.
  if (!info.imgPath.empty()) {
    if (auto sprite = QuenlowSDK::Asset::ResourcesManager::Instance()->LoadResource<engine::Sprite>(info.imgPath))
      _img->SetSprite(sprite);
  } else if (!info.atlasName.empty() && !info.imgName.empty()) {
    // A missing atlas or sprite also leaves the picture as it was.
    if (auto atlas = engine::Resources::Load<engine::SpriteAtlas>(info.atlasName))
      if (auto sprite = atlas->GetSprite(info.imgName)) _img->SetSprite(sprite);
  }
}

// The base version is not called, because its paths belong to the other layout; each part and
// button used here is bound anew.
void UIMsgBoxWithTextureController::PrivateAwake() {
  _txtTitle = engine::Ref<engine::Text>(GetItem<engine::Text>("Root/TitleText"));
  _txtContent = engine::Ref<engine::Text>(GetItem<engine::Text>("Root/DescriptionText"));
  _txtOk = engine::Ref<engine::Text>(GetItem<engine::Text>("Root/ConfirmButton/Text"));
  _img = engine::Ref<engine::Image>(GetItem<engine::Image>("Root/Icons/Golds"));
  _goClose = engine::Ref<engine::GameObject>(GetItem("Root/CloseButton"));
  BindEvent("Root/ConfirmButton", [this] { OnConfirm(); });
  BindEvent("Root/CloseButton", [this] { OnCancel(); });
  if (auto* person = FindObj("Root/Middle/Person/Person"))
    CommonUtils::CreateSpineNpcAt(person->transform(), 3, "idle", false, this);
}

ENGINE_REGISTER_COMPONENT(UIMsgBoxWithTextureController, UIMsgBoxController);
