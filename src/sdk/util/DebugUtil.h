// The SDK's debug log: information, warning and error entries, the per-module lines, assertions and the
// secrets it never writes; writes nothing unless a sink is installed. Beside it: the module tag and the
// debug settings asset.
#pragma once
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "framework/utils/TextFormat.h"

namespace engine {
class GameObject;
}

namespace QuenlowSDK {

enum class DebugLogLevel { Info, Warning, Error };

// A format text as a call place passes it; a null text reads as empty.
struct DebugLogText {
  std::string_view text;
  DebugLogText(const char* s) : text(s ? s : "") {}
  DebugLogText(const std::string& s) : text(s) {}
  DebugLogText(std::string_view s) : text(s) {}
};

// The modules with lines of their own (LogG, LogP, LogY), each switched on and off by its flag.
enum class DebugLogModule : uint32_t { G = 1u << 0, P = 1u << 1, Y = 1u << 2 };

class DebugUtil {
 public:
  // The switch of every SDK line, errors included; the SDK start-up sets it again. The entry object applies it
  // to the engine's information and warnings as well.
  static bool LogEnable;

  // The shipped build has no sink: every call returns at once and writes nothing.
  // A debug build or a test installs one to see the lines. Lines may come from any thread.
  using Sink = std::function<void(DebugLogLevel, const std::string& line)>;
  static void SetSink(Sink sink);
  static bool HasSink();

  template <typename... Args>
  static void Log(DebugLogText str, Args&&... args) {
    if (HasSink()) Write(DebugLogLevel::Info, str.text, {TextFormat::Arg(std::forward<Args>(args))...});
  }
  template <typename... Args>
  static void LogWarning(DebugLogText str, Args&&... args) {
    if (HasSink()) Write(DebugLogLevel::Warning, str.text, {TextFormat::Arg(std::forward<Args>(args))...});
  }
  template <typename... Args>
  static void LogError(DebugLogText str, Args&&... args) {
    if (HasSink()) Write(DebugLogLevel::Error, str.text, {TextFormat::Arg(std::forward<Args>(args))...});
  }
  static void LogError(const std::exception& e) { LogError(DebugLogText(e.what())); }

  // Always throws std::runtime_error with the formatted text.
  template <typename... Args>
  [[noreturn]] static void ThrowException(DebugLogText str, Args&&... args) {
    Throw(str.text, {TextFormat::Arg(std::forward<Args>(args))...});
  }
  // An error line of `assertString` when `test` is false.
  static void Assert(bool test, DebugLogText assertString);

  // Lines of one module, "[caller] str", written while the module's flag is on (all are, at start).
  static void LogG(DebugLogText str, DebugLogText caller = "") { LogModule(DebugLogModule::G, str.text, caller.text); }
  static void LogP(DebugLogText str, DebugLogText caller = "") { LogModule(DebugLogModule::P, str.text, caller.text); }
  static void LogY(DebugLogText str, DebugLogText caller = "") { LogModule(DebugLogModule::Y, str.text, caller.text); }
  static void SetModuleFlag(DebugLogModule module, bool on);
  static bool ModuleFlag(DebugLogModule module);

  template <typename... Args>
  static void LogPjTransTip(DebugLogText msg, Args&&... args) {
    Log(msg, std::forward<Args>(args)...);
  }
  // Materials need no fixing outside an editor.
  static void FixMaterialInEditor(engine::GameObject* /*go*/) {}

  // A value that no line may show (a login, refresh or access token, an authorisation code): every
  // occurrence in a line is written as "***". Texts shorter than four characters are not taken.
  static void AddSecret(std::string_view secret);
  static void RemoveSecret(std::string_view secret);

  // Local "HH:mm:ss.fff", one blank, then the composite-formatted text.
  static std::string GetLogString(std::string_view str, std::initializer_list<TextFormat::Arg> args);

 private:
  static void Write(DebugLogLevel level, std::string_view str, std::initializer_list<TextFormat::Arg> args);
  static void LogModule(DebugLogModule module, std::string_view str, std::string_view caller);
  [[noreturn]] static void Throw(std::string_view str, std::initializer_list<TextFormat::Arg> args);
};

// Tags code with the module it belongs to; nothing reads it.
class DebugLogModuleFlag {
 public:
  explicit DebugLogModuleFlag(std::string moduleFlag) : ModuleFlag(std::move(moduleFlag)) {}
  std::string ModuleFlag;
};

// The debug values of the settings asset "Settings/DebugConfigController", loaded on first use.
class DebugConfigController {
 public:
  static inline const std::string DebugConfigControllerPath = "Settings/DebugConfigController";
  static DebugConfigController* Instance();
  // The values of a parsed asset; a wrong type is refused with one line naming `file` and the defaults stay.
  static DebugConfigController Parse(const nlohmann::json& data, const std::string& file);

  int32_t _maxEnergy = 5;

 private:
  static inline std::shared_ptr<DebugConfigController> _instance;
};

}  // namespace QuenlowSDK
