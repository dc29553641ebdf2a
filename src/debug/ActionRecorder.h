// A record of action names joined by "|", in the order done.
#pragma once
#include <string>

class ActionRecorder {
 public:
  void DoAction(const std::string& a) {
    if (!m_SB.empty()) m_SB += "|";
    m_SB += a;
  }
  const std::string& ToString() const { return m_SB; }

 private:
  std::string m_SB;
};
