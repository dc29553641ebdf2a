// The two side pages of the home screen: the room choice page (index 0) and the settings page (index 2).
// The page bar builds them from their templates and holds their scrolling while a page drag runs.
#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/ui/ScrollRect.h"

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
  // Scrolls the list to the highest unlocked room; a list without that room stays where it is.
  void LocateMax();

 protected:
  void Awake() override;
  void OnDestroy() override;
  const char* ScrollPath() const override { return "Root/Scroll View"; }
};

class UISetPart : public UIHomeScrollPage {
 public:
  static constexpr const char* PrefabPath = "Prefabs/UI/Home/UISet";

 protected:
  const char* ScrollPath() const override { return "Root/MiddleGroup/Scroll View"; }
};
