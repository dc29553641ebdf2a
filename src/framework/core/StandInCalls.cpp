// The ordered record of calls into stand-ins; emptied with the engine between tests.
#include "framework/core/StandInCalls.h"

#include "engine/core/Application.h"

namespace Framework {

namespace {
std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  static const bool hooked = (engine::Application::AddResetHook([] { calls.clear(); }), true);
  (void)hooked;
  return calls;
}
}  // namespace

void StandInCalls::Note(std::string call) { Calls().push_back(std::move(call)); }
const std::vector<std::string>& StandInCalls::All() { return Calls(); }
void StandInCalls::Clear() { Calls().clear(); }

}  // namespace Framework
