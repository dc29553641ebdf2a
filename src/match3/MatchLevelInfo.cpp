#include "match3/MatchLevelInfo.h"

#include <cmath>

#include "services/QLBI.h"

namespace MatchGame {

void MatchLevelInfo::Init(const MatchLevelStart& s, Clock::time_point now) {
  level_count = s.level_count;
  layout_id = s.layout_id;
  level_diff = s.level_diff;
  pre_rocket = s.pre_rocket ? 1 : 0;
  pre_bomb = s.pre_bomb ? 1 : 0;
  pre_lightball = s.pre_lightball ? 1 : 0;
  win_challenge = s.win_challenge;
  total_step = s.total_step;
  total_goal = s.total_goal;
  _start_time = now;
}

void MatchLevelInfo::Win(const MatchLevelClose& close, Clock::time_point now) {
  level_ret = "pass";
  Fill(close, now);
}

void MatchLevelInfo::Fail(const MatchLevelClose& close, Clock::time_point now) {
  level_ret = "fail";
  Fill(close, now);
}

void MatchLevelInfo::Quit(const MatchLevelClose& close, Clock::time_point now) {
  level_ret = "quit";
  Fill(close, now);
}

void MatchLevelInfo::Fill(const MatchLevelClose& c, Clock::time_point now) {
  add_five_count = c.add_five_count;
  left_goal_count = c.left_goal_count;
  left_step_count = c.left_step_count;
  // A clock set back during play gives 0, not a huge unsigned time on the wire.
  double secs = std::chrono::duration<double>(now - _start_time).count();
  level_play_time = secs > 0 ? static_cast<int32_t>(std::lround(secs)) : 0;
  power_hammer = c.power_hammer;
  power_plane = c.power_plane;
  power_rocket = c.power_rocket;
  power_shuffle = c.power_shuffle;
  fly_gen_count = c.fly_gen_count;
  rocket_gen_count = c.rocket_gen_count;
  bomb_gen_count = c.bomb_gen_count;
  lightball_gen_count = c.lightball_gen_count;
  QLBI::SendLevelInfo(*this);
}

}  // namespace MatchGame
