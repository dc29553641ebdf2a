// The settings store: small typed values by key, kept in one SQLite file in the persistent data folder.
#pragma once
#include <cstdint>
#include <string>

namespace engine {

// Each key holds one string, int or float; a getter of another type gives its default.
// Sets and deletes are held in memory and reach the file only when Save commits them
// (also on Close, on a change of the persistent folder, on the test reset and at exit).
// Once Save returns true every change before it is on disk; a process killed at any
// moment leaves each key with either its old or its new value.
//
// The store opens on first use in Application::persistentDataPath(). A damaged file (not a
// database, failing its check, or not this store's table) is moved aside (logged, nothing
// deleted) and a fresh one is made; a file that held no settings at all (0 bytes, its table
// dropped) is said once and used. A healthy file that cannot be written (a read-only file,
// folder or disk) is read as it is: changes are held in memory for the run and one error line
// says that progress will not be kept; where only room was lacking, IsWritable, Save and
// SaveInBackground open it for writing again once there is room, and the changes held are
// committed. A file that cannot be opened for any other reason (no permission, a folder in its
// place, a lock held by another process, a full disk) is left as it is and the run keeps its
// settings in memory, with one error line. Calls may come from any thread; they are serialised, except that a commit of
// SaveInBackground runs beside them.
class Prefs {
 public:
  static constexpr const char* kFileName = "prefs.sqlite";

  static bool HasKey(const std::string& key);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetString(const std::string& key, const std::string& value);
  static void SetString(const std::string& key, std::string&& value);
  static int32_t GetInt(const std::string& key, int32_t defaultValue = 0);
  static void SetInt(const std::string& key, int32_t value);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  static void SetFloat(const std::string& key, float value);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();

  // Commits every change since the last Save in one transaction. False (and an error
  // line, not repeated while the same failure lasts) when it could not; the changes stay
  // held and the next Save tries again. Also false, silently, while the store cannot be
  // written (read-only, or in memory because no file could be made).
  static bool Save();

  // Hands every change since the last save (and only those) to the store's writer thread, which commits them as
  // Save would (an error line on failure; they stay held and the next save tries again), and
  // returns at once. Reads see the changes meanwhile. Save, Close, the test reset and the exit
  // wait for that commit first. A read that must go to the file waits for the commit's current step.
  static void SaveInBackground();

  // Whether the last finished commit (of Save or of the writer thread) failed; does not wait.
  static bool LastCommitFailed();

  // Whether changes cannot reach the file for want of room on the disk (full, or the user's quota used up):
  // the last finished commit failed so, or the store opened read-only for it. Does not wait. The first commit
  // that succeeds clears it.
  static bool LastCommitFoundNoRoom();

  // Whether changes can reach the file: false for a read-only or in-memory store. Opens
  // the store if needed, and for writing again if it was read-only for want of room and there is room now.
  static bool IsWritable();

  // Saves and closes the file; the next call opens it again.
  static void Close();

  // The file of the open store (empty while closed; ":memory:" if no file could be made).
  static std::string storePath();
};

}  // namespace engine
