// Operations of the windows and the start-up that the testers' tools of a debug build ask for by name (a
// reward window to try, a window to hide, the quit confirmation). The layers above register them at start-up;
// a name nothing registered does nothing.
#pragma once
#include <functional>
#include <string>
#include <unordered_map>

namespace Framework {

class ToolHooks {
 public:
  using Action = std::function<void(const std::string& argument)>;
  static void Set(const std::string& name, Action action) { Actions()[name] = std::move(action); }
  // False when nothing is registered under the name.
  static bool Run(const std::string& name, const std::string& argument = "") {
    auto it = Actions().find(name);
    if (it == Actions().end() || !it->second) return false;
    it->second(argument);
    return true;
  }

 private:
  static std::unordered_map<std::string, Action>& Actions() {
    static std::unordered_map<std::string, Action> actions;
    return actions;
  }
};

}  // namespace Framework
