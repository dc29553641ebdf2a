// A bundle of the download folder that does not read: moved aside so that the package's copy stands for it and
// the version check lists it for download again, with one line, and passed on to whoever fetches it again.
#pragma once
#include <functional>
#include <string>

namespace QuenlowSDK::Asset {

class HeldBundle {
 public:
  // Renames the bundle's file "<file>.broken"; false, after its line, when it cannot be moved. `tell` passes the
  // name to OnSetAside, which the wiring points at the room updater.
  static bool SetAside(const std::string& bundleName, bool tell = true);
  static inline std::function<void(const std::string&)> OnSetAside;
};

}  // namespace QuenlowSDK::Asset
