// Keys of the match-3 window notifications on the enum-keyed bus (EventMgr).
#pragma once
#include <cstdint>
#include <string>

enum class MatchEvent : int32_t {
  AddTarget = 0,
  OnStepped = 1,
  Fly2Target = 2,
  BonusTimeEnd = 3,
  ManualActive = 4,
  OnBuyPreGameSucceed = 5,
  OnBuyWithADPreGameSucceed = 6,
};

// The member's name in EventMgr's error lines; its number when the value has no name.
inline std::string EventKeyName(MatchEvent e) {
  switch (e) {
    case MatchEvent::AddTarget: return "AddTarget";
    case MatchEvent::OnStepped: return "OnStepped";
    case MatchEvent::Fly2Target: return "Fly2Target";
    case MatchEvent::BonusTimeEnd: return "BonusTimeEnd";
    case MatchEvent::ManualActive: return "ManualActive";
    case MatchEvent::OnBuyPreGameSucceed: return "OnBuyPreGameSucceed";
    case MatchEvent::OnBuyWithADPreGameSucceed: return "OnBuyWithADPreGameSucceed";
  }
  return std::to_string(static_cast<int32_t>(e));
}
