// Hands the game's hot patches ("Patches/patchlist" and the patches it names) to the hot-patch interpreter,
// each only with a valid Ed25519 signature ("<Module>.patch.sig") by the public key in the settings.
#pragma once
#include <istream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <tsl/ordered_map.h>

#include "engine/assets/Asset.h"

namespace QuenlowSDK::Asset {

// The platform's hot-patch interpreter: loads a patch from a readable stream, unloads a code module's patches.
class IHotPatchInterpreter {
 public:
  virtual ~IHotPatchInterpreter() = default;
  virtual void Load(std::istream& patch, bool checkNew) = 0;
  virtual void Unload(const std::string& moduleName) = 0;
};

// The native build runs no downloaded code: this interpreter records what it is handed and runs nothing.
class RecordingHotPatchInterpreter : public IHotPatchInterpreter {
 public:
  void Load(std::istream& patch, bool checkNew) override;
  void Unload(const std::string& moduleName) override { unloaded.push_back(moduleName); }
  // The bytes of each patch handed on, and each module unloaded, in order.
  std::vector<std::string> loaded;
  std::vector<std::string> unloaded;
};

class HotPatchLoader {
 public:
  static constexpr const char* ASSET_PATH = "Patches";
  static constexpr const char* PATCH_LIST = "patchlist";
  // The settings asset and its member: Base64 of the 32-byte Ed25519 public key; HALVORY_PATCH_PUBLIC_KEY
  // overrides it. Empty (the default) refuses every patch.
  static constexpr const char* SettingsPath = "Settings/HotPatchSettings";

  static void Init();
  static void Clear();
  static std::shared_ptr<engine::TextAsset> LoadAsset(const std::string& name);

  static IHotPatchInterpreter& Interpreter();
  static void SetInterpreter(std::shared_ptr<IHotPatchInterpreter> interpreter);
  // The patches handed on, in load order.
  static std::vector<std::string> PatchNames();
  static void Reset();

 private:
  static inline tsl::ordered_map<std::string, std::unique_ptr<std::istringstream>> streams;
  static inline std::shared_ptr<IHotPatchInterpreter> interpreter_;
};

}  // namespace QuenlowSDK::Asset
