// One room of the home in play: its nodes, host layers, suggestions, node buying, camera and progress.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <tsl/ordered_map.h>

#include "engine/core/Camera.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "home/RoomData.h"
#include "home/RoomItem.h"
#include "home/RoomNode.h"

class Room {
 public:
  enum class Status : int32_t { Out = 0, Waiting = 1, SelectUIShowing = 2 };

  static constexpr int32_t QUEUE_BASE_BG = 0;
  static constexpr int32_t QUEUE_BASE_ITEM = 10;
  static constexpr float GRAPHIC_BASE_Z = 10.0f;
  static constexpr int32_t COMING_SOON_ROOM = 99;
  static constexpr const char* ANI_FIRST_CONFIRM = "first_confirm";
  static constexpr const char* ANI_TAP = "Tap";
  static constexpr const char* ANI_CHOICE = "Choice";
  static constexpr const char* ANI_CONFIRM = "confirm";
  static constexpr const char* ANI_FADE = "fade";
  static constexpr const char* ANI_TRANSPORT = "transport";
  static constexpr const char* ANI_NORMAL = "Normal";
  static constexpr const char* ANI_CLEAN = "clean";
  static constexpr const char* ANI_APPEAR = "appear";
  static constexpr const char* ANI_REPLACE_CONFIRM = "replace_confirm";
  static constexpr const char* ANI_DISAPPEAR = "disappear";
  // How long the replay gives each step's animation.
  static constexpr float REVIEW_STEP_TIME = 0.3f;

  explicit Room(int32_t roomId);
  ~Room();
  Room(const Room&) = delete;
  Room& operator=(const Room&) = delete;

  int32_t Id() const { return _roomId; }
  int32_t ResId() const { return _data->GetRoomResID(); }
  RoomData* Data() const { return _data.get(); }
  engine::Camera* Camera() const { return _camera.get(); }
  void SetCamera(engine::Camera* camera) { _camera = engine::Ref<engine::Camera>(camera); }
  int32_t CurHostLayer() const { return m_CurHostLayer; }
  int32_t NodeCount() const { return static_cast<int32_t>(_nodeDic.size()); }
  const tsl::ordered_map<int64_t, std::unique_ptr<RoomNode>>& AllNodesDic() const { return _nodeDic; }
  Status RoomStatus() const { return _status; }
  void SetRoomStatus(Status status) { _status = status; }
  bool IsToBeContinuedRoomLevel() const { return _data->IsToBeContinuedRoomLevel(); }
  const tsl::ordered_map<int32_t, std::shared_ptr<TableRoom_Node>>& SuggestNodes() const { return _suggestNodeDic; }
  // Whether a suggested node's build bubble stands in the room outside the preview: a node of several prices
  // always (it is sold in its row), an open node while the wallet holds its price.
  bool ShowsBuildBubble(const TableRoom_Node& row) const;
  engine::Transform* transform() const { return _graphic ? _graphic->transform() : nullptr; }
  bool HasGraphic() const { return _graphic != nullptr; }

  void InitGraphic();
  void ClearGraphic();
  bool IsCurrentRoomReady() const;
  // The built node, or null after one error line.
  RoomNode* GetNode(int64_t nodeId) const;
  // The built node, or null without a word (for the lookups that expect misses).
  RoomNode* FindBuiltNode(int64_t nodeId) const;
  void SetItem(int64_t nodeId, const std::string& itemId, bool change);
  void SetSelectedItem(int64_t nodeId, const std::string& itemId);
  void BuyItem(int64_t nodeId, const std::string& itemId);
  void BuyNode(int64_t nodeId, std::function<void()> cleanCallback = nullptr);
  void NodeItemChanged(int64_t nodeId);
  void CheckNodePartAlong();
  void CheckTriggeredSubPart();
  void UpdateNodeIfParentIs(int64_t nodeId);
  void UpdateCurrentSuggestNode();
  void ResetHostLayer();
  void SetHostLayer(int32_t layer, bool force);
  // Shows the built nodes of the current host layer and hides the others.
  void ApplyHostLayerVisibility();
  bool HasUnlockedNodesAtLayer(int32_t layer) const;
  static void OutStatus();
  static void WaitingStatus();
  std::string GetNodeFirstItem(int32_t nodeId) const;
  int32_t GetNodeItemType(int32_t nodeId) const;

  // Camera, focus and taps.
  void initCamera();
  static void resetCamera();
  float CalculateOrthographicSize(float width, float height) const;
  float CameraOrthographicSize() const { return _cameraOrthographicSize; }
  float GetVerticalRatio() const { return _cameraOrthographicSize / 5.11f; }
  void FocusOn(RoomNode* node, std::function<void()> callback);
  void FocusOff();
  RoomNode* TapTest(engine::Vector3 point);
  engine::Vector3 GetRoomNodeScreenPos(int64_t nodeId) const;
  static float DesignWidth() { return _dynamicDesignWidth; }
  static float DesignHeight() { return _dynamicDesignHeight; }
  static engine::Vector2 CenterPosition() { return _dynamicCenterPosition; }
  static void ResetStatics();

  // Progress over the main nodes, the finish chest and the replay.
  bool IsAllMainNodesFinished() const;
  int32_t GetMainNodesCount() const;
  float GetMainNodesFinishPercent() const;
  std::string GetMainNodesFinishString() const;
  bool HasDecor2Do() const;
  void TryFinishRoom();
  // Grants the chest's rewards, records it as taken and commits both at once; gives the rewards granted
  // (none when it was taken before or has no row).
  std::vector<ResData> TakeChest(int32_t rewardId);
  // Set by the window layer: shows rewards already granted in the chest window (the small chest of a node
  // chest or the big one of a finished room) and runs `then` once after it has closed.
  static inline std::function<void(const std::vector<ResData>& rewards, bool isSmall, std::function<void()> then)>
      ShowChestRewards;
  // Set by the window layer: opens the finish window, which runs `closeCB` once after its close.
  static inline std::function<void(std::function<void()> closeCB)> ShowRoomFinish;
  void Return2Init();
  void ReviewInstall(std::function<void()> callback);
  void DebugFinish();
  // Sends the room's node-reward rows as reward mail.
  void DebugSendReward();
  void DebugGetNodes();

  const float DESIGN_WIDTH = 864.0f;
  const float DESIGN_HEIGHT = 1720.0f;

 private:
  void GiveNodeAlong(int64_t nodeId);
  int32_t OwnedMainNodes() const;
  bool CanCollectNodeReward() const;
  bool HeldAnyItem(const TableRoom_Node& row, const QuenlowSDK::Storage::StorageList<std::string>& items) const;

  std::unique_ptr<RoomGraphic> _graphic;
  std::unique_ptr<RoomData> _data;
  engine::Ref<engine::Camera> _camera;
  int32_t _roomId = 0;
  tsl::ordered_map<int64_t, std::unique_ptr<RoomNode>> _nodeDic;
  float _cameraOrthographicSize = 0.0f;
  Status _status = Status::Out;
  int32_t m_CurHostLayer = 0;
  tsl::ordered_map<int64_t, std::vector<int64_t>> m_ItemOfNodeTriggerOtherParts;
  tsl::ordered_map<int32_t, std::shared_ptr<TableRoom_Node>> _suggestNodeDic;

  static engine::Vector2 _dynamicCenterPosition;
  static float _dynamicDesignWidth;
  static float _dynamicDesignHeight;
};
