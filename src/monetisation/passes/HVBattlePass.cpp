#include "monetisation/passes/HVBattlePass.h"

#include "framework/core/EventDispatcher.h"

void HVBattlePass::PassModel::SetEnterDifficult(int32_t difficulty) {
  if (Open && *Open) EnterDifficult = difficulty;
}

void HVBattlePass::Listen(const std::string& winEvent) {
  if (m_Listening) return;
  m_Listening = true;
  Framework::EventDispatcher::Instance()->AddEventListener(winEvent,
                                                           Framework::EventListener([this](Framework::BaseEvent&) {
                                                             if (IsOpen) ++WonLevels;
                                                           }));
}
