// The built game as a child process with the control channel on its standard input.
#include "support/GameProcess.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <sstream>

#include <nlohmann/json.hpp>

namespace engine::testing {

namespace {

// The size check comes first because the subtraction would wrap for a suffix longer than the
// string.
bool EndsWith(const std::string& s, const std::string& suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// One line of a dump, without its "control: " mark.
std::optional<ScreenObject> ReadObject(const std::string& line) {
  std::istringstream in(line);
  ScreenObject o;
  in >> o.kind;
  // "button 10 20 110 60 top on Root/Play" gives the rect 10, 20, 110, 60, sets both flags and
  // leaves "Root/Play" as the path.
  if (o.kind == "button" || o.kind == "toggle" || o.kind == "slider" || o.kind == "selectable") {
    std::string top, on;
    in >> o.rect[0] >> o.rect[1] >> o.rect[2] >> o.rect[3] >> top >> on;
    o.top = top == "top";
    o.on = on == "on";
    // Read to the end of the line, since a path may hold spaces, as in "UIMail (Clone)/Root".
    std::getline(in >> std::ws, o.path);
  } else if (o.kind == "text") {
    in >> o.rect[0] >> o.rect[1] >> o.rect[2] >> o.rect[3];
    std::string rest;
    std::getline(in >> std::ws, rest);
    // The path, then the words as a JSON string (the path holds no quote).
    size_t quote = rest.find(" \"");
    if (quote == std::string::npos) return std::nullopt;
    o.path = rest.substr(0, quote);
    // With exceptions off, malformed JSON comes back as a discarded value, which the string check
    // below turns away.
    auto words = nlohmann::json::parse(rest.substr(quote + 1), nullptr, false);
    if (!words.is_string()) return std::nullopt;
    o.text = words.get<std::string>();
  } else if (o.kind == "guide") {
    in >> o.path;
    if (o.path == "hole") in >> o.rect[0] >> o.rect[1];
    // A point fills both corners, so code that reads either corner finds the same place.
    o.rect[2] = o.rect[0];
    o.rect[3] = o.rect[1];
  } else if (o.kind == "group" || o.kind == "special") {
    if (o.kind == "group") in >> o.size;
    in >> o.rect[0] >> o.rect[1];
    if (o.kind == "group") in >> o.text;
    o.rect[2] = o.rect[0];
    o.rect[3] = o.rect[1];
  } else if (o.kind == "item") {
    in >> o.size >> o.rect[0] >> o.rect[1] >> o.text;
    o.rect[2] = o.rect[0];
    o.rect[3] = o.rect[1];
  } else if (o.kind == "decor") {
    in >> o.size >> o.rect[0] >> o.rect[1] >> o.text >> o.path;
    o.rect[2] = o.rect[0];
    o.rect[3] = o.rect[1];
  } else if (o.kind == "room") {
    in >> o.size >> o.text;
  } else if (o.kind == "board" || o.kind == "triple") {
    in >> o.text;
  } else if (o.kind == "hold") {
    std::getline(in >> std::ws, o.text);

  } else {
    return std::nullopt;
  }
  // A missing or malformed field sets fail and drops the object; merely reaching the line's end on
  // the last field does not.
  if (in.fail()) return std::nullopt;
  return o;
}

constexpr const char* kMark = "control: ";

}  // namespace

// The first match in dump order wins. The pointer leads into `objects`, so it must not outlive
// this Screen.
const ScreenObject* Screen::Button(const std::string& suffix) const {
  for (const ScreenObject& o : objects)
    if (o.kind != "text" && !o.path.empty() && o.top && o.on && EndsWith(o.path, suffix)) return &o;
  return nullptr;
}

const ScreenObject* Screen::Text(const std::string& suffix) const {
  for (const ScreenObject& o : objects)
    if (o.kind == "text" && EndsWith(o.path, suffix)) return &o;
  return nullptr;
}

bool Screen::HasText(const std::string& words) const {
  for (const ScreenObject& o : objects)
    if (o.kind == "text" && o.text.find(words) != std::string::npos) return true;
  return false;
}

GameProcess::GameProcess(const std::string& binary, const std::string& dataDir, const std::vector<std::string>& args,
                         const std::vector<std::string>& env, bool holdAtFirstFrame) {
  int in[2], out[2];
  if (pipe(in) != 0 || pipe(out) != 0) {
    error_ = "no pipes";
    return;
  }
  std::vector<std::string> argv = {binary, "--headless", "--data-dir", dataDir, "--seconds", "1e9", "--control", "-"};
  argv.insert(argv.end(), args.begin(), args.end());
  pid_ = fork();
  if (pid_ == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    // Errors share the pipe with standard output, so `lines_` holds both.
    dup2(out[1], 2);
    close(in[0]);
    close(in[1]);
    close(out[0]);
    close(out[1]);
    // putenv keeps the pointer it is given; `env` stays alive until execv replaces the process.
    for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
    std::vector<char*> raw;
    for (std::string& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);
    execv(binary.c_str(), raw.data());
    // Reached only when execv fails; _exit skips the exit handlers and stream buffers copied from
    // the parent.
    _exit(127);
  }
  close(in[0]);
  // The reader meets the pipe's end only when no write end is open, so the parent must give up its
  // own copy.
  close(out[1]);
  in_ = in[1];
  out_ = out[0];
  // Writing to a game that has died then fails in Send instead of killing the test process. The
  // setting holds for the whole process.
  signal(SIGPIPE, SIG_IGN);
  reader_ = std::thread([this] { Read(); });
  if (holdAtFirstFrame && !Frames(1)) error_ = "the game did not hold at its first frame: " + error_;
}

// The order matters: killing the game closes its end of the pipe, which lets the reader finish,
// and `out_` is closed only after the thread that reads it has joined.
GameProcess::~GameProcess() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (in_ >= 0) close(in_);
  if (reader_.joinable()) reader_.join();
  if (out_ >= 0) close(out_);
}

// Runs on the reader thread. A chunk may stop mid-line: "ab\ncd" stores "ab" and keeps "cd" until
// its newline arrives.
void GameProcess::Read() {
  std::string pending;
  char buffer[65536];
  for (;;) {
    ssize_t n = read(out_, buffer, sizeof buffer);
    if (n <= 0) break;
    pending.append(buffer, static_cast<size_t>(n));
    size_t start = 0, nl;
    // Taken after the read, so a silent game never keeps the other threads waiting for the lock.
    std::lock_guard lock(mutex_);
    while ((nl = pending.find('\n', start)) != std::string::npos) {
      lines_.push_back(pending.substr(start, nl - start));
      start = nl + 1;
    }
    pending.erase(0, start);
    changed_.notify_all();
  }
  std::lock_guard lock(mutex_);
  if (!pending.empty()) lines_.push_back(pending);
  ended_ = true;
  changed_.notify_all();
}

// Returns the index of the first line at or after `from` that starts with `prefix`. Stored lines
// are searched before `ended_` is looked at, so a reply printed just before the game's exit still
// counts.
std::optional<size_t> GameProcess::WaitLine(const std::string& prefix, size_t from, double seconds) {
  std::unique_lock lock(mutex_);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (size_t i = from;;) {
    for (; i < lines_.size(); ++i)
      if (lines_[i].rfind(prefix, 0) == 0) return i;
    if (ended_) {
      error_ = "the game ended";
      return std::nullopt;
    }
    // A timeout counts only if no line arrived meanwhile; otherwise the new lines are searched
    // first.
    if (changed_.wait_until(lock, deadline) == std::cv_status::timeout && i == lines_.size()) {
      error_ = "no \"" + prefix + "\" within " + std::to_string(seconds) + " s";
      return std::nullopt;
    }
  }
}

bool GameProcess::Send(const std::string& line) {
  if (in_ < 0) return false;
  const std::string text = line + "\n";
  return write(in_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

// The line count is taken before sending, so a quick reply isn't missed and an earlier "held" line
// isn't mistaken for this one.
bool GameProcess::Frames(int64_t count) {
  size_t from;
  {
    std::lock_guard lock(mutex_);
    from = lines_.size();
  }
  return Send("frames " + std::to_string(count)) && WaitLine(std::string(kMark) + "held ", from, 60).has_value();
}

std::optional<Screen> GameProcess::Dump() {
  size_t from;
  {
    std::lock_guard lock(mutex_);
    from = lines_.size();
  }
  if (!Send("dump")) return std::nullopt;
  auto begin = WaitLine(std::string(kMark) + "dump ", from, 30);
  if (!begin) return std::nullopt;
  auto end = WaitLine(std::string(kMark) + "end", *begin, 30);
  if (!end) return std::nullopt;
  Screen screen;
  // Locked only now, because WaitLine takes the same mutex itself; the reader may still be
  // appending to `lines_` during the parse.
  std::lock_guard lock(mutex_);
  // "dump <frame> <width>x<height>"
  std::istringstream head(lines_[*begin].substr(std::string(kMark).size() + 5));
  int64_t frame = 0;
  // Swallows the letter between the sizes: "120 720x1280" reads as frame 120, width 720, height
  // 1280.
  char x = 0;
  head >> frame >> screen.width >> x >> screen.height;
  for (size_t i = *begin + 1; i < *end; ++i) {
    // The game's ordinary output can fall between the dump's lines.
    if (lines_[i].rfind(kMark, 0) != 0) continue;
    const std::string line = lines_[i].substr(std::string(kMark).size());
    if (line.rfind("tray", 0) == 0) {
      std::istringstream ids(line.substr(4));
      for (int32_t id; ids >> id;) screen.tray.push_back(id);
      continue;
    }
    auto o = ReadObject(line);
    if (!o) continue;
    if (o->kind == "board")
      screen.board = o->text;
    else if (o->kind == "triple")
      screen.triple = o->text;
    else
      screen.objects.push_back(std::move(*o));
  }
  return screen;
}

// Coordinates go out as whole numbers, 359.6 as 360. A failed send isn't reported here.
void GameProcess::Tap(float x, float y) {
  char line[64];
  std::snprintf(line, sizeof line, "tap %.0f %.0f", x, y);
  Send(line);
}

void GameProcess::Key(const std::string& name) { Send("key " + name); }

void GameProcess::Kill() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  // Once reaped, the pid may be reused by the system; -1 keeps later calls and the destructor from
  // signalling it.
  pid_ = -1;
}

// SIGSTOP takes effect some time after kill returns, so waitpid with WUNTRACED waits until the
// game has really stopped.
bool GameProcess::Suspend() {
  int status = 0;
  return pid_ > 0 && kill(pid_, SIGSTOP) == 0 && waitpid(pid_, &status, WUNTRACED) == pid_ && WIFSTOPPED(status);
}

void GameProcess::Resume() {
  if (pid_ > 0) kill(pid_, SIGCONT);
}

// Gives the game's exit code, or -1 if it wasn't running, died by a signal or outlasted the
// deadline. In the last case `pid_` stays set and the destructor kills it.
int GameProcess::Quit(double seconds) {
  if (pid_ <= 0) return -1;
  Send("quit");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  int status = 0;
  while (std::chrono::steady_clock::now() < deadline) {
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      // What it wrote last may still be in the pipe: the lines are whole once the reader meets its end.
      std::unique_lock lock(mutex_);
      changed_.wait_until(lock, deadline, [this] { return ended_; });
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return -1;
}

// A copy made under the lock, so the caller can walk it while the reader goes on adding lines.
std::vector<std::string> GameProcess::Lines() {
  std::lock_guard lock(mutex_);
  return lines_;
}

// Matches anywhere in a line, unlike WaitLine, which looks only at its start.
bool GameProcess::Printed(const std::string& text) {
  std::lock_guard lock(mutex_);
  for (const std::string& l : lines_)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace engine::testing
