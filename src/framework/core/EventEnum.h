// Names of the triple-match and entrance events on the event bus.
#pragma once

// The bus matches whole texts, so two members with equal text would share their listeners. Here
// each text repeats its member's name, which keeps them distinct.
struct EventEnum {
  static constexpr const char* TMATCH_GAME_ENTER = "TMATCH_GAME_ENTER";
  static constexpr const char* TMATCH_GAME_START = "TMATCH_GAME_START";
  static constexpr const char* TMATCH_GAME_WIN = "TMATCH_GAME_WIN";
  static constexpr const char* TMATCH_GAME_TRY_AGAIN = "TMATCH_GAME_TRY_AGAIN";
  static constexpr const char* BuyReviveGiftPackSuccess = "BuyReviveGiftPackSuccess";
  static constexpr const char* TM_BuyGoldenPassSuccess = "TM_BuyGoldenPassSuccess";
  static constexpr const char* UpdateEntrances = "UpdateEntrances";
};
