// Named timing scopes: while on, each frame adds up the time the counted thread spent inside each name, so a
// slow frame can say what ran in it. Scopes read the monotonic clock, cheap enough for every frame (the thread's
// processor-time clock is a system call, over ten times dearer); off, a scope costs one test of a flag.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

namespace engine {

class FrameProfile {
 public:
  // A name's time in the frame so far: from the outermost of its scopes only, so a scope nested in one of its
  // own name counts once; a name counts the time of the scopes nested in it too.
  struct Entry {
    const char* name = nullptr;
    double seconds = 0;
    int32_t count = 0;  // outermost scopes closed
    int32_t depth = 0;  // open scopes of the name
    double since = 0;   // Now() when the outermost opened
  };
  // Names a frame keeps at most; a scope of a name past them is not counted.
  static constexpr size_t kMaxNames = 64;

  // On for the calling thread, which becomes the one counted; off stops counting.
  static void SetEnabled(bool on);
  static bool enabled();
  // The frame's names in the order they first ran.
  static std::span<const Entry> Entries();
  // Starts the next frame's count: the open scopes go on, counted from now.
  static void NextFrame();
  // The clock scopes count in, in seconds.
  static double Now();
  // The calling thread's processor time in seconds.
  static double ThreadSeconds();

  // Used by ProfileScope: `name` must live for the whole run (a literal).
  static Entry* Begin(const char* name);
  static void End(Entry* entry);
};

// Counts the time of its lifetime under `name` (a literal) when the profile is on and this is the counted thread.
class ProfileScope {
 public:
  explicit ProfileScope(const char* name) : entry_(FrameProfile::enabled() ? FrameProfile::Begin(name) : nullptr) {}
  ~ProfileScope() {
    if (entry_) FrameProfile::End(entry_);
  }
  ProfileScope(const ProfileScope&) = delete;
  ProfileScope& operator=(const ProfileScope&) = delete;

 private:
  FrameProfile::Entry* entry_;
};

}  // namespace engine
