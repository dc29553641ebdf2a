// The two side pages of the home screen: the room choice page (index 0) and the settings page (index 2).
// The page bar builds them from their templates and holds their scrolling while a page drag runs.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/media/Animator.h"
#include "engine/ui/Text.h"
#include "engine/routines/Routine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "home/model/HomeDataRows.h"

class UIChooseRoomPart;

// One room of the room choice page: icon, name, progress or completion, and the enter button.
class RoomUIItem {
 public:
  void Init(engine::GameObject* go, const RoomDataJson& data, UIChooseRoomPart* parent);
  // Sets the row's look from the room's state; a row without its enter button is still filled and then throws
  // std::runtime_error.
  void Refresh();
  void OnEnterClick();
  int32_t RoomID() const { return _data.roomID; }
  engine::RectTransform* RT() const { return _go ? dynamic_cast<engine::RectTransform*>(_go->transform()) : nullptr; }
  engine::GameObject* gameObject() const { return _go.get(); }

 private:
  bool IsComingSoon() const;

  engine::Ref<engine::GameObject> _go;
  RoomDataJson _data;
  UIChooseRoomPart* _parent = nullptr;
};

// A page whose scroll view stops scrolling while the pages are dragged.
class UIHomeScrollPage : public engine::Behaviour {
 public:
  void PauseScroll(bool p);
  bool ScrollPaused() const { return paused_; }

 protected:
  engine::ScrollRect* Scroll() const;
  virtual const char* ScrollPath() const = 0;

 private:
  bool paused_ = false;
};

class UIChooseRoomPart : public UIHomeScrollPage {
 public:
  static constexpr const char* PrefabPath = "Prefabs/UI/Home/UIChooseRoom";
  // The page made last; null once it is gone.
  static inline engine::Ref<UIChooseRoomPart> Instance;
  static constexpr const char* kContent = "Root/MiddleGroup/Scroll View/Viewport/Content";
  static constexpr const char* kRowTemplate = "Root/MiddleGroup/Scroll View/Viewport/Content/RoomItem";
  static constexpr float kRowPitch = 180.0f;

  // Builds the rows, highest room id first.
  void InitRoom();
  // Refreshes every row.
  void Refresh();
  // Scrolls the list to the highest unlocked room; a list without that room stays where it is.
  void LocateMax();
  // Enters a room, fetching its art first when it is missing.
  void ChangeRoom(int32_t room_id);
  const std::vector<std::unique_ptr<RoomUIItem>>& Rooms() const { return m_Rooms; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  const char* ScrollPath() const override { return "Root/MiddleGroup/Scroll View"; }

 private:
  engine::Routine LocateLater();
  engine::Routine InitLater();
  void OnRoomReady(bool downloaded);

  std::vector<std::unique_ptr<RoomUIItem>> m_Rooms;
  bool m_Changing = false;
};

class UISetPart : public UIHomeScrollPage {
 public:
  static constexpr const char* PrefabPath = "Prefabs/UI/Home/UISet";
  static constexpr const char* kContent = "Root/MiddleGroup/Scroll View/Viewport/Content/";
  static constexpr const char* kLanguageButton = "Root/MiddleGroup/Scroll View/Viewport/Content/ButtonLanguage/Root";

  // The sign-in buttons and the display id and version texts.
  void Refresh();
  void OnMusicClicked();
  void OnSoundClicked();
  void OnVibrateClicked();
  void OnChooseLanguageClicked();
  void OnFaceBookClicked();
  void OnAppleClicked();
  void OnBindFacebookResult(bool success);
  void OnBindAppleResult(bool success);
  void OnContactClicked();
  // "Close" when vibration is off, "On" when on.
  void UpdateVirbrateState();
  void UpdateVibrateAni();

 protected:
  // Binds the controls and shows the three switches as the save holds them.
  void Awake() override;
  const char* ScrollPath() const override { return "Root/MiddleGroup/Scroll View"; }

 private:
  // The toggle's state: its animator's state and its grey "Background/UIClose" mark.
  static void ShowToggle(engine::Animator* ani, const char* state, bool off);
  engine::Ref<engine::Animator> m_MusicAni, m_SoundAni, m_VibrateAni;
  engine::Ref<engine::GameObject> m_FaceBook, m_Apple;
  engine::Ref<engine::Text> txtVibrateState;
  engine::Ref<engine::Transform> tfVibrateBtn;
};
