// The weekly challenge's strip in the level preparation popup: the collect item, the buff badge and time,
// the share of the current reward level and the week's time left. Shown only online, unlocked and with a
// reward still to win; decided when the popup opens.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

class UITMatchLevelPrepareWeeklyChallenge : public engine::Behaviour {
 public:
  void Awake() override;
  void Update() override;

  // Whether it shows, and its face; run on creation and again each time the popup opens.
  void Decide();
  void UpdateUnlock();
  void Refresh();
  void UpdateTime();
  void setBuffTimeText();
  void setTimeText();

  engine::Ref<engine::Image> fill, icon;
  engine::Ref<engine::GameObject> tagImage, doubleGroup;
  engine::Ref<engine::Text> buffTimeText, timeText;
  bool isUnlock = false;
  bool hasBuff = false;
  float _tick = 0.0f;

 private:
  void Bind();
};
