// The window requests of the models, handed to whoever serves windows.
#include "framework/core/WindowPort.h"

#include <utility>

namespace Framework {

namespace {
WindowPort::Server& Served() {
  static WindowPort::Server server;
  return server;
}
}  // namespace

void WindowPort::Serve(Server server) { Served() = std::move(server); }

engine::Behaviour* WindowPort::Open(const std::string& path, WindowHost host) {
  return Served().open ? Served().open(path, host) : nullptr;
}

void WindowPort::SetCloseAction(engine::Behaviour* window, std::function<void()> action) {
  if (window && Served().setCloseAction) Served().setCloseAction(window, std::move(action));
}

void WindowPort::WhenClosed(engine::Behaviour* window, std::function<void()> action) {
  if (window && Served().whenClosed) Served().whenClosed(window, std::move(action));
}

bool WindowPort::Notice(const std::string& key) {
  if (!Served().notice) return false;
  Served().notice(key);
  return true;
}

}  // namespace Framework
