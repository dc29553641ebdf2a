// The advertising identifier: asked for once at start-up, kept once answered.
#pragma once
#include <optional>
#include <string>

#include "framework/core/Manager.h"

namespace QuenlowSDK {

class SystemInfomation : public Framework::Manager<SystemInfomation> {
 public:
  // None until the device answers with success.
  static inline std::optional<std::string> ADID;

  // Once at start-up: asks the device for the identifier.
  static void OnRuntimeLoad();
  // The device's answer; a failed one changes nothing and is not asked again.
  static void RequestADIDCallback(const std::string& adid, bool success, const std::string& error);
  static std::optional<std::string> GetADID() { return ADID; }
};

}  // namespace QuenlowSDK
