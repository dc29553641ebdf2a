// "HVResultExecute": the home-mode pass is to show the result of a won level.
#pragma once
#include "framework/core/EventDispatcher.h"

namespace TMatch {
class HVResultExecuteEvent : public Framework::BaseEvent {
 public:
  static constexpr const char* kType = "HVResultExecute";
  explicit HVResultExecuteEvent(bool win) : BaseEvent(kType), win(win) {}
  bool win;
};
}  // namespace TMatch
