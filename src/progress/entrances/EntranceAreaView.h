// What the entrance registry asks of an area's view; the window layer's area component implements it.
#pragma once
#include <functional>
#include <memory>
#include <string>

namespace engine {
class Transform;
}

class EntranceAreaView {
 public:
  virtual ~EntranceAreaView() = default;
  virtual void SetArea(const std::string& areaId) = 0;
  // The parent of the entrance views.
  virtual engine::Transform* Content() const = 0;
  // Scrolls the entrance of that type into view; `action` runs at most once, when the scroll ends or is
  // not needed.
  virtual void ScrollTo(const std::string& entityType, float timer, std::function<void()> action) = 0;
};

// The action wrapped so that whichever caller comes first runs it, and only that one.
inline std::function<void()> OnceAction(std::function<void()> action) {
  auto once = std::make_shared<std::function<void()>>(std::move(action));
  return [once] {
    if (!*once) return;
    auto run = std::move(*once);
    *once = nullptr;
    run();
  };
}
