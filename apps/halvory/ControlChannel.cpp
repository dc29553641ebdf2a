// The control channel: a reader thread hands lines to the main thread, which serves them before each frame.
#include "apps/halvory/ControlChannel.h"

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cerrno>
#include <cstring>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>
#include <thread>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/FrameProfile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/media/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "match3/GoalStepManager.h"
#include "match3/MatchGameMain.h"
#include "match3/objects/GameBaseObject.h"
#include "match3/ConstData.h"
#include "engine/physics/Physics.h"
#include "framework/core/StackLock.h"
#include "home/RoomItem.h"
#include "home/RoomManager.h"
#include "home/RoomNode.h"
#include "triplematch/TMatchGuideSubSystem.h"
#include "triplematch/TMatchSystem.h"
#include "triplematch/level/TMatchBaseState.h"
#include "triplematch/level/TMatchCollectorSystem.h"
#include "triplematch/level/TMatchEnvSystem.h"
#include "triplematch/level/TMatchItemSystem.h"
#include "triplematch/level/TMatchMainModel.h"
#include "triplematch/level/TMatchStateSystem.h"
#include "ui/guide/GuideMask.h"
#include "ui/guide/GuideNpcSay.h"
#include "ui/triplematch/TutorialMask.h"
#include "ui/triplematch/UIGuideController.h"
#include "ui/UIManager.h"
#include "ui/UIWindow.h"

namespace halvory {

namespace {

// What a frame showed: the active scene and the top window of the stack, as "Scene" or "Scene/Window".
struct ScreenName {
  std::array<char, 96> text{};
  size_t size = 0;
  void Set(const std::string& scene, const std::string* window) {
    size = 0;
    Append(scene);
    if (window && !window->empty()) Append("/"), Append(*window);
    text[size] = '\0';
  }
  void Append(std::string_view part) {
    const size_t n = std::min(part.size(), text.size() - 1 - size);
    // One word in the answer's line.
    for (size_t i = 0; i < n; ++i) text[size++] = part[i] == ' ' ? '_' : part[i];
  }
  std::string_view view() const { return {text.data(), size}; }
  bool operator==(const ScreenName& o) const { return view() == o.view(); }
};

// One of the slowest frames: its number, processor time, the screen at its start and at its end, and the
// named scopes that took the most of it.
struct SlowFrame {
  static constexpr size_t kParts = 8;
  int64_t frame = 0;
  double seconds = 0;
  ScreenName from, to;
  std::array<engine::FrameProfile::Entry, kParts> parts{};
  size_t partCount = 0;
};

struct State {
  std::mutex mutex;
  std::condition_variable arrived;
  std::deque<std::string> lines;
  // The lines being served, swapped out of `lines` under the lock: kept, so an idle frame allocates nothing.
  std::deque<std::string> serving;
  bool ended = false;  // the source has ended
  // Frames left before the game holds: -1 runs freely (until the first "frames" line).
  int64_t budget = -1;
  bool heldSaid = false;
  ControlChannel::Output output;
  int64_t served = 0;  // lines served, for the refusal's line number
  bool hooked = false;
  // Each frame's processor time since the last "stats", kept in room taken at the start; past it only the count,
  // the least and the most go on.
  std::vector<float> frameSeconds;
  int64_t frames = 0;
  double least = 0, most = 0, total = 0;
  double frameStart = -1;  // the thread's processor time when the last serving ended; none yet
  // The slowest frames since the last "stats", slowest first, and the screen when the last frame began.
  std::array<SlowFrame, 8> slowest{};
  size_t slowCount = 0;
  ScreenName screen;
};

// Room for the frames between two "stats": more than an hour at 30 frames a second.
constexpr size_t kStatsFrames = 1 << 17;

// Never destroyed: the reader thread may still hand over a line while the process ends.
State& state() {
  static State* s = new State;
  return *s;
}

// A test's reset drops what the channel holds, its output too.
const bool resetHooked = [] {
  engine::Application::AddResetHook([] {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.lines.clear();
    s.output = nullptr;
    s.ended = false;
    s.budget = -1;
    s.heldSaid = false;
    s.served = 0;
    s.frameSeconds.clear();
    s.frames = 0;
    s.total = 0;
    s.frameStart = -1;
    s.slowCount = 0;
    s.screen = ScreenName{};
  });
  return true;
}();

// Processor time of the calling thread: what a frame costs, whatever else the machine runs meanwhile.
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void Describe(ScreenName& name) {
  const engine::Scene active = engine::SceneManager::GetActiveScene();
  static const std::string none;
  const std::string* window = nullptr;
  if (UIManager::HasInstance()) {
    const auto& stack = UIManager::Instance()->StackWindows();
    for (size_t i = stack.size(); i-- > 0 && !window;)
      if (stack[i]) window = &stack[i]->WindowName();
  }
  name.Set(active.IsValid() ? active.name() : none, window);
}

// Keeps the frame that ended among the slowest when it is slower than the least of them, with the profile's
// largest names; allocates nothing.
void KeepIfSlow(State& s, double seconds) {
  ScreenName now;
  Describe(now);
  const size_t room = s.slowest.size();
  if (s.slowCount == room && seconds <= s.slowest[room - 1].seconds) {
    s.screen = now;
    return;
  }
  size_t at = std::min(s.slowCount, room - 1);
  while (at > 0 && s.slowest[at - 1].seconds < seconds) {
    s.slowest[at] = s.slowest[at - 1];
    --at;
  }
  s.slowCount = std::min(s.slowCount + 1, room);
  SlowFrame& f = s.slowest[at];
  f.frame = engine::Time::frameCount();
  f.seconds = seconds;
  f.from = s.screen;
  f.to = now;
  f.partCount = 0;
  for (const auto& e : engine::FrameProfile::Entries()) {
    if (e.count == 0 && e.depth == 0) continue;
    size_t i = std::min(f.partCount, f.parts.size() - 1);
    if (f.partCount == f.parts.size() && e.seconds <= f.parts[i].seconds) continue;
    while (i > 0 && f.parts[i - 1].seconds < e.seconds) {
      f.parts[i] = f.parts[i - 1];
      --i;
    }
    f.parts[i] = e;
    f.partCount = std::min(f.partCount + 1, f.parts.size());
  }
  s.screen = now;
}

void CountFrame(State& s, double seconds) {
  s.least = s.frames == 0 ? seconds : std::min(s.least, seconds);
  s.most = s.frames == 0 ? seconds : std::max(s.most, seconds);
  ++s.frames;
  s.total += seconds;
  if (s.frameSeconds.size() < s.frameSeconds.capacity()) s.frameSeconds.push_back(static_cast<float>(seconds));
  KeepIfSlow(s, seconds);
}

void Say(const std::string& line) {
  if (state().output) state().output("control: " + line);
}

// Hands lines over at once: the lines of one read are served in one frame, so a script's "tap" and "key" written
// together act together, however the threads are scheduled.
void SubmitAll(std::vector<std::string>& read, bool ended) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  for (std::string& line : read) s.lines.push_back(std::move(line));
  read.clear();
  if (ended) s.ended = true;
  s.arrived.notify_all();
}

// Whole lines from the descriptor until it ends; a line past the longest taken is cut there (and so refused).
void ReadLines(int fd) {
  std::string line;
  std::vector<std::string> read;
  bool cut = false;
  char buffer[4096];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    for (ssize_t i = 0; i < n; ++i) {
      if (buffer[i] == '\n') {
        read.push_back(std::move(line));
        line.clear();
        cut = false;
      } else if (!cut) {
        line.push_back(buffer[i]);
        cut = line.size() > kMaxControlLine;
      }
    }
    if (!read.empty()) SubmitAll(read, false);
  }
  if (!line.empty()) read.push_back(std::move(line));
  if (fd != 0) ::close(fd);
  SubmitAll(read, true);
}

std::string PathOf(engine::Transform* t) {
  std::string path;
  for (; t; t = t->parent()) path = t->gameObject()->name + (path.empty() ? "" : "/" + path);
  return path;
}

// Left, bottom, right, top in screen pixels.
std::array<float, 4> ScreenRect(engine::RectTransform* rect) {
  engine::Vector3 c[4];
  rect->GetWorldCorners(c);
  auto canvas = rect->gameObject()->GetComponentInParent<engine::Canvas>();
  if (canvas && canvas->renderMode() != engine::RenderMode::ScreenSpaceOverlay && canvas->worldCamera())
    for (auto& p : c) p = canvas->worldCamera()->WorldToScreenPoint(p);
  return {std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::max(c[0].x, c[2].x), std::max(c[0].y, c[2].y)};
}

// The rectangle's centre is on the screen, and the top-most thing a finger there would touch is the object or
// one of its children.
bool OnTop(engine::GameObject* object, const std::array<float, 4>& r) {
  const engine::Vector2 centre((r[0] + r[2]) / 2, (r[1] + r[3]) / 2);
  if (centre.x < 0 || centre.y < 0 || centre.x >= engine::Screen::width() || centre.y >= engine::Screen::height())
    return false;
  auto hits = engine::EventSystem::RaycastAll(centre);
  if (hits.empty() || !hits.front().gameObject) return false;
  for (engine::Transform* t = hits.front().gameObject->transform(); t; t = t->parent())
    if (t->gameObject() == object) return true;
  return false;
}

const char* KindOf(const engine::Selectable& s) {
  if (dynamic_cast<const engine::Button*>(&s)) return "button";
  if (dynamic_cast<const engine::Toggle*>(&s)) return "toggle";
  if (dynamic_cast<const engine::Slider*>(&s)) return "slider";
  return "selectable";
}

// What keeps a busy board from taking a tap, for a run's failure message: every lock held and by whom, the
// pieces not at rest (at most eight), the taps queued, the gates still giving pieces, a pause, a pending decision.
void HoldLines(const MatchGame::MatchGameMain& board, std::vector<std::string>& out) {
  using namespace MatchGame;
  for (const std::string& held : Framework::StackLock::Ledger()) out.push_back("hold lock " + held);
  int32_t unsettled = 0;
  for (const auto& p : board.Objects()) {
    if (p->Visible && p->CurState == GameBaseObjectCurrentState::Normal) continue;
    if (++unsettled > 8) continue;
    out.push_back(fmt::format("hold piece type {} state {} visible {} at {},{}", static_cast<int32_t>(p->ObjectType),
                              static_cast<int32_t>(p->CurState), p->Visible ? 1 : 0, p->BoardPosX, p->BoardPosY));
  }
  if (unsettled > 8) out.push_back(fmt::format("hold pieces {} not at rest", unsettled));
  if (board.QueuedInputCount() > 0) out.push_back(fmt::format("hold queued {}", board.QueuedInputCount()));
  for (const BoardBlock* gate : board.Gates())
    if (!gate->GeneratedObjs().empty())
      out.push_back(fmt::format("hold gate {} pieces", gate->GeneratedObjs().size()));
  if (board.IsPause()) out.push_back("hold pause");
  if (GoalStepManager::Instance()->IsDecisionPending()) out.push_back("hold decision");
}

void BoardLines(std::vector<std::string>& out) {
  using namespace MatchGame;
  const MatchGameMain* board = MatchGameMain::Instance();
  if (!board || !board->GameCamera) return;
  bool settled = board->IsAllObjNormal() && board->QueuedInputCount() == 0;
  for (const BoardBlock* gate : board->Gates()) settled = settled && gate->GeneratedObjs().empty();
  const bool quiet = settled && !board->IsInputLock() && !board->IsPause() &&
                     !GoalStepManager::Instance()->IsDecisionPending();
  out.push_back(fmt::format("board {}", quiet ? "quiet" : "busy"));
  if (!quiet) {
    HoldLines(*board, out);
    return;
  }
  // One tap point per still group of one colour, and each special at rest on top of its cell.
  for (const auto& g : board->SameColors()) {
    bool still = !g.members.empty();
    for (const GameBaseObject* m : g.members) still = still && m->CurState == GameBaseObjectCurrentState::Normal;
    if (!still) continue;
    const GameBaseObject* m = g.members.front();
    const engine::Vector3 at = board->CellToScreen(m->BoardPosX, m->BoardPosY);
    // "goal" when the level still asks for pieces of the group's colour.
    const bool goal = GoalStepManager::Instance()->LeftTargetCollect(m->ObjectType) > 0;
    out.push_back(fmt::format("group {} {:.0f} {:.0f} {}", g.members.size(), at.x, at.y, goal ? "goal" : "other"));
  }
  for (const auto& p : board->Objects()) {
    if (!ConstData::IsItem(p->ObjectType) || p->CurState != GameBaseObjectCurrentState::Normal) continue;
    const BoardBlock* bb = board->GetBlock(p->BoardPosX, p->BoardPosY);
    if (!bb || bb->GetFilledObjectFromTop() != p.get()) continue;
    const engine::Vector3 at = board->CellToScreen(p->BoardPosX, p->BoardPosY);
    out.push_back(fmt::format("special {:.0f} {:.0f}", at.x, at.y));
  }
}

// The triple-match level: whether it takes a tap now, the collector's kinds in slot order, and one tap point per
// item lying in the scene that a tap there would pick (its own ray meets it first, no button takes the touch).
void TripleLines(std::vector<std::string>& out) {
  if (!TMatchSystem::LevelController || !TMatchEnvSystem::HasInstance() || !TMatchItemSystem::HasInstance()) return;
  engine::Camera* camera = TMatchEnvSystem::Instance()->tMatchCamera.get();
  if (!camera) return;
  std::string tray = "tray";
  bool landing = false;
  if (TMatchCollectorSystem::HasInstance())
    for (const auto& slot : TMatchCollectorSystem::Instance()->CollectItems())
      if (slot && slot->OperState() != OperStateType::Triple) {
        landing = landing || slot->OperState() == OperStateType::SceneToCollectore;
        tray += fmt::format(" {}", slot->Id());
      }
  const TMatch::TMatchBaseState* state =
      TMatch::TMatchStateSystem::HasInstance() ? TMatch::TMatchStateSystem::Instance()->curState() : nullptr;
  TMatchMainModel* hud = TMatchMainModel::Opened();
  const bool quiet = state && state->Type() == TMatch::TMatchStateType::Play && hud && hud->TimeEnable() &&
                     !TMatchSystem::LevelController->LevelStateData().pause && !landing;
  out.push_back(fmt::format("triple {}", quiet ? "quiet" : "busy"));
  out.push_back(tray);
  if (!quiet) return;
  std::set<int32_t> wanted;
  for (const auto& task : hud->Tasks())
    if (task.cnt > 0) wanted.insert(task.id);
  const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
  for (const auto& item : TMatchItemSystem::Instance()->Items()) {
    if (item->OperState() != OperStateType::Scene || !item->Obj() || !item->Obj()->activeInHierarchy()) continue;
    const engine::Vector3 s = camera->WorldToScreenPoint(item->Obj()->transform()->position());
    if (s.z <= 0 || s.x < 1 || s.y < 1 || s.x > w - 1 || s.y > h - 1) continue;
    const engine::Vector2 at(std::round(s.x), std::round(s.y));
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(camera->ScreenPointToRay(engine::Vector3(at.x, at.y, 0)), hit, 100.0f,
                                  TMatchBaseItem::kItemLayerMask) ||
        hit.rigidbody() != item->body())
      continue;
    const auto ui = engine::EventSystem::RaycastAll(at);
    if (!ui.empty() && ui.front().gameObject && ui.front().gameObject->GetComponentInParent<engine::Selectable>()) continue;
    const char* role = TMatchCollectorSystem::IsBoost(*item) ? "booster" : wanted.count(item->Id()) ? "target" : "other";
    out.push_back(fmt::format("item {} {:.0f} {:.0f} {}", item->Id(), at.x, at.y, role));
  }
}

// The room home shows: its resource id and the host layer in view, then each owned node with the item it
// holds and whether that item's art is drawn (a sprite of it on, not faded out, in a layer the room's camera
// sees) and where on screen.
void RoomLines(std::vector<std::string>& out) {
  if (!RoomManager::HasInstance()) return;
  Room* room = RoomManager::Instance()->CurrentInRoom();
  if (!room || !room->Data()) return;
  engine::Camera* camera = room->Camera();
  out.push_back(fmt::format("room {} {}", room->ResId(), room->CurHostLayer()));
  for (const auto& [id, node] : room->AllNodesDic()) {
    if (!room->Data()->IsNodeOwned(id)) continue;
    RoomItem* item = node->CurrentItem();
    engine::GameObject* art = item && item->Graphic() ? item->Graphic()->Instance() : nullptr;
    const engine::SpriteRenderer* drawn = nullptr;
    if (art && art->activeInHierarchy() && camera && camera->isActiveAndEnabled())
      for (const auto& r : art->GetComponentsInChildren<engine::SpriteRenderer>(false))
        if (!drawn && r && r->isVisible() && r->color.a > 0.01f && camera->CullsLayer(r->gameObject()->layer))
          drawn = r.get();
    const engine::Vector3 at = drawn ? camera->WorldToScreenPoint(drawn->transform()->position()) : engine::Vector3();
    out.push_back(fmt::format("decor {} {:.0f} {:.0f} {} {}", id, at.x, at.y, drawn ? "drawn" : "hidden",
                              item ? item->Id() : "-"));
  }
}

}  // namespace

bool ControlChannel::Start(const std::string& source, Output output, std::string& error) {
  int fd = 0;
  if (source != "-") {
    fd = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      error = "cannot open the control source " + source + ": " + std::strerror(errno);
      return false;
    }
  }
  state().output = std::move(output);
  state().frameSeconds.reserve(kStatsFrames);
  engine::FrameProfile::SetEnabled(true);
  if (!state().hooked) {
    state().hooked = true;
    engine::Application::AddLoopHook(engine::LoopPhase::Input, [] { Serve(); });
  }
  // It blocks in its read until the source ends; the process may end first.
  std::thread(ReadLines, fd).detach();
  return true;
}

void ControlChannel::Submit(std::string line) {
  std::lock_guard lock(state().mutex);
  state().lines.push_back(std::move(line));
  state().arrived.notify_all();
}

void ControlChannel::Serve() {
  State& s = state();
  // The frame that ended, from the end of its serving to now.
  if (s.frameStart >= 0) CountFrame(s, ThreadSeconds() - s.frameStart);
  for (;;) {
    if (s.budget == 0 && !s.heldSaid) {
      s.heldSaid = true;
      Say(fmt::format("held {}", engine::Time::frameCount()));
    }
    std::deque<std::string>& lines = s.serving;
    lines.clear();
    bool ended = false;
    {
      std::unique_lock lock(s.mutex);
      // While held, wait for lines; a stop asked meanwhile (a signal) is looked at now and then.
      if (s.budget == 0 && s.lines.empty() && !s.ended)
        s.arrived.wait_for(lock, std::chrono::milliseconds(50));
      lines.swap(s.lines);
      ended = s.ended;
    }
    for (const std::string& line : lines) {
      ++s.served;
      ParsedControlLine parsed = ParseControlLine(line);
      if (!parsed.error.empty())
        Say(fmt::format("line {} refused: {}", s.served, parsed.error));
      else if (parsed.command)
        Run(*parsed.command);
    }
    if (s.budget != 0 || engine::Application::StopRequested()) break;
    // Held with nobody left to give frames: the run ends as a quit does.
    if (ended && lines.empty()) {
      engine::Application::RequestStop();
      break;
    }
  }
  if (s.budget > 0) --s.budget;
  engine::FrameProfile::NextFrame();
  s.frameStart = ThreadSeconds();
}

void ControlChannel::Run(const ControlCommand& command) {
  using engine::InputInjector;
  switch (command.kind) {
    case ControlCommand::Kind::Tap:
      // As the window's left button: the pointer moves there, goes down as finger 0 and comes up a frame later.
      InputInjector::MouseMove(command.at);
      InputInjector::MouseButtonDown(0);
      InputInjector::TouchBegin(0, command.at);
      InputInjector::MouseButtonUp(0);
      InputInjector::TouchEnd(0, command.at);
      break;
    case ControlCommand::Kind::Key:
      InputInjector::KeyDown(command.key);
      InputInjector::KeyUp(command.key);
      break;
    case ControlCommand::Kind::Dump:
      for (const std::string& line : Dump()) Say(line);
      break;
    case ControlCommand::Kind::Frames:
      state().budget = command.frames;
      state().heldSaid = false;
      break;
    case ControlCommand::Kind::Stats:
      Say(Stats());
      break;
    case ControlCommand::Kind::Slowest:
      for (const std::string& line : Slowest()) Say(line);
      break;
    case ControlCommand::Kind::Quit:
      engine::Application::RequestStop();
      break;
  }
}

std::string ControlChannel::Stats() {
  State& s = state();
  double median = 0;
  if (!s.frameSeconds.empty()) {
    auto mid = s.frameSeconds.begin() + static_cast<std::ptrdiff_t>(s.frameSeconds.size() / 2);
    std::nth_element(s.frameSeconds.begin(), mid, s.frameSeconds.end());
    median = *mid;
  }
  std::string line = fmt::format("stats {} {:.4f} {:.4f} {:.4f} {:.4f}", s.frames, s.frames ? s.least * 1e3 : 0.0,
                                 median * 1e3, s.frames ? s.most * 1e3 : 0.0, s.total * 1e3);
  s.frameSeconds.clear();
  s.frames = 0;
  s.total = 0;
  s.slowCount = 0;
  return line;
}

std::vector<std::string> ControlChannel::Slowest() {
  const State& s = state();
  std::vector<std::string> out;
  for (size_t i = 0; i < s.slowCount; ++i) {
    const SlowFrame& f = s.slowest[i];
    std::string line = fmt::format("slowest {} {:.4f} {}", f.frame, f.seconds * 1e3, f.from.size ? f.from.view() : "-");
    if (!(f.to == f.from)) line += fmt::format(">{}", f.to.size ? f.to.view() : "-");
    for (size_t p = 0; p < f.partCount; ++p)
      line += fmt::format(" \"{}\"={:.3f}", f.parts[p].name, f.parts[p].seconds * 1e3);
    out.push_back(std::move(line));
  }
  out.push_back("slowest end");
  return out;
}

std::vector<std::string> ControlChannel::Dump() {
  std::vector<std::string> out;
  out.push_back(fmt::format("dump {} {}x{}", engine::Time::frameCount(), engine::Screen::width(), engine::Screen::height()));
  for (const auto& s : engine::FindObjectsOfType<engine::Selectable>()) {
    auto* rect = dynamic_cast<engine::RectTransform*>(s->transform());
    if (!rect) continue;
    const auto r = ScreenRect(rect);
    out.push_back(fmt::format("{} {:.0f} {:.0f} {:.0f} {:.0f} {} {} {}", KindOf(*s), r[0], r[1], r[2], r[3],
                              OnTop(s->gameObject(), r) ? "top" : "under", s->interactable() ? "on" : "off",
                              PathOf(s->transform())));
  }
  for (const auto& t : engine::FindObjectsOfType<engine::Text>()) {
    auto* rect = dynamic_cast<engine::RectTransform*>(t->transform());
    if (!rect || t->text().empty()) continue;
    const auto r = ScreenRect(rect);
    out.push_back(fmt::format("text {:.0f} {:.0f} {:.0f} {:.0f} {} {}", r[0], r[1], r[2], r[3], PathOf(t->transform()),
                              nlohmann::json(t->text()).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)));
  }
  // A tutorial step on screen: the hole a player is shown to tap, or a touch anywhere moving it on.
  if (auto mask = engine::FindObjectOfType<GuideMask>(); mask && mask->gameObject()->activeInHierarchy()) {
    const engine::Vector2 at = mask->HoleScreenPoint();
    out.push_back(fmt::format("guide hole {:.0f} {:.0f}", at.x, at.y));
  }
  if (auto touch = engine::FindObjectOfType<GuideTouchAnywhere>(); touch && touch->gameObject()->activeInHierarchy())
    out.push_back("guide anywhere");
  // The triple-match tutorial: its hole when the step ends by a tap there (the target's own or the mask's),
  // else a touch anywhere.
  if (UIGuideController* guide = UIGuideController::Get(); guide && guide->IsWindowOpened()) {
    const auto* config = TMatchGuideSubSystem::HasInstance() ? TMatchGuideSubSystem::Instance()->CurrentConfig() : nullptr;
    if (guide->curTutorialMask && config && (config->ClickToFinishType == 1 || config->ClickToFinishType == 2)) {
      const engine::Vector2 at = guide->curTutorialMask->centerScreenPos();
      out.push_back(fmt::format("guide hole {:.0f} {:.0f}", at.x, at.y));
    } else {
      out.push_back("guide anywhere");
    }
  }
  BoardLines(out);
  TripleLines(out);
  RoomLines(out);
  out.push_back("end");
  return out;
}

}  // namespace halvory
