// The window requests of the models, handed to whoever serves windows.
#include "framework/core/WindowPort.h"

#include <utility>

#include "engine/core/Installed.h"

namespace Framework {

namespace {
// The window layer serves at start-up; a test that serves its own gets that one back at the reset.
engine::Installed<WindowPort::Server>& Installation() {
  static engine::Installed<WindowPort::Server> server;
  return server;
}
const WindowPort::Server& Served() { return Installation().Get(); }
}  // namespace

void WindowPort::Serve(Server server) { Installation().Set(std::move(server)); }
WindowPort::Server WindowPort::Current() { return Served(); }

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

bool WindowPort::Alert(const std::string& key) {
  if (!Served().alert) return false;
  Served().alert(key);
  return true;
}

bool WindowPort::IsOpen(const std::string& path) { return Served().isOpen && Served().isOpen(path); }

engine::Behaviour* WindowPort::Opened(const std::string& path) {
  return Served().opened ? Served().opened(path) : nullptr;
}

bool WindowPort::Close(const std::string& path, bool destroy) {
  return Served().close && Served().close(path, destroy);
}

}  // namespace Framework
