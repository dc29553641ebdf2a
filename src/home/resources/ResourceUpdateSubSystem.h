// Which downloadable bundle files the game still lacks and fetching them: the basic set during loading, the
// room queue (the current room and the next two, one after another, pausing on a failure), single room
// downloads for the room windows, and the open seasonal events' bundles.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/SubSystem.h"
#include "sdk/asset/VersionInfo.h"

class ResourceUpdateSubSystem : public Framework::GlobalSystem<ResourceUpdateSubSystem>, public Framework::IUpdatable {
 public:
  using FileSet = QuenlowSDK::Asset::FileSet;
  static constexpr char sep = '/';

  // One entry of the room queue.
  class DownloadingRoom : public std::enable_shared_from_this<DownloadingRoom> {
   public:
    DownloadingRoom(int32_t id, FileSet files) : room_id(id), downloadRes(std::move(files)) {}
    int32_t room_id = 0;
    FileSet downloadRes;
    int32_t downloaded_count = 0;
    // Fetches downloadRes; answers once per run: success when every file arrived, failure on each failed file.
    // A completion of an earlier run of this entry (paused, then resumed) is not counted in the new one.
    void Download(std::function<void()> suc_cb, std::function<void()> fail_cb);

   private:
    int32_t run_ = 0;
  };

  // One room-resource download asked for by a window; tells its caller once. A file the server will not give
  // (missing, never matching, not opening) counts as done where the package holds a copy: the room plays from it.
  class DownloadTask : public std::enable_shared_from_this<DownloadTask> {
   public:
    DownloadTask(FileSet files, std::function<void(bool)> cb, int32_t room_id);
    // A later caller for the same resource id takes the task's callback; the one it held is dropped.
    void RefreshCB(std::function<void(bool)> cb);
    void Start();
    void Finish(bool suc);
    bool Finished() const { return finished_; }
    int32_t RoomResID() const { return roomResID_; }

   private:
    FileSet m_Files2Download;
    std::function<void(bool)> m_FinishCB;
    int32_t m_TotalDownloadCount = 0;
    bool finished_ = false;
    int32_t roomResID_ = 0;
  };

  // The basic resources.
  bool IsBasicResourceNeedUpdate();
  // Without files, suc_cb at once. Each failed file calls fail_cb; suc_cb then never comes.
  void DownLoadBasicUpdateFiles(std::function<void()> suc_cb, std::function<void()> fail_cb);
  float BasicDownloadProgress() const;
  FileSet GetUpdateLocalSpriteAtlasFiles();
  // Drops the files already in the download folder with the right md5, recording each as local.
  FileSet OptimizeUpdateFiles(const FileSet& srcDict);

  // A room's files.
  FileSet GetNeededUpdateFiles4RoomRes(int32_t res_id);
  std::optional<FileSet> GetNeededUpdateFiles4Room(int32_t room_id);
  bool IsResReady4Room(int32_t room_id);
  static std::string AbName(const std::string& path);

  // The room queue.
  void CheckAllRoomRes();
  void DownloadRoomRes();
  void OnRoomDownloadFinished();
  void OnRoomDownloadPause();
  // The newest unlocked room arrived: the windows' notice.
  void CheckFinishRoom(int32_t room_id);
  bool HasRoomResToDownLoad() const { return !m_DownloadingRoom.empty(); }
  bool IsDownloadingRoomRes() const { return m_RoomDownloadState == 1; }
  bool CanAutoDownload() const;
  float GetDownloadProcess() const;
  std::string GetDownloadProcessString() const;
  // Files done and files in all, over the rooms finished this run and those still queued.
  std::pair<int32_t, int32_t> DownloadCounts() const;
  bool IsRoomInDownloading(int32_t room_id) const;
  float GetRoomDownloadProgress(int32_t room_id) const;
  std::string GetRoomDownloadProgressString(int32_t room_id) const;
  int32_t RoomDownloadState() const { return m_RoomDownloadState; }

  // One room resource id for a window; cb(true) before returning when nothing is missing.
  void Check4RoomRes(int32_t res_id, std::function<void(bool)> cb);
  void Update(float dt) override;
  using SubSystem::Update;
  size_t RunningTaskCount() const { return m_RunningTasks.size(); }

  // The open events' bundles: false at once without network, false for each failed file, true once all arrived.
  void UpdateActivityRes(const std::vector<std::string>& open_res, std::function<void(bool)> cb);

  // What the windows do when the newest unlocked room has arrived (the finish window); set by the window layer.
  static inline std::function<void(int32_t)> FinishRoomNotice;
  // A held bundle that did not read was moved aside (the package's copy stands for it): fetched again once this
  // run, and kept only when the new copy reads; its room is told when that fails for good.
  void RefetchSetAside(const std::string& bundleName);
  // The room resource id a bundle path belongs to ("roomres/prefabs/room/room101.ab", ".../icon101/hd.ab").
  static std::optional<int32_t> RoomResOfBundle(const std::string& bundleName);
  // Logged once per room resource id and run.
  void TellRoomUpdateFailed(int32_t res_id);

 private:
  void StartRoom();
  std::vector<std::string> m_Refetched;
  std::vector<int32_t> m_ToldUpdateFailed;

  FileSet m_BasicUpdateFiles;
  int32_t m_BasicTotal = 0;
  int32_t m_DownloadingCount = 0;
  std::vector<std::shared_ptr<DownloadingRoom>> m_DownloadingRoom;
  std::shared_ptr<DownloadingRoom> m_CurDownloadingRoom;
  int32_t m_RoomDownloadState = 0;
  int32_t m_DownloadedRoomResCount = 0;
  std::vector<std::shared_ptr<DownloadTask>> m_RunningTasks;
  std::vector<std::shared_ptr<DownloadTask>> m_FinishedTasks;
  int32_t m_DownloadingActivityCount = 0;
};
