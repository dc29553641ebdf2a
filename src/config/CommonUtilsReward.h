// Reward strings of the design tables, item amount texts, item and reward sprites and the difficulty skins.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/utils/ResData.h"

namespace engine {
class Behaviour;
class GameObject;
class Sprite;
}

enum class TMatchDifficulty : int32_t { Normal = 1, Hard = 2, Demon = 3 };

namespace CommonUtils {

// Indexed by difficulty - 1.
inline const std::array<std::string, 3> TMatchSpriteEndNameByDifficulty = {"_diffnormal", "_diffhard",
                                                                           "_diffsuperhard"};
inline const std::array<std::string, 3> TMatchTextEndNameByDifficulty = {"Shadow Blue", "Shadow Puper",
                                                                         "Shadow Red"};

// "101,50#201,100,300" with '#' and ',' gives 101 -> 50 and 201 -> 100 (the smaller of a range); id -1
// and entries of other lengths are skipped; a later id replaces an earlier one. Throws
// std::invalid_argument for a part that is not an integer.
std::unordered_map<int32_t, int32_t> RewardStringToData(const std::string& rewardString, char splitChar1,
                                                        char splitChar2);
// "101:5;201:1,3" with ';' and ':' gives the rewards 101 x 5 and 201 x 1..3. Any bad entry abandons the
// whole text: a warning and an empty list.
std::vector<ResData> ConvertString2CommonResData(const std::string& s, char first_layer, char second_layer);

// True for the unlimited-time resources 8, 9, 10 and 302.
bool IsTimeResource(int32_t resourceId);
// "x3" for a plain item; "+10" for a maximum item (type 101); the duration text for a time item (type 100).
std::string GetItemText(int32_t itemId, int32_t itemCount);
// The item's icon (Pic_res) from "TMatchBoost"; null without an item row or sprite.
std::shared_ptr<engine::Sprite> GetItemSprite(int32_t itemId);
std::shared_ptr<engine::Sprite> GetTMatchItemSprite(const std::string& spriteName);
// From "UICommonAtlas"; useOld does not change the result.
std::shared_ptr<engine::Sprite> GetRewardImage(const std::string& spriteName, bool useOld = false);
int64_t GetRewardById(int32_t resourceId);

// The skin name a "_ReplaceDiff" image shows for a difficulty: its sprite name with any difficulty suffix
// cut off, then the difficulty's suffix ("btn_bg_diffhard" -> "btn_bg_diffsuperhard" for Demon).
std::string TMatchSpriteNameByDifficulty(const std::string& spriteName, TMatchDifficulty difficulty);
// Every image under the node (inactive ones too) whose object name ends with "_ReplaceDiff" and that shows
// a sprite gets the difficulty's variant of that sprite from atlas "TMatchCommon".
void TMatchRefreshImageByDifficulty(engine::GameObject* node, TMatchDifficulty difficulty);
// Reads a local file in a routine on `host` and calls back in a later frame with its text, or none when it
// does not read (or there is no host).
void ReadFileTxt(const std::string& path, std::function<void(std::optional<std::string>)> callback, engine::Behaviour* host);

}  // namespace CommonUtils
