// The app-tracking permission manager. This platform never asks for the permission; the stored switches stay.
#pragma once
#include <string>

#include "framework/core/Manager.h"

namespace Pluvex {

class iOSATTManager : public Framework::Manager<iOSATTManager> {
 public:
  static constexpr const char* KEY_ATT_REQUEST_ALREADY = "ATTREQUESTALREADY";
  static constexpr const char* KEY_ATT_FORBID = "ATTFORBIDKeyVersion2";
  static constexpr const char* KEY_ATT_STATE_VALUE = "ATTSTATEVALUE";
  enum class NeedTrackingType : int32_t { NULL_ = 0, NEED = 1, ALREADY = 2 };

  // Stores the switch as 1 or 0.
  void SetForbidAutoModeState(bool state);
  // Asks for the permission only when it is needed and not forbidden; on this platform it never is.
  void AutoTracking();
  NeedTrackingType GetNeedTrackingAuthorizationType() const { return NeedTrackingType::NULL_; }
  void OnATTAccepted(const std::string& message);
  void OnATTRefused(const std::string& message);
};

}  // namespace Pluvex
