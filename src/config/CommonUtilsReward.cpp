// Reward strings, item texts and sprites, difficulty skin names.
#include "config/CommonUtilsReward.h"

#include "engine/assets/SpriteAtlas.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <stdexcept>

#include "config/tables/GameConfigManager.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/core/Behaviour.h"
#include "engine/routines/Wait.h"
#include "framework/utils/CommonUtilsLog.h"
#include "framework/utils/CommonUtilsTime.h"
#include "framework/utils/TextFormat.h"
#include "sdk/asset/ResourcesManager.h"

namespace CommonUtils {

namespace {
// Turns delimited reward strings into amounts per id, builds item amount texts, and fetches item,
// reward and difficulty sprites by atlas and name. Both reward parsers cut the text with Split at
// the outer and then the inner separator and read ids through ParseDecimal, which throws on a
// malformed number; one parser lets that exception out, the other turns it into an empty list.
// Item texts and icons start from the row that ItemRow finds in the item table. File reading runs
// as a coroutine on a host behaviour.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t at = text.find(separator, start);
    // An empty text or a trailing separator still yields an empty part: "a#" gives "a" and "". The
    // result has at least one element, which is why the parsers may read parts[0] unchecked.
    parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    start = at + 1;
  }
  return parts;
}

int32_t ParseDecimal(const std::string& text) {
  size_t used = 0;
  int32_t v = 0;
  try {
    v = std::stoi(text, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  // stoi stops at the first foreign character, so the consumed length must match the whole text:
  // "12a" consumes 2 of 3 characters and is refused, as are empty and out-of-range texts.
  if (used == 0 || used != text.size())
    throw std::invalid_argument("Input string was not in a correct format: \"" + text + "\"");
  return v;
}

// The item row of an id, first in file order; the item model's lookup until the economy has its own.
const Quenlow::Config::Game::ItemConfig* ItemRow(int32_t itemId) {
  for (const auto& row : Quenlow::Config::Game::GameConfigManager::Instance()->ItemConfigList())
    if (row.Id == itemId) return &row;
  return nullptr;
}
}  // namespace

std::unordered_map<int32_t, int32_t> RewardStringToData(const std::string& rewardString, char splitChar1,
                                                        char splitChar2) {
  std::unordered_map<int32_t, int32_t> rewards;
  for (const auto& entry : Split(rewardString, splitChar1)) {
    auto parts = Split(entry, splitChar2);
    // The id is read before the number of parts is looked at, so a malformed id throws even in an
    // entry whose length would have it skipped.
    int32_t id = ParseDecimal(parts[0]);
    if (id == -1) continue;
    if (parts.size() == 3)
      rewards[id] = std::min(ParseDecimal(parts[1]), ParseDecimal(parts[2]));
    else if (parts.size() == 2)
      rewards[id] = ParseDecimal(parts[1]);
  }
  return rewards;
}

std::vector<ResData> ConvertString2CommonResData(const std::string& s, char first_layer, char second_layer) {
  std::vector<ResData> list;
  // Split would return one empty entry for an empty text, and that would be logged as an error
  // instead of quietly giving no rewards.
  if (s.empty()) return list;
  try {
    for (const auto& entry : Split(s, first_layer)) {
      auto parts = Split(entry, second_layer);
      if (parts.size() < 2) throw std::out_of_range("reward entry \"" + entry + "\" has no amount");
      ResData data;
      data.id = ParseDecimal(parts[0]);
      // The amount text is handed over whole, so a range such as "1,3" is left to num to
      // interpret.
      data.num.Init(parts[1]);
      list.push_back(std::move(data));
    }
  } catch (const std::exception& e) {
    LogError(e.what(), false);
    return {};
  }
  return list;
}

bool IsTimeResource(int32_t resourceId) {
  return resourceId == 8 || resourceId == 9 || resourceId == 10 || resourceId == 302;
}

std::string GetItemText(int32_t itemId, int32_t itemCount) {
  const auto* row = ItemRow(itemId);
  if (row && row->Type == 101) {
    // Param[1] is the amount a single item adds, and 0 stands in when the row has fewer than two
    // parameters. With Param[1] = 5, two items give "+10".
    int32_t step = row->Param.size() > 1 ? row->Param[1] : 0;
    return TextFormat::Format("+{0}", itemCount * step);
  }
  if (row && row->Type == 100) {
    // Here Param[1] is a duration in seconds per item: 1800 with a count of 2 passes 3600 on to be
    // formatted.
    int32_t seconds = row->Param.size() > 1 ? row->Param[1] : 0;
    return GetLimitTimeNumText(itemCount * seconds);
  }
  return TextFormat::Format("x{0}", itemCount);
}

std::shared_ptr<engine::Sprite> GetItemSprite(int32_t itemId) {
  const auto* row = ItemRow(itemId);
  if (!row) return nullptr;
  return GetTMatchItemSprite(row->Pic_res);
}

std::shared_ptr<engine::Sprite> GetTMatchItemSprite(const std::string& spriteName) {
  return QuenlowSDK::Asset::ResourcesManager::Instance()->GetSpriteVariant("TMatchBoost", spriteName, false, false);
}

std::shared_ptr<engine::Sprite> GetRewardImage(const std::string& spriteName, bool) {
  return QuenlowSDK::Asset::ResourcesManager::Instance()->GetSpriteVariant("UICommonAtlas", spriteName, false, false);
}

int64_t GetRewardById(int32_t) { return 0; }

std::string TMatchSpriteNameByDifficulty(const std::string& spriteName, TMatchDifficulty difficulty) {
  std::string base = spriteName;
  for (const auto& suffix : TMatchSpriteEndNameByDifficulty) {
    size_t at = base.rfind(suffix);
    // Requiring at > 0 keeps a name that consists of nothing but a suffix from being cut down to
    // an empty base.
    if (at != std::string::npos && at > 0) {
      base.resize(at);
      break;
    }
  }
  // Values outside 1..3 are pulled to the nearest end before they index the array: 0 gives index 0
  // and 7 gives index 2.
  int index = std::clamp(static_cast<int>(difficulty), 1, 3) - 1;
  return base + TMatchSpriteEndNameByDifficulty[index];
}

void TMatchRefreshImageByDifficulty(engine::GameObject* node, TMatchDifficulty difficulty) {
  if (!node) return;
  const std::string mark = "_ReplaceDiff";
  for (auto& image : node->GetComponentsInChildren<engine::Image>(true)) {
    const std::string& name = image->gameObject()->name;
    // The length is compared first because the subtraction is unsigned and would wrap around for a
    // name shorter than the mark.
    if (name.size() < mark.size() || name.compare(name.size() - mark.size(), mark.size(), mark) != 0) continue;
    auto sprite = image->sprite();
    if (!sprite) continue;
    // A variant the atlas lacks leaves the image without a sprite.
    image->SetSprite(QuenlowSDK::Asset::ResourcesManager::Instance()->GetSpriteVariant(
        "TMatchCommon", TMatchSpriteNameByDifficulty(sprite->name, difficulty), false, false));
  }
}

namespace {
// The parameters are taken by value because the coroutine keeps them across the co_await, when the
// caller's own string may already be gone.
engine::Routine ReadFileRoutine(std::string path, std::function<void(std::optional<std::string>)> callback) {
  // The engine's web requests speak only http and https, so the file is read here, a frame later as a
  // request for "file:///" + path would complete.
  co_await engine::NextFrame{};
  auto text = engine::Resources::ReadFile(path);
  if (callback) callback(std::move(text));
}
}  // namespace

void ReadFileTxt(const std::string& path, std::function<void(std::optional<std::string>)> callback, engine::Behaviour* host) {
  // No routine can run without a host, so the callback is called right here, before this function
  // returns.
  if (!host) {
    if (callback) callback(std::nullopt);
    return;
  }
  host->StartCoroutine(ReadFileRoutine(path, std::move(callback)));
}

}  // namespace CommonUtils
