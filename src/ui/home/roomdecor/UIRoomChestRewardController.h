// "Home/UIRoomChestReward": a chest showing rewards that were granted with its record; the first tap lifts its
// lid and then shows them, the next tap closes it and then runs the opener's callback once.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/utils/ResData.h"
#include "ui/UIWindow.h"

class UIRoomChestRewardController : public UIWindowController {
 public:
  static constexpr const char* kTap = "Root/TapGroup";
  static constexpr const char* kBoxBig = "Root/MiddleGroup/BoxGroupBig";
  static constexpr const char* kBox = "Root/MiddleGroup/BoxGroup";
  static constexpr const char* kGroupPrefix = "Root/MiddleGroup/RewardGroup";
  static constexpr const char* kSlotPrefix = "RewardItem";
  static constexpr const char* kLid = "Lid";  // below the shown chest
  static constexpr const char* kOpenState = "Open";
  // The lid's opening: seconds, and how far it lifts and tips back.
  static constexpr float kLidSeconds = 0.3f;
  static constexpr float kLidLift = 110.0f;
  static constexpr float kLidTurn = -14.0f;

  // Opens the window over rewards already granted; when it cannot open, `cb` runs at once.
  static UIRoomChestRewardController* Show(const std::vector<ResData>& rewards, bool is_small, std::function<void()> cb);
  // The bar's star and coin counters without the chest's rewards, which were just granted: they count up
  // when the opened chest shows them.
  static void HoldBar(const std::vector<ResData>& rewards);
  // The reward group shown for a reward count: 2 → 0, 3 → 1, 8 and any other count → 2.
  static int32_t GroupIndex(size_t count);

  // Lays the rewards out; it grants nothing (the chest's take granted them in the commit that recorded it).
  void SetData(const std::vector<ResData>& rewards, bool is_small, std::function<void()> cb);
  void OnCloseClick();
  void OnJump();

  bool IsOpen() const { return m_Open; }
  // The lid is off and the rewards show.
  bool IsRevealed() const { return m_Revealed; }
  engine::GameObject* ShowObj() const { return m_ShowObj.get(); }

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const WindowArgs& args) override { UIWindowController::OnOpenWindow(args); }
  using UIWindowController::OnOpenWindow;
  // Closed by anyone: the held counters go to the wallet.
  void OnCloseWindow(bool destroy) override;
  // The rewards are the player's already: the key closes the chest, opened or not.
  bool OnBack() override;

 private:
  void Close();
  // The held counters go to the wallet, counting over `duration` (at once for 0).
  void ReleaseBar(float duration);
  // Lifts the shown chest's lid, then reveals the rewards; at once without a lid.
  void OpenLid();
  void Reveal();

  std::function<void()> m_CB;
  bool m_Open = false;
  engine::Ref<engine::GameObject> m_ShowObj;
  bool m_SoundOpen = false;
  bool m_Closing = false;
  bool m_BarHeld = false;
  bool m_LidOpening = false;
  bool m_Revealed = false;
};
