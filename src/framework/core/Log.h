// A log-file writer component (daily files under the persistent folder) and the log filter QLLog.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "framework/utils/TextFormat.h"

class Log : public engine::Behaviour {
 public:
  void Start() override;
  // Appends "<local now> - <type> - <stack><message>" to today's file.
  void LogMessageReceived(const std::string& s1, const std::string& s2, engine::LogType logType);
  // Appends `str` and an empty line; creates the file (and its folder). A failed write is reported, never thrown.
  static bool WriteToFile(const std::string& fileName, const std::string& str);
  static std::string TodayFileName();
};

enum class QLLogOwner : int32_t { Framework = 0, Game = 1, SDK = 2, UI = 3, Config = 4, Other = 5 };

class QLLog : public engine::Behaviour, public engine::ILogHandler {
 public:
  static QLLog* Ins() { return instance; }

  void Awake() override;
  void OnDestroy() override;

  template <typename... Args>
  void Log(QLLogOwner, std::string_view format, Args&&... args) {
    Pass(engine::LogType::Log, TextFormat::Format(format, std::forward<Args>(args)...));
  }
  template <typename... Args>
  void LogError(QLLogOwner, std::string_view format, Args&&... args) {
    Pass(engine::LogType::Error, TextFormat::Format(format, std::forward<Args>(args)...));
  }

  void LogFormat(engine::LogType type, const void* context, const std::string& message) override;
  void LogException(const std::exception& ex, const void* context) override;
  static void ResetInstance();

 private:
  void Pass(engine::LogType type, const std::string& message);
  static inline QLLog* instance = nullptr;
  // Every live filter in the order they installed themselves, so one that goes can be cut out of the chain.
  static inline std::vector<QLLog*> live_;
  engine::ILogHandler* originalLogHandler = nullptr;
};
