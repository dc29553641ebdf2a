// "Home/UIBlueprint": a room's blueprint over the whole screen; it comes in with an animation and goes out on a
// tap once it has appeared, and its close fires the story trigger of a closed blueprint.
#pragma once
#include <cstdint>
#include <memory>

#include "engine/assets/Sprite.h"
#include "engine/media/Animator.h"
#include "engine/routines/Routine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "ui/UIWindow.h"

class UIBlueprintController : public UIWindowController, public engine::IPointerClickHandler {
 public:
  static constexpr float CanvasHeight = 768.0f;
  static constexpr float ImageFullHeight = 1022.0f;
  static constexpr const char* kAppear = "BluePrintAppear";
  static constexpr const char* kDisappear = "BluePrintDisAppear";

  // The room whose blueprint the next opening shows; 0 or less: the room the player is in.
  static inline int32_t sRoomID = 0;
  int32_t NextStoryID = 0;

  static void SetBlueprintRoom(int32_t room_id) { sRoomID = room_id; }
  // The "Blueprint" sprite of the room's UI atlas; a set room is used once.
  static std::shared_ptr<engine::Sprite> GetBlueprint();

  void OnClose(engine::PointerEventData* event);
  void OnPointerClick(engine::PointerEventData& event) override { OnClose(&event); }
  bool CanSkip() const;

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const WindowArgs& args) override;
  using UIWindowController::OnOpenWindow;
  void OnCloseWindow(bool destroy) override;
  // Goes out like a tap once the picture has appeared; before that the key waits for it.
  bool OnBack() override;

 private:
  engine::Routine AfterState(engine::Animator* animator, const char* state, bool appear);

  engine::Ref<engine::Image> m_BG;
  engine::Ref<engine::Animator> m_Ani;
  engine::Ref<engine::GameObject> m_SkipBtn;
};
