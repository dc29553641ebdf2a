// Helpers of the download tests: a listener that records its reports, and the md5 of a text.
#pragma once
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/core/IActivityEntity.h"
#include "sdk/asset/AssetUtils.h"

namespace download_testing {

struct RecordingListener : Activity::DownloadingListener {
  std::vector<std::string> finals;
  int downloading = 0;
  void Prepare2Download(bool) override {}
  void OnDownloadVersionFileFailed() override { finals.push_back("version"); }
  void OnDownloadResFailed() override { finals.push_back("failed"); }
  void OnDownloadFinished() override { finals.push_back("finished"); }
  void OnDownloading(float) override {
    EXPECT_TRUE(finals.empty()) << "no progress after the final report";
    ++downloading;
  }
};

// Written to `scratch` and hashed as a downloaded file would be.
inline std::string Md5Text(const std::string& text, const std::string& scratch) {
  std::ofstream(scratch, std::ios::binary | std::ios::trunc) << text;
  return QuenlowSDK::Asset::AssetUtils::BuildFileMd5(scratch).value_or("");
}

}  // namespace download_testing
