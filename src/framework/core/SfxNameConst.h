// Names of the common user-interface sound effects.
#pragma once

struct SfxNameConst {
  static constexpr const char* sfx_common_click = "Click_common_1";
  static constexpr const char* add_diamond = "sfx_add_diamond";
  static constexpr const char* sfx_coin_spend = "button_purchase";
  static constexpr const char* coin_fly = "coin_fly";
  static constexpr const char* coin_fly2 = "sfx_coin_fly2";
  static constexpr const char* multiple_item_fly = "sfx_multiple_item_fly";
  static constexpr const char* sfx_room_exp_fly = "sfx_room_exp_fly";
};
