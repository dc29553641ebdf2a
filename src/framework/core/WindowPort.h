// How the models below the window layer ask for a window by its path. The window manager serves the
// requests; with nothing serving them, no window opens and the request answers null.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace engine {
class Behaviour;
}

namespace Framework {

// Where a window opens: among the level's windows, among home's, as a tip above both, or as an activity's window
// (its path under the activity prefabs).
enum class WindowHost : int32_t { Normal = 0, Home = 1, PopupTip = 2, Activity = 3 };

class WindowPort {
 public:
  struct Server {
    std::function<engine::Behaviour*(const std::string& path, WindowHost host)> open{};
    // Sets the window's own close action.
    std::function<void(engine::Behaviour* window, std::function<void()> action)> setCloseAction{};
    // Runs the action once, when this window reports its close.
    std::function<void(engine::Behaviour* window, std::function<void()> action)> whenClosed{};
    // Shows a short notice with the localised text of the key.
    std::function<void(const std::string& key)> notice{};
    // Shows a notice with the localised text of the key that stays until the player answers it.
    std::function<void(const std::string& key)> alert{};
    // Whether the window of this path is open now.
    std::function<bool(const std::string& path)> isOpen{};
    // The open window of this path, or null.
    std::function<engine::Behaviour*(const std::string& path)> opened{};
    // Closes the window of this path (destroying it or keeping it hidden); false when none is open.
    std::function<bool(const std::string& path, bool destroy)> close{};
  };
  static void Serve(Server server);
  // Who serves now (a test puts its own in and this one back).
  static Server Current();

  // The opened window, or null when none opened.
  static engine::Behaviour* Open(const std::string& path, WindowHost host = WindowHost::Normal);
  static void SetCloseAction(engine::Behaviour* window, std::function<void()> action);
  static void WhenClosed(engine::Behaviour* window, std::function<void()> action);
  // A notice telling the player something; false when nothing serves notices.
  static bool Notice(const std::string& key);
  // A notice the player answers, for what must not pass unseen; false when nothing serves them.
  static bool Alert(const std::string& key);
  static bool IsOpen(const std::string& path);
  static engine::Behaviour* Opened(const std::string& path);
  static bool Close(const std::string& path, bool destroy);
};

}  // namespace Framework
