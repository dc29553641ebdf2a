// The rows of the room decoration list: a node to buy with its star price, name, icon and key mark, and a node
// chest with the count of key nodes still missing.
#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "home/model/HomeDataRows.h"

class Room;
class UIRoomDecorController;

class NodeUIItem {
 public:
  static constexpr const char* kHitEffect = "Effect/Prefabs/ep_UICommon_hit02";
  static constexpr const char* kHitSound = "Sfx_star";

  void Init(engine::GameObject* go, std::shared_ptr<TableRoom_Node> data, UIRoomDecorController* parent,
            bool is_key_node);
  void OnBuyClicked();
  engine::Transform* GetStarIcon() const;
  // Where the key mark was, before it is hidden.
  engine::Vector3 HideKey();
  void ShowEffect();

  bool IsKeyNode() const { return m_IsKeyNode; }
  const TableRoom_Node& Data() const { return *_data; }
  engine::GameObject* gameObject() const { return _go.get(); }

 private:
  engine::Ref<engine::GameObject> _go;
  std::shared_ptr<TableRoom_Node> _data;
  UIRoomDecorController* _parent = nullptr;
  engine::Ref<engine::Transform> _eff_root;
  bool m_IsKeyNode = false;
};

class NodeChestItem {
 public:
  void Init(engine::GameObject* go, const RoomRewardJson& data, UIRoomDecorController* parent, Room* room);
  void UpdateKey();
  void OnOpenClicked();
  bool IsNodeAKey(int32_t node_id) const;
  engine::Vector3 GetIconScreenPos() const;
  void GainKey();
  void ShowEffect();

  int32_t LeftKey() const { return left_key; }
  const RoomRewardJson& Data() const { return _data; }
  engine::GameObject* gameObject() const { return _go.get(); }

 private:
  engine::Ref<engine::GameObject> _go;
  RoomRewardJson _data;
  UIRoomDecorController* _parent = nullptr;
  engine::Ref<engine::Transform> _eff_root;
  int32_t left_key = 0;
};

// The hit effect and its sound under `root`.
void PlayRoomDecorHit(engine::Transform* root);
