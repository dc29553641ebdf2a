// What happens when a tapped fly, rocket, bomb or light ball has specials beside it: the strongest becomes its
// partner, the others glide into it and vanish, and the pair goes off as one bigger effect.
#pragma once

namespace MatchGame {

class GameBaseObject;
class GameItemBase;
class MatchGameMain;

namespace GameItemCombine {

// The name under which a combination holds the board's input until it goes off.
inline constexpr const char* InputHolder = "GameItemCombine";

// The specials beside the tapped one (right, left, below, above) that are Normal and can combine; the first with
// the highest rank is returned, every other one glides into the tapped special and vanishes. Null when none.
GameBaseObject* GatherPartner(MatchGameMain& main, GameItemBase* tapped);

}  // namespace GameItemCombine
}  // namespace MatchGame
