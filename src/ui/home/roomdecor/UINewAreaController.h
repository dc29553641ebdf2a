// "Home/UINewArea": the next room's name and icon; its unlock button unlocks the room once, makes sure the
// room's art is present, prepares the room and then plays the room-begin effect.
#pragma once
#include <cstdint>

#include "ui/UIWindow.h"

class UINewAreaController : public UIWindowController {
 public:
  static constexpr const char* kUnlock = "Root/MiddleGroup/ButtonUnlock";
  static constexpr const char* kClose = "Root/BgPopupCommonMedium/ButtonClose";
  static constexpr const char* kName = "Root/MiddleGroup/NameGroup/TextName";
  static constexpr const char* kIcon = "Root/MiddleGroup/IconGroup/Icon";

  void SetData(int32_t room_id);
  void OnNextClicked();
  void OnCloseClicked();
  bool Clicked() const { return m_Clicked; }
  int32_t NextRoom() const { return m_NextRoom; }

 protected:
  void PrivateAwake() override;
  // The room to unlock comes as the first argument.
  void OnOpenWindow(const WindowArgs& args) override;
  // While the unlock runs the key waits for it.
  bool OnBack() override;

 private:
  void Prepare();
  void OnPrepared();
  void OnNoInternet();

  bool m_Clicked = false;
  int32_t m_NextRoom = 0;
};

// "Home/UIRoomBeginEffect": the renovation effect over the screen, closing itself after 1.5 s.
class UIRoomBeginEffectController : public UIWindow {
 public:
  static constexpr float kShowTime = 1.5f;
  static void Show();

 protected:
  void PrivateAwake() override {}
  void OnOpenWindow(const WindowArgs& args) override;

 private:
  engine::Routine CloseLater();
  bool m_EffectMade = false;
};
