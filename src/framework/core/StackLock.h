// A counting lock: locked while more Locks than UnLocks are outstanding.
#pragma once
#include <string>

#include "framework/utils/CommonUtilsLog.h"

namespace Framework {

class StackLock {
 public:
  explicit StackLock(std::string name, bool force_debug = false) : m_Name(std::move(name)), m_ForceDebug(force_debug) {}
  bool DebugLog = false;

  void Lock() {
    if (DebugLog || m_ForceDebug) CommonUtils::Log(m_Name + " Lock", ColorOfLog::red);
    ++m_Count;
  }
  void UnLock() {
    if (DebugLog || m_ForceDebug) CommonUtils::Log(m_Name + " UnLock", ColorOfLog::red);
    if (m_Count > 0) --m_Count;
  }
  bool IsLock() const { return m_Count > 0; }

 private:
  int m_Count = 0;  // only the number of outstanding Locks matters
  std::string m_Name;
  bool m_ForceDebug;
};

}  // namespace Framework
