// Named text colours of the windows.
#pragma once
#include "engine/math/Color.h"

// Turns 0 to 255 channel values into opaque engine colours, so 123 becomes about 0.482 with alpha
// 1. The constants are all built through Rgb; the tab and button ones come as a text colour with
// its matching shadow, to be used together.
class EColor {
 public:
  static engine::Color Rgb(int r, int g, int b) { return engine::Color(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f); }
  static inline const engine::Color NOT_HAS_COINS = Rgb(255, 0, 0);
  static inline const engine::Color TABVIEW_CLOSE_TEXT = Rgb(255, 255, 255);
  static inline const engine::Color TABVIEW_CLOSE_SHADOW = Rgb(123, 72, 39);
  static inline const engine::Color TABVIEW_OPEN_TEXT = Rgb(166, 80, 26);
  static inline const engine::Color TABVIEW_OPEN_SHADOW = Rgb(255, 191, 40);
  static inline const engine::Color BUTTON_GREEN_TEXT = Rgb(40, 68, 22);
  static inline const engine::Color BUTTON_GREEN_SHADOW = Rgb(151, 212, 74);
  static inline const engine::Color BUTTON_GRAY_TEXT = Rgb(38, 59, 83);
  static inline const engine::Color BUTTON_GRAY_SHADOW = Rgb(162, 183, 207);
};
