// The data folder's lock: flock on a lock file opened close-on-exec, so no child process inherits it.
#include "app/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace {
int heldFd = -1;
std::string heldFolder;

int OpenLockFile(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  // A folder that cannot be written may still hold the file another game made.
  if (fd < 0) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  return fd;
}
}  // namespace

DataFolderLock::Result DataFolderLock::Take(const std::string& folder) {
  if (heldFd >= 0 && heldFolder == folder) return Result::Held;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  int fd = OpenLockFile((std::filesystem::path(folder) / kFileName).string());
  if (fd < 0) return Result::Unlocked;
  int taken;
  do {
    taken = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (taken != 0 && errno == EINTR);
  if (taken != 0) {
    const bool busy = errno == EWOULDBLOCK;
    ::close(fd);
    return busy ? Result::InUse : Result::Unlocked;
  }
  Release();
  heldFd = fd;
  heldFolder = folder;
  return Result::Held;
}

std::string DataFolderLock::InUseLine(const std::string& folder) {
  return "halvory: the data folder " + folder + " is in use by another running game; this one stops and leaves it untouched";
}

void DataFolderLock::Release() {
  if (heldFd >= 0) ::close(heldFd);
  heldFd = -1;
  heldFolder.clear();
}
