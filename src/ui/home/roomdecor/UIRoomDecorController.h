// "Home/UIRoomDecor": the nodes the player can buy next with their star price, the room's progress and its node
// chests. A buy flies one star per 0.1 s from the star counter to the row (and a key to its chest for a key
// node), then closes the list and lets the decoration main window buy the node.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/routines/Routine.h"
#include "engine/ui/RectTransform.h"
#include "home/model/HomeDataRows.h"
#include "ui/UIWindow.h"
#include "ui/home/roomdecor/RoomDecorItems.h"
#include "ui/homefly/AFlyStar.h"

class Room;

class UIRoomDecorController : public UIWindowController {
 public:
  static constexpr const char* kClose = "Root/BgPopupCommonBig/ButtonClose";
  static constexpr const char* kTitle = "Root/BgPopupCommonBig/Text";
  static constexpr const char* kTopGroup = "Root/TopGroup";
  static constexpr const char* kStarCount = "Root/TopGroup/StarButton/Root/CountText";
  static constexpr const char* kStarIcon = "Root/TopGroup/StarButton/Root/Image";
  static constexpr const char* kSlider = "Root/MiddleGroup/ProgressGroup/Slider";
  static constexpr const char* kContent = "Root/MiddleGroup/Scroll View/Viewport/Content";
  static constexpr const char* kNodeTemplate = "Root/MiddleGroup/Scroll View/Viewport/Content/ArtItemNormal";
  static constexpr const char* kChestTemplate = "Root/MiddleGroup/Scroll View/Viewport/Content/ArtItemBox";
  static constexpr const char* kKeyIcon = "Root/KeyIcon";
  static constexpr float kStarInterval = 0.1f;

  // The open list, null when it is not open.
  static inline engine::Ref<UIRoomDecorController> Instance;

  void Buy(NodeUIItem* item, const TableRoom_Node& data);
  void TakeRoomChest(const RoomRewardJson& data);
  // Buys the listed node with that id as its buy button would; nothing when it is not listed.
  void SimBuy(const std::string& id);
  void UpdateStar();
  void UpdateProgress();
  void FlyStar(int32_t count, engine::Vector3 start, engine::Vector3 end, std::function<void()> callback,
               NodeUIItem* target);
  void FlyKey(engine::Vector3 start, engine::Vector3 end, std::function<void()> callback, NodeChestItem* target);
  void OnCloseClicked();

  const std::vector<std::unique_ptr<NodeUIItem>>& Items() const { return m_Items; }
  const std::vector<std::unique_ptr<NodeChestItem>>& Chests() const { return m_Chests; }
  const std::vector<std::unique_ptr<AFlyStar>>& FlyStars() const { return m_FlyStars; }
  bool Buying() const { return m_Buying; }

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const WindowArgs& args) override;
  void OnDestroy() override;
  // Closes like the close button; while a purchase flies the key waits for it.
  bool OnBack() override;

 private:
  void LateUpdate() override;
  void ClearRows();
  void AfterStars(NodeUIItem* item, TableRoom_Node data);
  void FinishBuy(TableRoom_Node data);
  void ReleaseMask();
  engine::Vector2 RootLocal(engine::Vector3 world) const;
  engine::Routine LaunchStars(int32_t count, engine::Vector2 start, engine::Vector2 end, std::function<void()> callback,
                              NodeUIItem* target);
  engine::Routine KeyFlight(engine::Vector2 start, engine::Vector2 end, std::function<void()> callback,
                            NodeChestItem* target);
  engine::Routine After(float seconds, std::function<void()> then);

  std::vector<std::unique_ptr<NodeUIItem>> m_Items;
  std::vector<std::unique_ptr<NodeChestItem>> m_Chests;
  std::vector<std::unique_ptr<AFlyStar>> m_FlyStars;
  NodeChestItem* m_ChestFly = nullptr;
  engine::Ref<engine::RectTransform> m_Root;
  engine::Ref<engine::GameObject> m_NodeTemplate, m_ChestTemplate, m_Key;
  bool m_Buying = false;
  bool m_MaskShown = false;
};
