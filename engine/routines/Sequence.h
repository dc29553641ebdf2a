// A sequence: a timeline of nested tweens, intervals and callbacks played as one tween.
#pragma once
#include <vector>

#include "engine/routines/Tween.h"

namespace engine {

// Build it before it starts (that is, in the frame it is created); additions to a started
// sequence are refused with an error. Nested tweens become the sequence's own. Items that
// start at the same time run in the order they were added; a callback at time t runs after
// the tweens that start before t. On a yoyo loop going backwards, the callbacks are called
// again as the sequence passes them. Incremental loops restart a sequence like Restart.
class Sequence final : public Tween {
 public:
  explicit Sequence(PrivateKey);
  static SequencePtr Create();

  SequencePtr Append(const TweenPtr& tween);
  // Shifts everything already in by the tween's length.
  SequencePtr Prepend(const TweenPtr& tween);
  // Starts together with the tween added last by Append, Prepend, Join or Insert.
  SequencePtr Join(const TweenPtr& tween);
  SequencePtr Insert(float atPosition, const TweenPtr& tween);
  SequencePtr AppendInterval(float seconds);
  SequencePtr PrependInterval(float seconds);
  SequencePtr AppendCallback(TweenCallback callback);
  SequencePtr PrependCallback(TweenCallback callback);
  SequencePtr InsertCallback(float atPosition, TweenCallback callback);

 protected:
  void Startup() override;
  void Apply(int32_t previousLoop, int32_t loop, double position, bool callbacks) override;
  void OnRewind() override;
  void Release() override;

 private:
  struct Item {
    double start = 0;
    double length = 0;  // the nested tween's whole length; 0 for callbacks
    TweenPtr tween;     // null for callbacks
    SharedTweenCallback callback;
  };

  bool Accepts(const TweenPtr& tween);
  bool CanChange(const char* what);
  void Add(double atPosition, const TweenPtr& tween);
  void Shift(double by);
  // Moves the sequence's own clock to a time, updating the nested tweens in the order of the move.
  void MoveTo(double target, bool callbacks);

  std::vector<Item> items_;
  double lastInsert_ = 0;
  double cursor_ = -1;  // below zero before the first step of a loop, so callbacks at 0 run
  SequencePtr self();
};

}  // namespace engine
