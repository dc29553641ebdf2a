// The analytics record of one attempt at a level.
#include "match3/MatchLevelInfo.h"

#include <algorithm>
#include <cmath>

#include "analytics/QLBI.h"
#include "network/proto/halvory_bi.pb.h"

namespace MatchGame {

// Keeps the numbers of one attempt and sends them as a single analytics message whenever the
// attempt closes. Init stores the starting values and the start time, and has to run first because
// the play time is measured from it. Win, Fail and Quit differ only in the result word they set
// before Fill copies the closing values, builds the message and sends it.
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
  // Set before Fill, which sends the record; a result set afterwards would miss the message.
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
  // Rounded to the nearest second, so 89.6 becomes 90. A second close measures from the same
  // start, so its time includes the first stretch.
  level_play_time = secs > 0 ? static_cast<int32_t>(std::lround(secs)) : 0;
  power_hammer = c.power_hammer;
  power_plane = c.power_plane;
  power_rocket = c.power_rocket;
  power_shuffle = c.power_shuffle;
  fly_gen_count = c.fly_gen_count;
  rocket_gen_count = c.rocket_gen_count;
  bomb_gen_count = c.bomb_gen_count;
  lightball_gen_count = c.lightball_gen_count;
  // Counters are never negative on the board; a stray negative goes out as 0 rather than wrapping.
  auto u = [](int32_t v) { return static_cast<uint32_t>(std::max<int32_t>(v, 0)); };
  // Built from the members rather than from c, because the starting values stored by Init belong
  // in the message too.
  halvory_bi::BiEventHalvory::LevelInfo m;
  m.set_level_count(u(level_count));
  m.set_layout_id(u(layout_id));
  m.set_level_difficulty(u(level_diff));
  m.set_add_five_count(u(add_five_count));
  m.set_level_play_time(u(level_play_time));
  m.set_level_result(level_ret);
  m.set_pre_rocket(u(pre_rocket));
  m.set_pre_bomb(u(pre_bomb));
  m.set_pre_lightball(u(pre_lightball));
  m.set_win_challenge(u(win_challenge));
  m.set_left_goal_count(u(left_goal_count));
  m.set_left_step_count(u(left_step_count));
  m.set_power_hammer(u(power_hammer));
  m.set_power_plane(u(power_plane));
  m.set_power_rocket(u(power_rocket));
  m.set_power_shuffle(u(power_shuffle));
  m.set_fly_gen_count(u(fly_gen_count));
  m.set_rocket_gen_count(u(rocket_gen_count));
  m.set_bomb_gen_count(u(bomb_gen_count));
  m.set_lightball_gen_count(u(lightball_gen_count));
  m.set_total_step(u(total_step));
  m.set_total_goal(u(total_goal));
  QLBI::SendLevelInfo(m);
}

}  // namespace MatchGame
