// Fits the font size of a text element into its rectangle during the first seconds after start.
#pragma once
#include <cstdint>

#include "engine/assets/Serialization.h"
#include "engine/core/Behaviour.h"
#include "engine/routines/Routine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

class BMFontScale : public engine::Behaviour {
 public:
  int32_t min_size = 10;
  int32_t max_size = 40;
  bool needUpdate = true;
  ENGINE_SERIALIZE(BMFontScale, min_size, max_size);

 protected:
  void OnEnable() override;
  void Start() override;
  void FixedUpdate() override;

 private:
  engine::Routine StopAfter();
  void Fit();

  engine::Ref<engine::Text> mText;
  engine::Ref<engine::RectTransform> mRectTr;
  int32_t fontOriginSize = 0;
};
