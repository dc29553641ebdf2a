// The decoration main window, the room layer of the home screen: one bubble over each suggested node, the
// purchase of a node (panel, price, room model, first choice), the choice row, the return to waiting after a
// choice and the replay of the room's decoration. The node taps' rules are the headless DecorationTapFlow's; the
// window shows what it asks for.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/EventDispatcher.h"
#include "home/decoration/DecorationTapFlow.h"
#include "home/model/HomeDataRows.h"
#include "home/decoration/BubbleFDG.h"
#include "ui/UIWindow.h"
#include "ui/home/decoration/UIBubble.h"
#include "ui/home/decoration/UIItemGroup.h"
#include "ui/home/decoration/UINodePurcharsePanel.h"

class RoomNode;
class UIMainGroupController;

class UIDecorationMainController : public UIWindowController, private DecorationTapView {
 public:
  using DecoStatus = DecorationTapFlow::DecoStatus;
  enum class Offset : int32_t { TopLeft = 0, Top = 1, TopRight = 2, BottomLeft = 3, Bottom = 4, BottomRight = 5 };
  static constexpr float autoPlayDuration = 30.0f;
  static constexpr float kBackShownY = -300.0f;
  static constexpr float kBackHiddenY = -460.0f;

  // The open window, null when it is not open.
  static inline engine::Ref<UIDecorationMainController> Instance;

  DecoStatus Status() const { return _flow.Status(); }
  void SetStatus(DecoStatus status) { _flow.SetStatus(status); }
  bool PreviewMode() const { return _flow.Status() == DecoStatus::Preview; }
  UIMainGroupController* MainGroup() const;

  void UpdateBubbles();
  void showAllBubbles(bool show);
  void BuyNode(const TableRoom_Node& nodeConfig);
  // A pointer release at a point that hits no node: cancels a running choice.
  void CancelSelect() { onPointerUp(engine::Vector3(-50000.0f, -50000.0f, 0.0f)); }
  void ResetCurrentSelectPanel();
  void ShowNewBubble(int64_t nodeId, bool animate);
  void showBubble(int32_t nodeId, bool show);
  void hideAllBubbles();
  void clearBubbles();
  void onButtonSetting();
  void GuideClickBubble(const std::string& param);
  void GuideClickBuyNode(const std::string& param);
  bool OnExternalClickIn(engine::Vector3 screenPos);
  void onPointerUp(engine::Vector3 position);

  UIBubble* Bubble(int32_t nodeId) const;
  UIItemGroup* SelectPanel() const { return _selectPanel.get(); }
  UINodePurcharsePanel* PurchasePanel() const { return _uiBubbleOperation.get(); }
  RoomNode* SelectedNode() const { return _flow.SelectedNode(); }
  // While the choice row shows: the node it previews, as the room draws it.
  std::vector<engine::Rect> ShownSceneRects() const override;

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const WindowArgs& args) override;
  void OnCloseWindow(bool destroy) override;
  void OnDestroy() override;
  void Update() override;
  // The choice row cancels its preview (when it may), the purchase panel closes; with neither, the key passes on
  // to the home screen.
  bool OnBack() override;

 private:
  void onBubbleClick(UIBubble* bubble, const std::shared_ptr<TableRoom_Node>& row, bool show_close);
  bool showNodePanel(const std::shared_ptr<TableRoom_Node>& row, bool is_node_buy);
  void showNodeItems(const std::shared_ptr<TableRoom_Node>& row, bool is_node_buy);
  void onNodeBuy(UIBubble* bubble, const std::shared_ptr<TableRoom_Node>& row);
  void onEvent(UIItemGroup::Event e);
  void OnDisplayBackBtnClick();
  void AniShowBackBtn(bool show);
  void OnReviewCurRoomDecor();
  UIBubble* getOrCreateBubble(const std::shared_ptr<TableRoom_Node>& row);
  void updateBubbleSatus(UIBubble* bubble, int32_t id);
  void updateBubbleOperationPositions(engine::Transform* target);
  void SetOpenBubbleOperationPanelPos(engine::Vector3 local);
  void onFDGSetPosition(int32_t nodeId, const Home::Story::AbstractVector& position);
  void InstallAutoItem(const std::shared_ptr<TableRoom_Node>& row);
  static void MaskForHalfASecond();
  // What the tap flow asks to show.
  void HideBubbles() override { hideAllBubbles(); }
  void ShowChoice(const std::shared_ptr<TableRoom_Node>& row, bool isNodeBuy, bool showClose) override;
  void ShowPurchase(const std::shared_ptr<TableRoom_Node>& row) override;
  void HidePurchase() override;
  void ShowLocked() override;
  void ShowLack(int32_t resourceId) override;
  void HideHomeButtons() override;
  void ShowHomeButtons() override;
  void ClearChoice() override;
  void CancelChoice() override { ResetCurrentSelectPanel(); }
  void ResetChoice() override { ResetCurrentSelectPanel(); }
  void NewMarksCleared(int64_t nodeId) override;
  static DecorationTapShell Shell();
  engine::RectTransform* SafeArea() const;

  std::unique_ptr<Home::Story::BubbleFDG> _bubbleFdg;
  bool _needSimulateBubblePos = false;
  std::vector<Home::Story::IFDGNode*> _needSimulateFDGNode;
  engine::Ref<engine::GameObject> _goBubbleTemplate;
  engine::Ref<engine::GameObject> _goScreenOrigin;
  std::unique_ptr<UIItemGroup> _selectPanel;
  std::unique_ptr<UINodePurcharsePanel> _uiBubbleOperation;
  std::map<int32_t, std::unique_ptr<UIBubble>> _uiBubbles;
  engine::Ref<engine::Transform> _transScreenOrigin;
  engine::Ref<engine::GameObject> _safeArea;
  engine::Ref<engine::GameObject> _mainGroupHooked;
  float autoGuideTipDelta = 0.0f;
  DecorationTapFlow _flow{*this, Shell()};
  bool guideTipLock = false;
  engine::Ref<engine::RectTransform> _displayButton;
  Framework::EventListener _reviewListener;
};
