// The four booster modes: each turns the board tap that follows its arming into its board object.
#pragma once
#include <cstdint>

#include "match3/BlockType.h"
#include "match3/InputData.h"

namespace MatchGame {

class MatchGameMain;

class PowerBase {
 public:
  PowerBase(MatchGameMain& main, BlockType type) : PowerType(type), m_Main(main) {}
  virtual ~PowerBase() = default;

  int32_t UseCount = 0;  // uses in the life of the board object
  BlockType PowerType;

  // Routes the board's taps here and queues "PowerStart".
  void Start();
  // Removes the route and queues "PowerEnd".
  void Cancel();
  // One more use, and "PowerConsume".
  void AddUseCount();
  // A tutorial's use: the tap is handled at once, without arming.
  void SimUse(const InputData& ipd) { OnInput(ipd); }
  virtual void OnInput(const InputData& ipd);
  bool IsArmed() const { return m_Armed; }

 protected:
  enum class Tapped { Cell, Hole, Outside };
  // Where the tap lands; (x, y) is the cell when it lands on one.
  Tapped Locate(const InputData& ipd, int32_t& x, int32_t& y) const;
  // The board object at (x, y), then the use, then the disarming.
  void Apply(int32_t x, int32_t y);
  void Queue(const char* event) const;

  MatchGameMain& m_Main;
  bool m_Armed = false;
};

// Hammer: a hole disarms it as a tap off the board does.
class PowerHammer : public PowerBase {
 public:
  explicit PowerHammer(MatchGameMain& main) : PowerBase(main, BlockType::PowerHammer) {}
  void OnInput(const InputData& ipd) override;
};

// Plane, rocket and shuffle: a hole leaves them armed for the next tap.
class PowerStaysOnHole : public PowerBase {
 public:
  using PowerBase::PowerBase;
  void OnInput(const InputData& ipd) override;

 protected:
  // The cell the board object is made at, for the tapped cell.
  virtual int32_t ObjectX(int32_t x) const { return x; }
};

class PowerHorizon : public PowerStaysOnHole {
 public:
  explicit PowerHorizon(MatchGameMain& main) : PowerStaysOnHole(main, BlockType::PowerHorizon) {}

 protected:
  int32_t ObjectX(int32_t) const override;
};

class PowerVertical : public PowerStaysOnHole {
 public:
  explicit PowerVertical(MatchGameMain& main) : PowerStaysOnHole(main, BlockType::PowerVertical) {}
};

class PowerShuffle : public PowerStaysOnHole {
 public:
  explicit PowerShuffle(MatchGameMain& main) : PowerStaysOnHole(main, BlockType::PowerShuffle) {}
};

}  // namespace MatchGame
