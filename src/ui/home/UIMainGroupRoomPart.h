// The home screen's room controls: the room button with its progress and unlock faces, the return button, the
// exit from a host layer, and the way into an activity's room and back.
#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {
class Animator;
}
class UIMainGroupController;

class UIMainGroupRoomPart : public engine::Behaviour {
 public:
  // Finds the room controls under the home screen and binds their buttons.
  void Bind(UIMainGroupController& owner);

  void UpdateAreaButton();
  void OnClickNodePanel();
  void OnUnLockNextRoom();
  void ReturnRoomClicked();
  void ResetHomeLayer();
  void ShowExit2Room(bool show);
  void Switch2ActivityRoom(int32_t room_id, std::function<void(std::any, std::any, std::any)> btn_update,
                           const std::string& transition_path);
  void Change2ActivityDirectly(std::function<void(std::any, std::any, std::any)> btn_update);
  void ResetActivityBtn(std::function<void(std::any, std::any, std::any)>) {}
  void Back2NormalRoom();
  const std::string& LastActivityTransition() const { return m_LastActivityTransition; }

 private:
  engine::Ref<UIMainGroupController> m_Owner;
  engine::Ref<engine::GameObject> _roomNodeBtn;
  engine::Ref<engine::GameObject> _roomReturnBtn;
  engine::Ref<engine::GameObject> m_ExitHomeLayer;
  engine::Ref<engine::Text> _txtArea;
  engine::Ref<engine::Slider> _slider;
  engine::Ref<engine::Text> _txtSlider;
  engine::Ref<engine::GameObject> _objCountGroup;
  engine::Ref<engine::Animator> _aniRoomBtn;
  engine::Ref<engine::GameObject> _objRoomBtnRoot;
  engine::Ref<engine::GameObject> _objRoomUnLock;
  std::string m_LastActivityTransition;
};
