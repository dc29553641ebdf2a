#include "monetisation/passes/HVBattlePass.h"

#include "framework/core/EventDispatcher.h"
#include "match3/ConstData.h"

void HVBattlePass::PassModel::SetEnterDifficult(int32_t difficulty) {
  if (Open && *Open) EnterDifficult = difficulty;
}

void HVBattlePass::Listen() {
  if (m_Listening) return;
  m_Listening = true;
  Framework::EventDispatcher::Instance()->AddEventListener(MatchGame::ConstData::EventGameWin,
                                                           Framework::EventListener([this](Framework::BaseEvent&) {
                                                             if (IsOpen) ++WonLevels;
                                                           }));
}
