// Fetches a given list of bundle files and reports to a listener once per frame until all have arrived or one
// has failed. The caller starts the returned routine and keeps the listener alive until its final report.
#pragma once
#include <vector>

#include "engine/routines/Routine.h"
#include "framework/core/IActivityEntity.h"
#include "framework/scene/ResObject.h"

class DownloadUtils {
 public:
  using FileInfo = Framework::LevelResVisiter::FileInfo;
  static engine::Routine DownloadRes(Activity::DownloadingListener* listener, std::vector<FileInfo> fileInfos);
  static engine::Routine DownloadRes_TMatch(Activity::DownloadingListener* listener, std::vector<FileInfo> fileInfos);
  static engine::Routine DownloadRes_Velmure(Activity::DownloadingListener* listener, std::vector<FileInfo> fileInfos);
  static engine::Routine DownloadRes_Pendrow(Activity::DownloadingListener* listener, std::vector<FileInfo> fileInfos);

 private:
  static engine::Routine Filtered(Activity::DownloadingListener* listener, std::vector<FileInfo> fileInfos);
};
