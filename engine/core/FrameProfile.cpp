// The frame profile: a fixed table of names, so counting allocates nothing.
#include "engine/core/FrameProfile.h"

#include <time.h>

#include <array>
#include <atomic>
#include <cstring>

#include "engine/core/Application.h"

namespace engine {

namespace {
// Times named scopes per frame in fixed slots: Begin finds or claims a slot and End adds the
// elapsed time to it. NextFrame zeroes the totals but keeps the slots, so entry pointers held by
// open scopes stay usable. SetEnabled wipes the whole table whether switching on or off.
struct ProfileState {
  std::array<FrameProfile::Entry, FrameProfile::kMaxNames> entries;
  size_t count = 0;
};
ProfileState& state() {
  static ProfileState s;
  return s;
}
std::atomic<bool> on{false};
// Set just for the thread that calls SetEnabled, so enabled() stays false on threads that never
// called it.
thread_local bool counted = false;

// A test's reset turns it off.
const bool resetHooked = [] {
  Application::AddResetHook([] { FrameProfile::SetEnabled(false); });
  return true;
}();
}  // namespace

void FrameProfile::SetEnabled(bool enable) {
  state() = ProfileState{};
  counted = enable;
  on.store(enable, std::memory_order_relaxed);
}

bool FrameProfile::enabled() { return counted && on.load(std::memory_order_relaxed); }

std::span<const FrameProfile::Entry> FrameProfile::Entries() {
  const ProfileState& s = state();
  return {s.entries.data(), s.count};
}

void FrameProfile::NextFrame() {
  ProfileState& s = state();
  const double now = Now();
  for (size_t i = 0; i < s.count; ++i) {
    Entry& e = s.entries[i];
    e.seconds = 0;
    e.count = 0;
    // A scope still open restarts here, and its earlier time is dropped: begun at 10.0, with
    // NextFrame at 10.4 and End at 10.5, it adds 0.1 s.
    if (e.depth > 0) e.since = now;
  }
}

double FrameProfile::Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double FrameProfile::ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

FrameProfile::Entry* FrameProfile::Begin(const char* name) {
  ProfileState& s = state();
  Entry* entry = nullptr;
  for (size_t i = 0; i < s.count && !entry; ++i)
    if (s.entries[i].name == name) entry = &s.entries[i];
  // The same literal may sit at another address in another library.
  for (size_t i = 0; i < s.count && !entry; ++i)
    if (std::strcmp(s.entries[i].name, name) == 0) entry = &s.entries[i];
  if (!entry) {
    // A full table gives null, which the caller must not pass to End, since End dereferences it.
    if (s.count == s.entries.size()) return nullptr;
    entry = &s.entries[s.count++];
    // Just the pointer is kept, so the text must outlive the table's use of it, as a literal does.
    entry->name = name;
  }
  if (entry->depth++ == 0) entry->since = Now();
  return entry;
}

void FrameProfile::End(Entry* entry) {
  // A scope open while the profile was switched is left out.
  if (entry->depth <= 0 || --entry->depth > 0) return;
  // Reached by the outermost End alone, so a scope re-entered under its own name is timed and
  // counted once.
  entry->seconds += Now() - entry->since;
  ++entry->count;
}

}  // namespace engine
