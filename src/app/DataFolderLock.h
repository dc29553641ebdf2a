// One running game per data folder: an advisory lock on a file inside the folder, held for the process's life
// and let go by the system when the process ends, however it ends.
#pragma once
#include <string>

class DataFolderLock {
 public:
  static constexpr const char* kFileName = "halvory.lock";
  enum class Result {
    Held,      // this process holds the folder until it ends
    InUse,     // another process holds it: this one must neither read nor write there
    Unlocked,  // no lock file can be opened there (a folder that cannot be written), so nothing is held
  };
  // Takes the folder's lock, making the folder when it is missing; taking it again while held answers Held.
  static Result Take(const std::string& folder);
  // The one line a refused start prints.
  static std::string InUseLine(const std::string& folder);
  // Lets the lock go (for tests; a game keeps it to its end).
  static void Release();
};
