// SDK debug log: formatting, the optional sink, module flags, secrets, and the debug settings asset.
#include "sdk/util/DebugUtil.h"

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/assets/JsonText.h"
#include "engine/core/Application.h"

namespace QuenlowSDK {

namespace {
// Carries a log line from a call to the installed sink: the header's templates test HasSink, then
// Write formats the text, masks the secrets and hands the line over. One process-wide LogState
// holds the sink, the module flags and the secrets, and a reset hook puts them back to their
// starting values. The reader of the settings asset at the end reports its problems through the
// same LogError, so they too stay silent without a sink.
constexpr uint32_t kAllModules = static_cast<uint32_t>(DebugLogModule::G) | static_cast<uint32_t>(DebugLogModule::P) |
                                 static_cast<uint32_t>(DebugLogModule::Y);
// Masking a very short text would hit unrelated parts of ordinary lines.
constexpr size_t kLeastSecretLength = 4;

// The sink and the secrets are read by every line, from any thread; the sink is called outside the lock.
struct LogState {
  // Guards `sink` and `secrets`; the two atomics are read without it.
  std::mutex lock;
  // Shared, so that a line already holding a copy can finish its call while SetSink puts another
  // in place.
  std::shared_ptr<const DebugUtil::Sink> sink;
  // Mirrors whether `sink` is set, so that HasSink needs no lock on the path of a silent build.
  std::atomic<bool> hasSink{false};
  std::atomic<uint32_t> modules{kAllModules};
  std::vector<std::string> secrets;
};
LogState& state() {
  static auto* s = new LogState();  // never freed: lines may be written during exit
  return *s;
}
// The initialiser exists for its side effect: it registers the reset hook during static
// initialisation, before a line has to be written.
const bool resetHooked = [] {
  engine::Application::AddResetHook([] {
    auto& s = state();
    {
      std::lock_guard<std::mutex> guard(s.lock);
      s.sink.reset();
      s.hasSink = false;
      s.secrets.clear();
    }
    s.modules = kAllModules;
    DebugUtil::LogEnable = true;
  });
  return true;
}();

// The search goes on behind the three asterisks, so a replacement is not scanned again: with the
// secret "abcd", "t=abcdabcd" becomes "t=***abcd", then a match at 5 gives "t=******". An empty
// secret would match without end; the length test in AddSecret keeps it out of the list.
void HideSecrets(std::string& line, const std::vector<std::string>& secrets) {
  for (const auto& secret : secrets)
    for (size_t at = line.find(secret); at != std::string::npos; at = line.find(secret, at + 3))
      line.replace(at, secret.size(), "***");
}
}  // namespace

bool DebugUtil::LogEnable = true;

void DebugUtil::SetSink(Sink s) {
  auto& st = state();
  std::lock_guard<std::mutex> guard(st.lock);
  // An empty function is stored as null, so passing one takes the sink away.
  st.sink = s ? std::make_shared<const Sink>(std::move(s)) : nullptr;
  // Set while the lock is held, so that two calls of SetSink cannot leave the flag and the pointer
  // disagreeing.
  st.hasSink = static_cast<bool>(st.sink);
}

bool DebugUtil::HasSink() { return state().hasSink.load(std::memory_order_acquire); }

std::string DebugUtil::GetLogString(std::string_view str, std::initializer_list<TextFormat::Arg> args) {
  return TextFormat::FormatDateTime(engine::WallClock::LocalNow(), "HH:mm:ss.fff") + " " +
         TextFormat::FormatList(str, args);
}

void DebugUtil::Write(DebugLogLevel level, std::string_view str, std::initializer_list<TextFormat::Arg> args) {
  // With the switch off nothing is written, errors included.
  if (!LogEnable) return;
  auto& st = state();
  std::shared_ptr<const Sink> sink;
  try {
    // Formatted before the lock is taken, which keeps other threads waiting for the masking alone.
    std::string line = TextFormat::FormatList(str, args);
    {
      std::lock_guard<std::mutex> guard(st.lock);
      // May be null although the caller saw a sink a moment ago; the line is then dropped.
      sink = st.sink;
      HideSecrets(line, st.secrets);
    }
    // Called after the guard's block has ended: a sink that logs or calls SetSink itself would
    // otherwise wait for a mutex its own thread holds.
    if (sink) (*sink)(level, line);
  } catch (...) {
    // A log line never takes the game down.
  }
}

// Execution goes on after a failed test; it is reported, not thrown.
void DebugUtil::Assert(bool test, DebugLogText assertString) {
  if (!test) LogError(assertString);
}

void DebugUtil::SetModuleFlag(DebugLogModule module, bool on) {
  // Atomic bit operations, so that two threads switching different modules do not undo each
  // other's change.
  if (on)
    state().modules.fetch_or(static_cast<uint32_t>(module));
  else
    state().modules.fetch_and(~static_cast<uint32_t>(module));
}

bool DebugUtil::ModuleFlag(DebugLogModule module) {
  return (state().modules.load() & static_cast<uint32_t>(module)) != 0;
}

void DebugUtil::LogModule(DebugLogModule module, std::string_view str, std::string_view caller) {
  if (!HasSink() || !ModuleFlag(module)) return;
  // `str` goes in as an argument, not as the format, so braces in it are printed rather than read
  // as placeholders.
  if (caller.empty())
    Write(DebugLogLevel::Info, "{0}", {TextFormat::Arg(str)});
  else
    Write(DebugLogLevel::Info, "[{0}] {1}", {TextFormat::Arg(caller), TextFormat::Arg(str)});
}

void DebugUtil::Throw(std::string_view str, std::initializer_list<TextFormat::Arg> args) {
  throw std::runtime_error(TextFormat::FormatList(str, args));
}

void DebugUtil::AddSecret(std::string_view secret) {
  if (secret.size() < kLeastSecretLength) return;
  auto& st = state();
  std::lock_guard<std::mutex> guard(st.lock);
  // Each text is kept once, which lets RemoveSecret stop at its first match.
  for (const auto& s : st.secrets)
    if (s == secret) return;
  st.secrets.emplace_back(secret);
}

void DebugUtil::RemoveSecret(std::string_view secret) {
  auto& st = state();
  std::lock_guard<std::mutex> guard(st.lock);
  for (auto it = st.secrets.begin(); it != st.secrets.end(); ++it)
    if (*it == secret) {
      st.secrets.erase(it);
      return;
    }
}

DebugConfigController DebugConfigController::Parse(const nlohmann::json& data, const std::string& file) {
  DebugConfigController values;
  if (!data.is_object()) {
    DebugUtil::LogError("{0}: not a JSON object; the debug defaults hold", file);
    return values;
  }
  auto it = data.find("_maxEnergy");
  if (it == data.end()) return values;
  // The type is tested first, so the range is compared on whole numbers alone: 5.0 is refused as a
  // fraction type, 3000000000 as above 2147483647.
  if (!it->is_number_integer() || *it < INT32_MIN || *it > INT32_MAX) {
    DebugUtil::LogError("{0}: _maxEnergy is not a 32-bit whole number; the debug defaults hold", file);
    return values;
  }
  values._maxEnergy = it->get<int32_t>();
  return values;
}

// The returned pointer is owned by `_instance` and dies with a reset, so fetch it again rather
// than keep it.
DebugConfigController* DebugConfigController::Instance() {
  if (!_instance) {
    // The comma expression runs the registration once per process, although the instance is built
    // anew after each reset.
    static bool hooked = (engine::Application::AddResetHook([] { _instance.reset(); }), true);
    (void)hooked;
    // Read here rather than through the settings loader, so a damaged asset is exactly one line.
    DebugConfigController values;
    auto file = engine::Resources::Resolve(DebugConfigControllerPath, {".asset.json", ".json"});
    auto text = file ? engine::Resources::ReadFile(*file) : std::nullopt;
    if (!text) {
      DebugUtil::LogError("{0}: missing; the debug defaults hold", DebugConfigControllerPath);
    } else {
      std::string why;
      if (auto data = engine::TryParseJsonText(*text, why))
        values = Parse(*data, DebugConfigControllerPath);
      else
        DebugUtil::LogError("{0}: not JSON ({1}); the debug defaults hold", DebugConfigControllerPath, why);
    }
    // Stored after a failure as well, so a missing or damaged asset is neither read nor reported
    // again until a reset.
    _instance = std::make_shared<DebugConfigController>(values);
  }
  return _instance.get();
}

}  // namespace QuenlowSDK
