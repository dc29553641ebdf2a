// A two-by-two shelf of coloured potions.
#include "match3/objects/GameObstacleColorPotion.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "match3/BoardRandom.h"
#include "match3/MatchGameMain.h"
#include "match3/TextParse.h"
#include "match3/objects/ObstacleSupport.h"

namespace MatchGame {

namespace {
// Turns a layout string into a list of coloured potions and breaks them one at a time. Side
// matches and hits both end in ColorMatch, the first with a colour, the second with Dummy for a
// random pick. When no unbroken potion is left, the state turns to Disappearing and the release is
// queued. That state, the colours matched this frame and the hitter ids decide which further
// matches and hits get through.
constexpr const char* kShelfEffect = "Prefabs/MatchEffect/ColorPotions_Effect";

// Null for a colour outside A to F, which PlaySingleAni tests for; CacheRes asks for those six
// only.
const char* PotionEffect(BlockType bt) {
  switch (bt) {
    case BlockType::ColorTypeA: return "Prefabs/MatchEffect/ColorPotions_EffectRed";
    case BlockType::ColorTypeB: return "Prefabs/MatchEffect/ColorPotions_EffectGreen";
    case BlockType::ColorTypeC: return "Prefabs/MatchEffect/ColorPotions_EffectBlue";
    case BlockType::ColorTypeD: return "Prefabs/MatchEffect/ColorPotions_EffectYellow";
    case BlockType::ColorTypeE: return "Prefabs/MatchEffect/ColorPotions_EffectPurple";
    case BlockType::ColorTypeF: return "Prefabs/MatchEffect/ColorPotions_EffectPink";
    default: return nullptr;
  }
}
}  // namespace

void GameObstacleColorPotion::Init(MatchGameMain& main, int32_t x, int32_t y, const MatchDataInBlockJson& data,
                                   GameBaseObjectAppearState aps) {
  GameGroundItemFour::Init(main, x, y, data, aps);
  // A nonzero data_param leaves the list empty: the level is then 0 from the start and ColorMatch
  // finds nothing to break.
  if (data.data_param != 0) return;
  // The layout reader refuses a malformed list; a part that does not read is skipped here with its error.
  for (const std::string& part : SplitText(data.data_sub_param, '#')) {
    auto pair = SplitText(part, '_');
    // "2_3" gives slot 2 and colour 3; "2" or "2_3_1" fails the size test and ends in the error
    // below.
    auto slot = pair.size() == 2 ? ToInt32(pair[0]) : std::nullopt;
    auto colour = pair.size() == 2 ? ToInt32(pair[1]) : std::nullopt;
    if (!slot || !colour) {
      engine::Debug::LogError(fmt::format("Color potion at {0} {1} with potion \"{2}\"", x, y, part));
      continue;
    }
    Obstacle::ShowOnlyChild(Obstacle::Node(*this, fmt::format("Group/{0}/bottom", *slot)), std::to_string(*colour));
    OnePotion potion;
    potion.ani = Obstacle::AnimatorAt(Obstacle::Node(*this, fmt::format("Group/{0}", *slot)));
    // Colour 3 becomes 203, ColorTypeC, to be compared with the colours SideMatched brings.
    potion.bt = static_cast<BlockType>(200 + *colour);
    potion.slot = *slot;
    m_Potions.push_back(potion);
  }
  ResetAni();
}

void GameObstacleColorPotion::ResetAni() {
  for (auto& p : m_Potions) Obstacle::Play(p.ani.get(), "Normal");
}

void GameObstacleColorPotion::SideMatched(MatchGameMain& main, BlockType bt) {
  if (CurState == GameBaseObjectCurrentState::Disappearing || Obstacle::Contains(m_ColorMatched, bt)) return;
  ColorMatch(main, bt);
  // Recorded even if no potion of the colour was left: two A matches in one frame break one potion
  // at most, an A and a B match up to two.
  m_ColorMatched.push_back(bt);
}

void GameObstacleColorPotion::OnSmashed(MatchGameMain& main, int32_t smash_id, BlockType) {
  if (CurState == GameBaseObjectCurrentState::Disappearing) return;
  if (Obstacle::TakeSmashId(m_SmashedIds, smash_id)) ColorMatch(main, BlockType::Dummy);
}

void GameObstacleColorPotion::ColorMatch(MatchGameMain& main, BlockType bt) {
  const bool any = bt == BlockType::Dummy;
  // The new order stays, so later colour matches follow it too. The shuffle has to come before hit
  // is set, since hit points into the list.
  if (any) BoardShuffle(m_Potions);
  OnePotion* hit = nullptr;
  for (auto& p : m_Potions)
    if (!p.broken && (any || p.bt == bt)) {
      hit = &p;
      break;
    }
  if (!hit) return;
  hit->broken = true;
  Obstacle::Play(hit->ani.get(), "Broke");
  PlaySingleAni(main, hit->bt, hit->ani ? hit->ani->gameObject() : nullptr);
  Obstacle::CountAtOnce(main, BlockType::ColorPotions);
  if (GetCurSmashLevel() == 0) {
    main.PlaySound("Sfx_cupshelves_3");
    // Set ahead of the delayed release, so that matches and hits in between are turned away and
    // the release is queued once.
    CurState = GameBaseObjectCurrentState::Disappearing;
    Obstacle::Effect(main, kShelfEffect, GetFlyToPos());
    Obstacle::ReleaseAfter(main, *this, ConstData::DisappearFrame);
    return;
  }
  main.PlaySound("Sfx_cupshelves_2");
  PlayAni("Click");
}

void GameObstacleColorPotion::PlaySingleAni(MatchGameMain& main, BlockType bt, engine::GameObject* node) {
  const char* effect = PotionEffect(bt);
  // Only the effect is lost here: ColorMatch has already marked the potion broken and goes on to
  // count it.
  if (!effect) {
    engine::Debug::LogError("Can't find single effect for " + BlockTypeName(bt));
    return;
  }
  Obstacle::Effect(main, effect, Obstacle::NodePos(node, GetFlyToPos()));
}

void GameObstacleColorPotion::OnTapped(MatchGameMain& main) {
  PlayAni("Click");
  for (auto& p : m_Potions)
    if (!p.broken) Obstacle::Play(p.ani.get(), "");
  main.PlaySound("Sfx_cupshelves_1");
}

int32_t GameObstacleColorPotion::GetCurSmashLevel() const {
  int32_t left = 0;
  for (const auto& p : m_Potions) left += p.broken ? 0 : 1;
  return left;
}

float GameObstacleColorPotion::SimItemResult(BlockType, int32_t, int32_t, int32_t) const {
  // Four unbroken potions give 0.25, the last one 1.0; the test for 0 keeps the division defined.
  const int32_t left = GetCurSmashLevel();
  if (CurState == GameBaseObjectCurrentState::Disappearing || left == 0) return 0.0f;
  return 1.0f / static_cast<float>(left);
}

void GameObstacleColorPotion::CacheRes(MatchGameMain& main, BlockType) {
  for (BlockType bt : {BlockType::ColorTypeA, BlockType::ColorTypeB, BlockType::ColorTypeC, BlockType::ColorTypeD,
                       BlockType::ColorTypeE, BlockType::ColorTypeF})
    main.Factory().CacheRes(PotionEffect(bt));
  main.Factory().CacheRes(kShelfEffect);
  Obstacle::CacheSounds(main, {"Sfx_cupshelves_3", "Sfx_cupshelves_2"});
}

}  // namespace MatchGame
