// Names of the common user-interface sound effects.
#pragma once

// Gives each sound effect name a compile-time constant; there is no state and nothing to
// construct. As static constexpr members they need no definition in a .cpp, so many files can
// include the header. A misspelt member stops the build, but a changed string still compiles, so
// edit the text with care.
struct SfxNameConst {
  static constexpr const char* panel_in = "sfx_panel_in";
  static constexpr const char* panel_out = "sfx_panel_out";
  static constexpr const char* purchase_success = "sfx_purchase_success";
  static constexpr const char* button_m = "sfx_button_m";
  static constexpr const char* coin_add = "sfx_coin_add";
  static constexpr const char* add_diamond = "sfx_add_diamond";
  static constexpr const char* gain_diamond = "sfx_gain_diamond";
  // Member and string can differ in form: UIBtnTap holds sfx_ui_btn_tap, so a search for one does
  // not find the other.
  static constexpr const char* UIBtnTap = "sfx_ui_btn_tap";
  static constexpr const char* UIChest1 = "sfx_ui_chest_1";
  static constexpr const char* UIFly = "sfx_ui_fly";
  static constexpr const char* Yx_Matche = "Yx_Matche";
  static constexpr const char* Yx_Lighting = "Yx_Lighting";
  static constexpr const char* Yx_Clock = "Yx_Clock";
  static constexpr const char* Yx_Magnet = "Yx_Magnet";
  static constexpr const char* Yx_Broom = "Yx_Broom";
  static constexpr const char* Yx_Wind = "Yx_Wind";
  static constexpr const char* Yx_Freeze = "Yx_Freeze";
  static constexpr const char* Yx_Reward = "Yx_Reward";
  static constexpr const char* Yx_Reward_open = "Yx_Reward_open";
  static constexpr const char* Yx_Reward_fly = "Yx_Reward_fly";
  // The string has an underscore before the digit that the member lacks: Yx_Success1 holds
  // Yx_Success_1.
  static constexpr const char* Yx_Success1 = "Yx_Success_1";
  static constexpr const char* Yx_Success2 = "Yx_Success_2";
  static constexpr const char* Yx_Success3 = "Yx_Success_3";
  static constexpr const char* Yx_Failed = "Yx_Failed";
  static constexpr const char* Yx_Reward_coin = "Yx_Reward_coin";
  static constexpr const char* Yx_Level_item = "Yx_Level_item";
  static constexpr const char* panel_guide = "sxf_ui_common_guide";
  // The prefix cannot be worked out from the member: button_m holds an sfx_ string, this one a Yx_
  // string.
  static constexpr const char* button_s = "Yx_Botton_tip";
  static constexpr const char* Yx_WinStreak_Dissolve = "Yx_WinStreak_Dissolve";
  static constexpr const char* Yx_WinStreak_Match = "Yx_WinStreak_Match";
  static constexpr const char* Yx_WinStreak_Move = "Yx_WinStreak_Move";

  // Here the member has the sfx_ prefix and its string does not.
  static constexpr const char* sfx_common_click = "Click_common_1";
  static constexpr const char* sfx_coin_spend = "button_purchase";
  static constexpr const char* sfx_tap_bubble = "btn_click3";
  static constexpr const char* coin_fly = "coin_fly";
  static constexpr const char* Room_item_select = "sfx_room_item_select";
  static constexpr const char* Room_item_confirm = "sfx_room_item_confirm";
  static constexpr const char* sfx_story_continue = "sfx_story_continue";
  static constexpr const char* sfx_room_exp_fly = "sfx_room_exp_fly";
  // Not interchangeable with coin_fly, whose string is plain coin_fly; this one is sfx_coin_fly2.
  static constexpr const char* sfx_coin_fly = "sfx_coin_fly2";
  static constexpr const char* sfx_unlock_decorate = "sfx_unlock_decorate";
  static constexpr const char* sfx_multiple_item_fly = "sfx_multiple_item_fly";
  static constexpr const char* sfx_blueprint_open = "sfx_blueprint_open";
  static constexpr const char* sfx_blueprint_close = "sfx_blueprint_close";
};
