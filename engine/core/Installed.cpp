// The start-up mark of installed values: set by the first reset.
#include "engine/core/Installed.h"

namespace engine::detail {

namespace {
bool& Seen() {
  static bool seen = false;
  return seen;
}
[[maybe_unused]] const bool kHooked = (Application::AddResetHook([] { Seen() = true; }), true);
}  // namespace

bool ResetSeen() { return Seen(); }

}  // namespace engine::detail
