// A counting lock: locked while a holder has more Locks than UnLocks outstanding. Holds are taken and given
// back by the holder's name, so one holder can never release another's, and the ledger lists who holds what.
#pragma once
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "framework/utils/CommonUtilsLog.h"

namespace Framework {

class StackLock {
 public:
  explicit StackLock(std::string name, bool force_debug = false) : m_Name(std::move(name)), m_ForceDebug(force_debug) {
    Live().push_back(this);
  }
  StackLock(const StackLock& o) : DebugLog(o.DebugLog), m_Name(o.m_Name), m_ForceDebug(o.m_ForceDebug), m_Holds(o.m_Holds) {
    Live().push_back(this);
  }
  // A lock reassigned (a cell or manager set up again) keeps its place in the ledger under the new state.
  StackLock& operator=(const StackLock& o) {
    DebugLog = o.DebugLog;
    m_Name = o.m_Name;
    m_ForceDebug = o.m_ForceDebug;
    m_Holds = o.m_Holds;
    return *this;
  }
  ~StackLock() { std::erase(Live(), this); }
  bool DebugLog = false;

  // `holder` names the taker; it should be a literal or otherwise outlive the hold.
  void Lock(const char* holder) {
    if (DebugLog || m_ForceDebug) CommonUtils::Log(m_Name + " Lock " + holder, ColorOfLog::red);
    for (auto& h : m_Holds)
      if (Same(h.first, holder)) {
        ++h.second;
        return;
      }
    m_Holds.emplace_back(holder, 1);
  }
  // False, and nothing released, when `holder` holds no level.
  bool UnLock(const char* holder) {
    if (DebugLog || m_ForceDebug) CommonUtils::Log(m_Name + " UnLock " + holder, ColorOfLog::red);
    for (auto& h : m_Holds)
      if (Same(h.first, holder) && h.second > 0) {
        --h.second;
        return true;
      }
    return false;
  }
  bool IsLock() const {
    for (auto& h : m_Holds)
      if (h.second > 0) return true;
    return false;
  }
  // Levels held by `holder`.
  int HeldBy(const char* holder) const {
    for (auto& h : m_Holds)
      if (Same(h.first, holder)) return h.second;
    return 0;
  }
  // Every hold dropped (a board set up again).
  void Reset() { m_Holds.clear(); }
  const std::string& Name() const { return m_Name; }

  // "lock name: holder xN" for every level held on any live lock, for the debug view and the tests.
  static std::vector<std::string> Ledger() {
    std::vector<std::string> out;
    for (const StackLock* l : Live())
      for (auto& h : l->m_Holds)
        if (h.second > 0) out.push_back(l->m_Name + ": " + h.first + " x" + std::to_string(h.second));
    return out;
  }

 private:
  static bool Same(const char* a, const char* b) { return a == b || std::strcmp(a, b) == 0; }
  static std::vector<StackLock*>& Live() {
    static std::vector<StackLock*> live;
    return live;
  }

  std::string m_Name;
  bool m_ForceDebug;
  std::vector<std::pair<const char*, int>> m_Holds;  // by holder; a slot stays once made, so steady play allocates nothing
};

}  // namespace Framework
