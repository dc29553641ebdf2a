// A process-wide value that a layer installs while the program starts (a window server, a factory, the hooks
// a higher layer serves to a lower one) and that a test may replace or change: what it holds at the first
// Application::ResetForTests is its start-up wiring, and every reset puts that back, so no test leaves its
// own behind for the next. One per seam, as a function-local static.
#pragma once
#include <utility>

#include "engine/core/Application.h"

namespace engine {

namespace detail {
// True once Application::ResetForTests has run in this process.
bool ResetSeen();
}  // namespace detail

template <typename T>
class Installed {
 public:
  Installed() {
    // Made after the first reset: the start-up installed nothing here.
    if (detail::ResetSeen()) captured_ = true;
    Application::AddResetHook([this] {
      if (!captured_) {
        startup_ = value_;
        captured_ = true;
      }
      value_ = startup_;
    });
  }
  Installed(const Installed&) = delete;
  Installed& operator=(const Installed&) = delete;

  T& Get() { return value_; }
  const T& Get() const { return value_; }
  void Set(T value) { value_ = std::move(value); }

 private:
  T value_{};
  T startup_{};
  bool captured_ = false;
};

}  // namespace engine
