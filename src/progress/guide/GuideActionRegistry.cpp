// The operations a guide row may run, by receiver and operation name.
#include "progress/guide/GuideActionRegistry.h"

#include <array>
#include <map>
#include <stdexcept>
#include <utility>

#include "engine/core/Installed.h"

namespace Quenlow {
namespace {

// Keeps a fixed list of receiver and operation pairs and a map of the code bound to them. Bind
// refuses a pair outside the list, so Find can hand out code for listed pairs only; a listed pair
// that nobody bound yields null, which callers must handle. Binding a pair again replaces its
// code.
struct Allowed {
  const char* receiver;
  const char* operation;
};
constexpr std::array<Allowed, 8> kAllowed{{
    {GuideActionRegistry::AnyWindow, "SimulateButtonClick"},
    {GuideActionRegistry::AnyWindow, "SimulateButtonClickUnderTouch"},
    {"UIMainGroup", "GuideStartGame"},
    {"UIDecorationMain", "GuideClickBubble"},
    {"UIDecorationMain", "GuideClickBuyNode"},
    {"UIRoomDecor", "SimBuy"},
    {"MatchGameMain", "SimBoardClick"},
    {"MatchGameMain", "SimPowerUse"},
}};

using Key = std::pair<std::string, std::string>;
// Bound at start-up by the layers that own the receivers; what a test binds goes at the reset.
std::map<Key, GuideActionRegistry::Action>& Bound() {
  static engine::Installed<std::map<Key, GuideActionRegistry::Action>> bound;
  return bound.Get();
}

}  // namespace

// Both names must match exactly: SimulateButtonClick passes only with the receiver "*", so a
// caller holding a window's name has to ask again with AnyWindow.
bool GuideActionRegistry::IsAllowed(const std::string& receiver, const std::string& operation) {
  for (const Allowed& a : kAllowed)
    if (receiver == a.receiver && operation == a.operation) return true;
  return false;
}

void GuideActionRegistry::Bind(const std::string& receiver, const std::string& operation, Action action) {
  if (!IsAllowed(receiver, operation))
    throw std::invalid_argument("guide action " + receiver + "." + operation + " is not an allowed guide action");
  Bound()[{receiver, operation}] = std::move(action);
}

const GuideActionRegistry::Action* GuideActionRegistry::Find(const std::string& receiver, const std::string& operation,
                                                             bool receiverIsWindow) {
  auto& bound = Bound();
  if (auto it = bound.find({receiver, operation}); it != bound.end()) return &it->second;
  // Reached only when the receiver has no binding of its own for the operation, so a specific
  // binding wins over the every-window one.
  if (receiverIsWindow)
    if (auto it = bound.find({AnyWindow, operation}); it != bound.end()) return &it->second;
  return nullptr;
}

}  // namespace Quenlow
