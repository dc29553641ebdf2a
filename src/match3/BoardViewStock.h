// Scene objects of the next board made ahead, a few a drawn frame while the loading or transition screen covers the
// screen, so that the frame that builds the board takes them instead of copying every template at once.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "match3/BlockType.h"

namespace MatchGame {

struct MatchLayoutJson;

// The colours a layout's board fills with.
std::vector<BlockType> BaseBlocksOf(const MatchLayoutJson& layout);

class BoardViewStock {
 public:
  // Copies made a drawn frame: a few cells' worth of objects, well inside a frame.
  static constexpr int32_t kPerFrame = 16;

  // Plans what a board of `layout` copies as it is built: a cell each, the pieces the layout places, and the
  // colour pieces that fill the rest, shared among its colours with a margin; what is already made counts, and
  // copies of templates it does not use are destroyed.
  static void Plan(const MatchLayoutJson& layout);
  // Makes up to `count` planned copies; true once the plan is made.
  static bool MakeSome(int32_t count);
  // Makes the plan kPerFrame copies a drawn frame, then calls `then`; at once when nothing is planned.
  static void MakeThen(std::function<void()> then);
  // A made copy of the template moved under `parent` (keeping its local placement), with the active flag its
  // template gives it; null when none is left. A board takes them where it would copy the template: its cells
  // and pieces look and behave as fresh copies do.
  static engine::Ref<engine::GameObject> Take(const std::string& res_path, engine::Transform* parent);
  static size_t Count(const std::string& res_path);
  static size_t Planned();
};

}  // namespace MatchGame
