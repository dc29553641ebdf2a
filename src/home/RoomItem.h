// One decoration choice of a room node, its graphic, and the room's background graphic.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "economy/ItemData.h"
#include "engine/assets/Serialization.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/media/Animator.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "home/view/HomeViewConfig.h"

namespace engine {
class Camera;
class Sprite;
class SpriteRenderer;
}  // namespace engine

class Room;
class RoomNode;
class RoomItem;

// Drawing layers of a room's art.
enum class RoomResLayer : int32_t { Room = 0, Item = 1 };

// A piece of room art: the sprite it shows and the polygon (local units, x and y pairs) a tap hits.
class RoomArtPiece : public engine::Behaviour {
 public:
  std::string sprite;  // a sprite resource path, "SpriteAtlas/RoomArt<room resource id>/<name>"
  std::vector<float> polygon;
  ENGINE_SERIALIZE(RoomArtPiece, sprite, polygon);

  void Awake() override;
  bool Contains(const engine::Vector3& worldPoint) const;
};

// The drawn form of one item: its art under the node's object, placed at the item's offset, with the item's
// effects under its first part and its animator playing the item's named states.
class RoomItemGraphic {
 public:
  RoomItemGraphic(RoomItem* item, engine::Vector2 offset);
  ~RoomItemGraphic();

  void SetItemSprite(engine::Vector2 offset);
  // Design pixels to a screen point: the room's current view fills the screen.
  static engine::Vector3 ConvertOffsetToScreenPos(engine::Camera* camera, float x, float y);
  void UpdateWorldPos();
  engine::Vector3 ScreenPos() const { return screenPos_; }
  engine::Vector3 WorldPosition() const { return worldPos_; }
  engine::Vector2 Offset() const { return offset_; }
  bool IsReady() const { return instance_ != nullptr; }
  std::vector<std::shared_ptr<engine::Sprite>> GetSprites() const;
  void SetLastRender(const std::vector<std::shared_ptr<engine::Sprite>>& sprites);
  void OnlyShowPart(const std::string& path);
  void ShowSubPart(const std::string& path) { SetPartActive(path, true); }
  void HideSubPart(const std::string& path) { SetPartActive(path, false); }
  bool TouchTest(float x, float y) const;
  // "appear", calling back after its clip (at once without an animator).
  void OnAppear(std::function<void()> cb);
  // A state that calls back when it ends, or after `time` when that is shorter (time <= 0: no cap). Without an
  // animator the callback follows after `time`, or at once without a cap.
  void PlayTimed(const char* animation, std::function<void()> cb, float time);
  void OnChangeDifferentItem(std::function<void()> cb, float time) { PlayTimed("first_confirm", std::move(cb), time); }
  void OnDisappearItem(std::function<void()> cb, float time) { PlayTimed("disappear", std::move(cb), time); }
  void OnReplaceonfirm(std::function<void()> cb, float time) { PlayTimed("replace_confirm", std::move(cb), time); }
  void OnConfirm(std::function<void()> cb, float time) { PlayTimed("confirm", std::move(cb), time); }
  void OnFade(std::function<void()> cb, float time) { PlayTimed("fade", std::move(cb), time); }
  // "clean", calling back after its clip; without an animator after `time`.
  void Clean(std::function<void()> cb, float time);
  void OnTap() { TryPlayAni("Tap"); }
  void OnSelected() { TryPlayAni("Choice"); }
  void OnDeSelect() { TryPlayAni("Normal"); }
  void TryPlayAni(const std::string& name);
  // While the decoration window is open: the experience label of the fly effect and, 0.8 s later, its sound.
  // `callback` is not called.
  void PlayFlyExpAnimation(std::function<void()> callback);
  void Clear();
  engine::GameObject* Instance() const { return instance_.get(); }
  engine::Animator* Animator() const { return animator_.get(); }

 private:
  void SetPartActive(const std::string& path, bool active);
  void AddEffects();
  void AddAnimator();

  RoomItem* item_;
  engine::Vector2 offset_;
  engine::Vector3 screenPos_;
  engine::Vector3 worldPos_;
  engine::Ref<engine::GameObject> instance_;
  std::vector<engine::Ref<engine::SpriteRenderer>> renderers_;
  std::vector<engine::Ref<RoomArtPiece>> pieces_;
  engine::Ref<engine::Animator> animator_;
};

class RoomItem {
 public:
  enum Status : int32_t { Lock = -1, UnBuy = 0, Received = 2 };

  RoomItem(const Home::Core::RoomItemCfg& config, RoomNode* node);
  ~RoomItem();

  const std::string& Id() const { return _graphicConfig.id; }
  RoomNode* Node() const { return _node; }
  Room* room() const;
  bool IsOld() const { return _graphicConfig.oldFurItemCfg.isOld; }
  const std::string& Controller() const { return _graphicConfig.animItemCfg.controller; }
  const std::vector<Home::Core::AnimItemEffect>& Effects() const { return _graphicConfig.animItemCfg.effects; }
  const Home::Core::RoomItemCfg& Config() const { return _graphicConfig; }
  std::vector<ItemData>& Price() { return _price; }
  int32_t ItemStatus() const { return _status; }
  void SetItemStatus(int32_t status) { _status = status; }
  std::shared_ptr<engine::Sprite> Icon();
  static std::shared_ptr<engine::Sprite> GetItemIcon(const std::string& itemId, int32_t roomResId);
  static int64_t parseNodeID(const std::string& itemId);

  engine::Vector3 ScreenPos() const;
  engine::Vector2 Offset() const;
  engine::Vector3 WorldPosition();
  bool checkParentNode(const std::string& itemId);
  engine::Vector2 ComputeOffset();
  void UpdateSpriteAndOffset();
  void CheckTriggeredSubPart();
  std::optional<std::vector<std::shared_ptr<engine::Sprite>>> GetSprites() const;
  void SetLastRender(const std::vector<std::shared_ptr<engine::Sprite>>& sprites);
  bool IsReady() const { return _graphic && _graphic->IsReady(); }
  bool HasGraphic() const { return _graphic != nullptr; }
  RoomItemGraphic* Graphic() const { return _graphic.get(); }
  void OnlyShowPart(const std::string& path);
  void HidePart(const std::vector<std::string>& paths);
  void ShowPart(const std::vector<std::string>& paths);
  void PendingReceived();
  void ClearGraphic();
  void SaveSelection();
  bool TouchTest(engine::Vector2 screenPoint) const;
  void UpdateWorldPos();

  void OnTap();
  void OnSelected();
  void OnDeSelect();
  void TryAppear(std::function<void()> callback);
  void OnChangeDifferentItem(std::function<void()> callback, float time);
  void OnReplaceConfirm(std::function<void()> callback, float time);
  void OnConfirm(std::function<void()> callback, float time);
  void OnFade(std::function<void()> callback, float time);
  void OnDisappearItem(std::function<void()> callback, float time);
  void Clean(std::function<void()> callback, float time);
  void TryPlayAni(const std::string& name);

 private:
  std::unique_ptr<RoomItemGraphic> _graphic;
  RoomNode* _node;
  Home::Core::RoomItemCfg _graphicConfig;
  std::vector<ItemData> _price;
  std::shared_ptr<engine::Sprite> _icon;
  int32_t _status = 0;
};

// The room's background: its art object under the room's root object.
class RoomGraphic {
 public:
  explicit RoomGraphic(Room* room);
  bool IsReady() const { return !_bgSprites.empty(); }
  void Dispose();
  engine::Transform* transform() const { return root_ ? root_->transform() : nullptr; }

 private:
  engine::Ref<engine::GameObject> root_;
  Room* _room;
  std::vector<engine::Ref<engine::SpriteRenderer>> _bgSprites;
};
