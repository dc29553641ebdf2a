#include "match3/objects/GameItemCombine.h"

#include <memory>

#include "engine/core/Log.h"
#include "match3/BoardBlock.h"
#include "match3/effects/CombineEffect.h"
#include "match3/objects/GameItemBomb.h"
#include "match3/objects/GameItemFly.h"
#include "match3/objects/GameItemLightBall.h"
#include "match3/objects/GameItemRocket.h"

namespace MatchGame {

namespace {
using S = GameBaseObjectCurrentState;
using GameItemCombine::InputHolder;

// Moves the partner onto the tapped special's cell in four equal steps: the first now, the others in the next
// three logic frames.
void SlideInto(MatchGameMain& main, GameItemBase* tapped, GameItemBase* partner) {
  const engine::Vector3 from = partner->LogicPos(), to = tapped->LogicPos();
  const int32_t steps = ConstData::DisappearFrame;
  MatchGameMain* board = &main;
  const int32_t id = partner->ID;
  const uint32_t serial = main.BuildSerial();
  for (int32_t i = 1; i <= steps; ++i) {
    const engine::Vector3 at = from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps));
    if (i == 1) {
      partner->SetPos(at);
      continue;
    }
    main.DelayCall(
        [board, id, serial, at] {
          if (board->BuildSerial() != serial) return;
          if (GameBaseObject* p = board->FindLive(id)) p->SetPos(at);
        },
        i - 1);
  }
}

void Hide(GameBaseObject* p) {
  if (engine::GameObject* go = p->View.get()) go->SetActive(false);
}

// Runs f(board, a, b) at the start of the logic frame `frames` from now, when both are still on this board.
// The input hold named `holder` is given back then, whatever became of the pair.
template <typename A, typename B, typename F>
void AfterBoth(MatchGameMain& main, A* a, B* b, int32_t frames, const char* holder, F f) {
  MatchGameMain* board = &main;
  const int32_t ia = a->ID, ib = b->ID;
  const uint32_t serial = main.BuildSerial();
  main.DelayCall(
      [board, ia, ib, serial, holder, f] {
        board->PauseInput(false, holder);
        if (board->BuildSerial() != serial) return;
        auto* la = dynamic_cast<A*>(board->FindLive(ia));
        auto* lb = dynamic_cast<B*>(board->FindLive(ib));
        if (la && lb) f(*board, *la, *lb);
      },
      frames);
}

// The bomb and rocket pair: the combine effect at the centre's cell, six rockets 15 logic frames later.
void BombAndRocket(MatchGameMain& main, GameItemBase* centre, GameItemBase* other, std::shared_ptr<engine::Sprite> centre_sprite,
                   std::shared_ptr<engine::Sprite> other_sprite) {
  auto effect = main.EffMng().GetEffectObject<CombineEffect>("CombineEffect");
  if (effect) {
    effect->transform()->SetPosition(centre->LogicPos());
    CombineEffect::SpritePtr left, right, up, down;
    if (other->BoardPosX > centre->BoardPosX)
      right = other_sprite;
    else if (other->BoardPosX < centre->BoardPosX)
      left = other_sprite;
    else if (other->BoardPosY > centre->BoardPosY)
      up = other_sprite;
    else
      down = other_sprite;
    effect->ShowSprite(std::move(centre_sprite), left, right, up, down);
  }
  main.PauseInput(true, InputHolder);
  Hide(centre);
  Hide(other);
  centre->SetState(S::Disappearing);
  other->SetState(S::Disappearing);
  engine::Ref<engine::GameObject> eff = effect ? engine::Ref<engine::GameObject>(effect->gameObject()) : engine::Ref<engine::GameObject>{};
  MatchGameMain* board = &main;
  const int32_t ic = centre->ID, io = other->ID;
  const uint32_t serial = main.BuildSerial();
  main.DelayCall(
      [board, ic, io, serial, eff] {
        board->PauseInput(false, InputHolder);
        if (board->BuildSerial() != serial) return;
        board->GenSixRocket(board->FindLive(ic), board->FindLive(io));
        if (eff) board->EffMng().ReleaseEff(eff);
      },
      ConstData::BombRocketCombineDelay);
}

}  // namespace

GameBaseObject* GameItemCombine::GatherPartner(MatchGameMain& main, GameItemBase* tapped) {
  static constexpr int32_t kSides[4][2] = {{1, 0}, {-1, 0}, {0, -1}, {0, 1}};
  GameItemBase* gathered[4] = {};
  int32_t n = 0;
  for (const auto& d : kSides) {
    const int32_t x = tapped->BoardPosX + d[0], y = tapped->BoardPosY + d[1];
    if (!main.IsXYInBound(x, y)) continue;
    BoardBlock* bb = main.GetBlock(x, y);
    if (!bb || bb->IsHole) continue;
    GameBaseObject* top = bb->GetFilledObjectFromTop();
    if (!top || top->CurState != S::Normal || !GameBaseObject::IsEffectFills(top)) continue;
    if (auto* special = dynamic_cast<GameItemBase*>(top)) gathered[n++] = special;
  }
  if (n == 0) return nullptr;
  GameItemBase* partner = gathered[0];
  for (int32_t i = 1; i < n; ++i)
    if (gathered[i]->ConnectThreshold > partner->ConnectThreshold) partner = gathered[i];
  for (int32_t i = 0; i < n; ++i)
    if (gathered[i] != partner) gathered[i]->CombineTo(main, tapped, false, nullptr);
  return partner;
}

void GameItemBase::OnSelUse(MatchGameMain& main, GameBaseObject* partner_obj) {
  main.GoalStepMng().OneStepOp(true);
  auto* partner = dynamic_cast<GameItemBase*>(partner_obj);
  auto* fly = dynamic_cast<GameItemFly*>(this);
  auto* rocket = dynamic_cast<GameItemRocket*>(this);
  auto* bomb = dynamic_cast<GameItemBomb*>(this);
  if (!partner || partner == this) {
    if (fly) fly->Activate(main, BlockType::Dummy);
    if (rocket) rocket->Activate(main);
    if (bomb) bomb->Activate(main);
    return;
  }
  const BlockType other = partner->ObjectType;
  // The partner glides in and fires from here; input comes back when it does, and this special goes.
  auto glide_and_fire = [&] {
    main.PauseInput(true, InputHolder);
    MatchGameMain* board = &main;
    const int32_t me = ID;
    const uint32_t serial = main.BuildSerial();
    // Given back at the start of the frame after the glide ends, where the partner fires: no tap falls between,
    // and it comes back even when the board is rebuilt meanwhile.
    main.DelayCall([board] { board->PauseInput(false, InputHolder); }, ConstData::DisappearFrame);
    partner->CombineTo(main, this, true, [board, me, serial] {
      if (board->BuildSerial() != serial) return;
      if (GameBaseObject* self = board->FindLive(me)) self->ForceRelease(*board);
    });
  };
  if (other == BlockType::LightBall) {
    glide_and_fire();
    return;
  }
  if (fly) {
    // No pause: the fly takes off in the frame its partner's glide ends.
    if (auto* r = dynamic_cast<GameItemRocket*>(partner)) fly->SetRocketParam(r->IsVertical() ? 1 : 0);
    partner->CombineTo(main, this, false, nullptr);
    AfterFrames(main, fly, ConstData::DisappearFrame - 1, [other](MatchGameMain& board, GameItemFly& f) { f.Activate(board, other); });
    return;
  }
  if (other == BlockType::Fly) {
    glide_and_fire();
    return;
  }
  if (rocket && other == BlockType::Rocket) {
    main.PauseInput(true, InputHolder);
    SetState(S::Disappearing);
    partner->SetState(S::Disappearing);
    SlideInto(main, this, partner);
    AfterBoth(main, rocket, partner, ConstData::DisappearFrame, InputHolder, [](MatchGameMain& board, GameItemRocket& r, GameItemBase& p) {
      board.GenCrossRocket(&r, &p);
    });
    return;
  }
  if (rocket && other == BlockType::Bomb) {
    BombAndRocket(main, rocket, partner, rocket->GetCurSprite(), GameItemBomb::GetCurSprite());
    return;
  }
  if (bomb && other == BlockType::Rocket) {
    BombAndRocket(main, bomb, partner, GameItemBomb::GetCurSprite(), static_cast<GameItemRocket*>(partner)->GetCurSprite());
    return;
  }
  if (bomb && other == BlockType::Bomb) {
    // Held under the bomb's name: its Blowout gives it back. Until then the combination holds its own.
    main.PauseInput(true, InputHolder);
    SetState(S::Disappearing);
    partner->SetState(S::Disappearing);
    SlideInto(main, this, partner);
    AfterBoth(main, bomb, partner, ConstData::DisappearFrame, InputHolder, [](MatchGameMain& board, GameItemBomb& b, GameItemBase& p) {
      board.PauseInput(true, GameItemBomb::BlowoutInputHolder);
      Hide(&p);
      b.SetOtherBomb(&p);
      b.PlayAni("Blowout");
      board.PlaySound("Sfx_boosts_bomb_bomb");
      // The clip's "Blowout" follows at its time in logic frames, whatever is drawn; without a template the
      // blast goes off at once.
      if (!b.m_Ani)
        b.Blowout(board);
      else
        AfterFrames(board, &b, GameItemBomb::BlowoutFrames, [](MatchGameMain& m, GameItemBomb& live) { live.Blowout(m); });
    });
    return;
  }
  engine::Debug::LogError("No combination of " + BlockTypeName(ObjectType) + " with " + BlockTypeName(other));
}

}  // namespace MatchGame
