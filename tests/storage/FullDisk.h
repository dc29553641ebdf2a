// Disks without room for the settings store's writes: a file system shim that refuses them, and a real
// file system (a small tmpfs) filled to its last byte.
#pragma once
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace storage_testing {

// The default file system with every write refused, as a full disk would, while `full` is set.
class FullDisk {
 public:
  // Kept for the whole process: a connection opened through it may outlive a case.
  static FullDisk& Get() {
    static FullDisk* disk = new FullDisk();
    return *disk;
  }
  // The next stores open through this file system, with room on it.
  void Install() { sqlite3_vfs_register(&vfs_, 1); }
  // The next stores open on a full disk.
  void Fill() {
    Refuse(SQLITE_FULL, ENOSPC);
    Install();
  }
  // Writes of the stores opened through it fail with `code`, the system's error being `sysErrno`.
  void Refuse(int code, int sysErrno) {
    code_ = code;
    errno_ = sysErrno;
    full = true;
  }
  // Room again for the stores opened through it.
  void MakeRoom() { full = false; }
  // Room again, and the real file system the default.
  void Empty() {
    full = false;
    sqlite3_vfs_register(real_, 1);
  }

 private:
  FullDisk() {
    real_ = sqlite3_vfs_find(nullptr);
    vfs_ = *real_;
    vfs_.zName = "full-disk";
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
    vfs_.pAppData = this;
    vfs_.xOpen = Open;
  }
  std::atomic<bool> full{false};
  std::atomic<int> code_{SQLITE_FULL};
  std::atomic<int> errno_{ENOSPC};
  struct File {
    sqlite3_file base;
    sqlite3_file* real;
    FullDisk* disk;
  };
  static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

  static int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* disk = static_cast<FullDisk*>(vfs->pAppData);
    auto* file = reinterpret_cast<File*>(f);
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    file->disk = disk;
    file->base.pMethods = nullptr;
    int rc = disk->real_->xOpen(disk->real_, name, file->real, flags, outFlags);
    if (file->real->pMethods) {
      disk->methods_ = *file->real->pMethods;
      disk->methods_.xClose = [](sqlite3_file* f) {
        sqlite3_file* r = Real(f);
        return r->pMethods->xClose(r);
      };
      disk->methods_.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 at) {
        return Real(f)->pMethods->xRead(Real(f), b, n, at);
      };
      disk->methods_.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 at) {
        if (FullDisk* disk = reinterpret_cast<File*>(f)->disk; disk->full) {
          errno = disk->errno_;  // what the file system reports as the system's reason
          return disk->code_.load();
        }
        return Real(f)->pMethods->xWrite(Real(f), b, n, at);
      };
      disk->methods_.xTruncate = [](sqlite3_file* f, sqlite3_int64 n) { return Real(f)->pMethods->xTruncate(Real(f), n); };
      disk->methods_.xSync = [](sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); };
      disk->methods_.xFileSize = [](sqlite3_file* f, sqlite3_int64* n) { return Real(f)->pMethods->xFileSize(Real(f), n); };
      disk->methods_.xLock = [](sqlite3_file* f, int l) { return Real(f)->pMethods->xLock(Real(f), l); };
      disk->methods_.xUnlock = [](sqlite3_file* f, int l) { return Real(f)->pMethods->xUnlock(Real(f), l); };
      disk->methods_.xCheckReservedLock = [](sqlite3_file* f, int* out) {
        return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
      };
      disk->methods_.xFileControl = [](sqlite3_file* f, int op, void* arg) {
        return Real(f)->pMethods->xFileControl(Real(f), op, arg);
      };
      disk->methods_.xSectorSize = [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); };
      disk->methods_.xDeviceCharacteristics = [](sqlite3_file* f) {
        return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
      };
      disk->methods_.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
        return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
      };
      disk->methods_.xShmLock = [](sqlite3_file* f, int at, int n, int flags) {
        return Real(f)->pMethods->xShmLock(Real(f), at, n, flags);
      };
      disk->methods_.xShmBarrier = [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); };
      disk->methods_.xShmUnmap = [](sqlite3_file* f, int del) { return Real(f)->pMethods->xShmUnmap(Real(f), del); };
      // Memory-mapped reads would bypass xRead only; writes always go through xWrite.
      disk->methods_.xFetch = [](sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
        return Real(f)->pMethods->xFetch(Real(f), at, n, out);
      };
      disk->methods_.xUnfetch = [](sqlite3_file* f, sqlite3_int64 at, void* p) {
        return Real(f)->pMethods->xUnfetch(Real(f), at, p);
      };
      file->base.pMethods = &disk->methods_;
    }
    return rc;
  }

  sqlite3_vfs* real_ = nullptr;
  sqlite3_vfs vfs_{};
  sqlite3_io_methods methods_{};
};


// A folder on a file system of its own, a small tmpfs, that can be filled to its last byte and given room again.
// Mounting it needs the right to (root, where the container allows it): Mounted() says whether it could.
class FullFilesystem {
 public:
  explicit FullFilesystem(std::string at) : at_(std::move(at)) {
    std::filesystem::create_directories(at_);
    mounted_ = mount("tmpfs", at_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=2m") == 0;
    if (!mounted_) why_ = std::strerror(errno);
  }
  ~FullFilesystem() {
    if (mounted_) umount2(at_.c_str(), MNT_DETACH);
  }
  FullFilesystem(const FullFilesystem&) = delete;
  FullFilesystem& operator=(const FullFilesystem&) = delete;

  bool Mounted() const { return mounted_; }
  const std::string& WhyNot() const { return why_; }
  const std::string& Path() const { return at_; }
  // Takes every free byte: a filler file written until the system refuses.
  void Fill() {
    int fd = open((at_ + "/filler").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    std::vector<char> block(4096, 'x');
    for (size_t size = block.size(); size > 0;)
      if (write(fd, block.data(), size) < 0) size /= 2;
    close(fd);
  }
  void MakeRoom() { std::filesystem::remove(at_ + "/filler"); }

 private:
  std::string at_;
  bool mounted_ = false;
  std::string why_;
};

}  // namespace storage_testing
