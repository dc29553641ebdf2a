// Create: spawns the layout's items over a few frames and settles them with manual physics steps (on the first level, lays
// them out for the tutorial instead), then moves on to Play.
#pragma once
#include <memory>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/routines/Routine.h"
#include "triplematch/level/TMatchBaseState.h"

namespace TMatch {

class TMatchCreateState : public TMatchBaseState {
 public:
  static const std::vector<engine::Vector3> Level1Vectors;
  static const std::vector<engine::Quaternion> Level1Quaternions;
  // The settle: 100 steps of 0.016 s over the ten frames from the pile's first and the frame it shows on; the
  // pile is measured and announced after the first ten steps.
  static constexpr int kSettleFrames = 10;
  static constexpr int kSettleSteps = 100;
  static constexpr int kAnnounceSteps = 10;
  // The frame that makes the last items takes only this many steps: the first step finds every pair of the
  // fresh pile and costs about four later ones.
  static constexpr int kFirstFrameSteps = 2;
  static constexpr float kSettleStep = 0.016f;
  // A pile larger than this is made over several frames, this many items a frame.
  static constexpr size_t kItemsPerFrame = 200;

  ~TMatchCreateState() override;
  TMatchStateType Type() const override { return TMatchStateType::Create; }
  TMatchTaskPtr Enter(std::shared_ptr<TMatchStateParam> param) override;
  void Update(float) override {}

  // Hidden, without gravity, the items take their 100 steps over this frame, the next `frames - 1` and one more,
  // announced after the first ten, then show and fall on that last frame.
  static engine::Routine SettleItems(std::shared_ptr<bool> alive, int frames = kSettleFrames);
  static void LayoutLevel1();

 private:
  engine::Routine EnterRoutine(std::shared_ptr<FsmParamTMatch> fsm, std::vector<int32_t> pile, TMatchTaskPtr done,
                               std::shared_ptr<bool> alive);
  // The layout's items, kItemsPerFrame a frame with the physics held still; hidden ones for the settle.
  static engine::Routine CreateItems(std::vector<int32_t> pile, bool hidden, std::shared_ptr<bool> alive);
  // The pile is whole and has taken its first steps: it is measured and the CREATE event delivered.
  static void Announce();
  static void BoosterGuideCheck(std::shared_ptr<FsmParamTMatch> fsm, std::shared_ptr<bool> alive);
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
  engine::Coroutine _entering;
};

}  // namespace TMatch
