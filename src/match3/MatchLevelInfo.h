// The analytics record of one attempt at a level: start values taken when the attempt begins, end values and the
// result filled at each close, and the whole record sent at every close (a lost level that is continued sends again).
#pragma once
#include <chrono>
#include <cstdint>
#include <string>

namespace MatchGame {

// What the board holds when an attempt begins.
struct MatchLevelStart {
  int32_t level_count = 0, layout_id = 0, level_diff = 0, win_challenge = 0;
  bool pre_rocket = false, pre_bomb = false, pre_lightball = false;  // still to be placed on this board
  int32_t total_step = 0, total_goal = 0;
};

// What the board holds when an attempt closes.
struct MatchLevelClose {
  int32_t add_five_count = 0, left_goal_count = 0, left_step_count = 0;
  int32_t power_hammer = 0, power_plane = 0, power_rocket = 0, power_shuffle = 0;  // since the scene was entered
  int32_t fly_gen_count = 0, rocket_gen_count = 0, bomb_gen_count = 0, lightball_gen_count = 0;
};

class MatchLevelInfo {
 public:
  using Clock = std::chrono::system_clock;

  void Init(const MatchLevelStart& start, Clock::time_point now = Clock::now());
  void Win(const MatchLevelClose& close, Clock::time_point now = Clock::now());
  void Fail(const MatchLevelClose& close, Clock::time_point now = Clock::now());
  void Quit(const MatchLevelClose& close, Clock::time_point now = Clock::now());
  void Fill(const MatchLevelClose& close, Clock::time_point now = Clock::now());

  int32_t level_count = 0, layout_id = 0, level_diff = 0;
  int32_t pre_rocket = 0, pre_bomb = 0, pre_lightball = 0;
  int32_t win_challenge = 0, total_step = 0, total_goal = 0;
  Clock::time_point _start_time{};
  int32_t add_five_count = 0, left_goal_count = 0, left_step_count = 0, level_play_time = 0;
  int32_t power_hammer = 0, power_plane = 0, power_rocket = 0, power_shuffle = 0;
  int32_t fly_gen_count = 0, rocket_gen_count = 0, bomb_gen_count = 0, lightball_gen_count = 0;
  std::string level_ret;
};

}  // namespace MatchGame
