// The operations a guide row may run, by receiver and operation name. The allowed pairs are fixed here;
// the area that owns a receiver binds its code to a pair. A row naming anything else runs nothing.
#pragma once
#include <functional>
#include <string>

namespace engine {
class Component;
}

namespace Quenlow {

class GuideActionRegistry {
 public:
  using Action = std::function<void(engine::Component& receiver, const std::string& argument)>;
  // The receiver name that stands for every window.
  static constexpr const char* AnyWindow = "*";

  // Whether a guide row may name that operation on that receiver (a window class without "Controller", or
  // a scene component name).
  static bool IsAllowed(const std::string& receiver, const std::string& operation);
  // Binds the code of an allowed pair; throws std::invalid_argument for a pair outside the fixed list.
  static void Bind(const std::string& receiver, const std::string& operation, Action action);
  // The bound code for the row's pair (a window receiver falls back to the every-window operations), or null.
  static const Action* Find(const std::string& receiver, const std::string& operation, bool receiverIsWindow);
};

}  // namespace Quenlow

using Quenlow::GuideActionRegistry;
