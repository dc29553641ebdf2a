// The built game as a child process driven through its control channel (`--control -`): frames stepped, taps
// and keys sent, the screen's objects read back, killed or quit.
#pragma once
#include <sys/types.h>

#include <array>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace engine::testing {

// One object of a "dump": a selectable ("button", "toggle", "slider"), a "text", a "guide" hole, a board's
// "group" or "special", a triple-match level's "item", the "board" state, or the room home shows ("room", its
// resource id in `size` and its host layer in view in `text`) and each node owned there ("decor": the node in
// `size`, its item in `path`, "drawn" or "hidden" in `text`, where it is drawn in `rect`).
struct ScreenObject {
  std::string kind;
  std::array<float, 4> rect{};  // left, bottom, right, top; a point's x and y in the first two
  bool top = false, on = false;
  std::string path, text;
  // A group's pieces (in `text` "goal" when the level still asks for its colour, else "other"); an item's
  // kind (its role, "target", "other" or "booster", in `text`).
  int32_t size = 0;
  float cx() const { return (rect[0] + rect[2]) / 2; }
  float cy() const { return (rect[1] + rect[3]) / 2; }
};

struct Screen {
  std::vector<ScreenObject> objects;
  std::string board;  // "quiet", "busy", or empty with no board up
  std::string triple;  // the same for a triple-match level
  std::vector<int32_t> tray;  // the triple-match collector's kinds, slot by slot
  int32_t width = 0, height = 0;
  // The top-most interactable selectable whose path ends with `suffix`.
  const ScreenObject* Button(const std::string& suffix) const;
  // The text whose path ends with `suffix`.
  const ScreenObject* Text(const std::string& suffix) const;
  bool HasText(const std::string& words) const;
};

class GameProcess {
 public:
  // Starts `binary --headless --data-dir DIR --seconds 1e9 --control -` with `args` after them and `env`
  // ("NAME=value") added, and holds it at its first frame (unless `holdAtFirstFrame` is false: then it is only
  // started, and the caller's first `Frames` holds it, or fails when it ended by itself).
  GameProcess(const std::string& binary, const std::string& dataDir, const std::vector<std::string>& args = {},
              const std::vector<std::string>& env = {}, bool holdAtFirstFrame = true);
  ~GameProcess();
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  // Why it is not running (it did not start, ended, or did not answer); empty while all is well.
  const std::string& error() const { return error_; }
  bool Send(const std::string& line);
  // Runs that many frames and waits until it holds again.
  bool Frames(int64_t count);
  std::optional<Screen> Dump();
  void Tap(float x, float y);
  void Key(const std::string& name);
  // SIGKILL, at once.
  void Kill();
  // SIGSTOP, back once it is stopped (its threads too, so nothing it holds open changes meanwhile); SIGCONT.
  bool Suspend();
  void Resume();
  // "quit" and the exit status (-1 when it did not end by itself within the seconds).
  int Quit(double seconds = 20);
  // Everything it printed so far, one line each.
  std::vector<std::string> Lines();
  bool Printed(const std::string& text);

 private:
  void Read();
  // The index of the first line from `from` on starting with `prefix`; none when it ends first or the seconds pass.
  std::optional<size_t> WaitLine(const std::string& prefix, size_t from, double seconds);

  pid_t pid_ = -1;
  int in_ = -1, out_ = -1;
  std::thread reader_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> lines_;
  bool ended_ = false;
  std::string error_;
};

}  // namespace engine::testing
