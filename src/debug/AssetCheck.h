// The testers' asset check (debug builds only): fetches the remote version file, copies the initial packet
// out of the package again and compares each copy's md5 with the built-in version file, then downloads every
// bundle the remote version file lists through the download queue, which checks each one's md5. Progress and
// problems go to an on-screen log, problems in red, and the run ends with a green or red verdict. The
// check empties the device's bundle folder first.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/routines/Routine.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "sdk/asset/VersionInfo.h"

namespace QuenlowSDK::Asset {

class AssetCheck : public engine::Behaviour {
 public:
  static constexpr const char* SceneName = "AssetCheck";
  // The built-in text asset that holds the bundle of the check scene.
  static constexpr const char* SceneBundleAsset = "Android/AssetCheck";
  // Leaves the game for the check scene.
  static void CheckStart();

  engine::Ref<engine::ScrollRect> scrollControl;
  engine::Ref<engine::Text> text;
  ENGINE_SERIALIZE(AssetCheck, scrollControl, text);

  void Start() override;
  void Log(const std::string& value, bool refreshEndLine = false);
  void Fail(const std::string& value);
  void Warning(const std::string& value);
  void Result();

  const std::string& LogText() const { return logValue; }
  bool Failed() const { return fail; }
  bool Finished() const { return finished_; }

 private:
  engine::Routine Check();
  engine::Routine InitVersion();
  engine::Routine CheckInitPackage();
  engine::Routine DownLoadAllAsset();
  engine::Routine CheckAllAsset();
  engine::Routine CheckAsset(std::vector<std::string> bundleNames);
  engine::Routine ScrollToBottom();

  std::string logValue;
  int32_t lastIndex = -1;
  int32_t lastLength = 0;
  bool lastRefreshEndLine = false;
  std::shared_ptr<VersionInfo> localVersion;
  std::shared_ptr<VersionInfo> remoteVersion;
  bool fail = false;
  bool finished_ = false;
};

}  // namespace QuenlowSDK::Asset
