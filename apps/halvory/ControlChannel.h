// The control channel (`--control SOURCE`): lines from standard input ("-") or a file or named pipe that tap
// the screen and press keys through the engine's input queue exactly as the window's mouse and keyboard do,
// and print the screen's objects on request. The game runs freely until a "frames N" line; from then on it runs
// that many frames and holds, serving lines, until the next one. "stats" answers the frames run since the last
// "stats" (or the start) and the main thread's processor time per frame, the serving of lines left out: "stats N
// MIN MEDIAN MAX TOTAL" in milliseconds. "slowest" answers the slowest of those frames, slowest first, one line
// each: "slowest FRAME MS SCREEN" (the active scene and the top stacked window, "FROM>TO" when the frame
// changed it) and its largest named scopes as "NAME"=MS (engine::FrameProfile: monotonic time, so a thread
// kept waiting for a core shows more there than its processor time), then "slowest end". Off unless the
// option is given.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "apps/halvory/ControlLine.h"

namespace halvory {

class ControlChannel {
 public:
  using Output = std::function<void(const std::string&)>;
  // Reads SOURCE on a thread of its own and serves its lines at the start of each frame; `output` takes the
  // answers, one line each. False with `error` set when the source cannot be opened.
  static bool Start(const std::string& source, Output output, std::string& error);

  // Takes one line as if it had been read (any thread); it is served at the start of the next frame.
  static void Submit(std::string line);
  // Serves the lines taken so far (main thread), and while held waits for more; the frame hook calls it.
  static void Serve();
  // Runs one command now (main thread).
  static void Run(const ControlCommand& command);
  // The screen's objects, one line each: "dump", the selectables and texts with their screen rectangles, the
  // tutorial's hole, the match-3 board's groups when a board is up (what holds it when busy), the triple-match
  // level's tray and tappable items when a level is up, "end".
  static std::vector<std::string> Dump();
  // The "stats" answer (without its "control: " mark), and the count started again.
  static std::string Stats();
  // The "slowest" answer's lines (without their marks).
  static std::vector<std::string> Slowest();
};

}  // namespace halvory
