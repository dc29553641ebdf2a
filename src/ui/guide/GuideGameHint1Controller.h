// The three-page game hint: pages 2 and 3 sit below the notch and, on 1.6-tall screens, get a tablet layout.
#pragma once
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "ui/guide/GuidePagedHint.h"

class GuideGameHint1Controller : public GuidePagedHint<3> {
 public:
  void SetPos();

 protected:
  void PrivateAwake() override;

  engine::Ref<engine::RectTransform> rt2;
  engine::Ref<engine::RectTransform> rt3;
};
