// A win-streak reward flying onto a reserved colour piece and turning it into the reward's special.
#include "match3/effects/WinChallengeFlyEffect.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "match3/BoardRandom.h"
#include "match3/ConstData.h"
#include "match3/MatchGameMain.h"

namespace MatchGame {

const char* WinChallengeFlyEffect::FlyAssetPath(BlockType bt) {
  switch (bt) {
    case BlockType::Bomb: return "Prefabs/MatchEffect/Bomb_Fly";
    case BlockType::Rocket: return "Prefabs/MatchEffect/Rocket_Fly";
    case BlockType::LightBall: return "Prefabs/MatchEffect/LightBall_Fly";
    case BlockType::Fly: return "Prefabs/MatchEffect/Fly_Fly";
    default: return "";
  }
}

// Without a piece the flight ends where it starts and the id stays 0. The cell is noted now so
// that the landing can still name it if the piece has gone by then.
void WinChallengeFlyEffect::FlyTo(GameBaseObject* gbo, BlockType change_type) {
  m_ChangeType = change_type;
  m_ChangeObj = gbo ? gbo->ID : 0;
  const engine::Vector3 from = transform()->position();
  // The piece's cell, not where it is drawn.
  const engine::Vector3 to = gbo ? engine::Vector3(static_cast<float>(gbo->BoardPosX), static_cast<float>(gbo->BoardPosY), 0.0f) : from;
  if (gbo) {
    m_CellX = gbo->BoardPosX;
    m_CellY = gbo->BoardPosY;
  }
  const float h = to.y - from.y;
  // A throw needs a speed of sqrt(2 * h * g) to climb to height h. With a gravity of 25.8, h = 2
  // gives 10.16, rounded up to 11; h = 1 gives 8, raised to the minimum of 10, which targets at or
  // below the start get as well.
  m_StartV = h > 0 ? std::max(10.0f, std::ceil(std::sqrt(2.0f * h * ConstData::Gravity))) : 10.0f;
  m_CurveSim.emplace();
  m_CurveSim->Init(from, to, m_StartV, -ConstData::Gravity);
  m_CurveSim->Simulate(ConstData::LogicFrameTime(), false);
}

void WinChallengeFlyEffect::GameUpdate(MatchGameMain& main) {
  if (!m_CurveSim || IsFinished) return;
  if (!m_CurveSim->IsEmpty()) {
    FlyEffect::Step(*this, *m_CurveSim);
    return;
  }
  IsFinished = true;
  GameBaseObject* piece = main.FindLive(m_ChangeObj);
  // The piece may have moved during the flight, so its present cell replaces the noted one, and is
  // read before the piece is released.
  if (piece) {
    m_CellX = piece->BoardPosX;
    m_CellY = piece->BoardPosY;
    main.ReleaseGameItem(piece);
  } else {
    // Its piece went meanwhile: nothing is made, but the board's input still comes back.
    engine::Debug::LogError(fmt::format("Win challenge reward {0} lost its piece at {1} {2}", BlockTypeName(m_ChangeType), m_CellX, m_CellY));
  }
  // The callback gets copies of what it needs and not this effect, which is already marked
  // finished when the callback runs.
  MatchGameMain* board = &main;
  const bool last = m_IsLast, make = piece != nullptr;
  const int32_t x = m_CellX, y = m_CellY;
  const BlockType type = m_ChangeType;
  const uint32_t serial = main.BuildSerial();
  main.GenNewItemAfter(
      [board, last, make, x, y, type, serial] {
        if (board->BuildSerial() != serial) return;
        // Comes before the check of make, so the last reward gives the input back even when its
        // piece was lost.
        if (last) board->PauseInput(false, InputHolder);
        board->RefreshAggregate();
        if (!make) return;
        // One chance in four for a param of 1.
        const int32_t param = BoardRandomIndex(4) == 0 ? 1 : 0;
        if (GameBaseObject* special = board->GenItemAt(x, y, type, param, BlockType::Empty)) special->PlayAni("Generate");
        board->EffMng().PlayEffect(GenerateEffectPath, x, y, 100);
      },
      0);
}

}  // namespace MatchGame
