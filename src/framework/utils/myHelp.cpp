// Scene-object, angle, text and file helpers.
#include "framework/utils/myHelp.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>

#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "framework/utils/CommonUtilsRandom.h"
#include "framework/utils/EWUtils.h"
#include "framework/utils/TextFormat.h"
#include "sdk/util/DebugUtil.h"

namespace fs = std::filesystem;

// Clones, creates and clears scene objects, measures angles, parses text, and reads, writes, lists
// or deletes files. Folder queries go through DataFolder, which turns a relative name into a
// checked path, and then through Entries, whose sorted listing drives both the recursive
// collection and the recursive search. No state is kept between calls. Failures surface
// differently: some methods log and return an empty or zero result, while SplitString, CreateFile
// and ReadTxt throw.
engine::GameObject* myHelp::CloneAndSetParent(engine::GameObject* CloneTarget, engine::Transform* parent,
                                              engine::Vector3 position, engine::Quaternion Q, engine::Vector3 scale) {
  auto copy = engine::Instantiate(CloneTarget, position, Q);
  if (!copy) return nullptr;
  copy->transform()->SetParent(parent, true);
  // Scale and position are relative to the parent, so they are set after parenting; this also
  // replaces the position given to Instantiate.
  copy->transform()->SetLocalScale(scale);
  copy->transform()->SetLocalPosition(position);
  return copy.get();
}

engine::GameObject* myHelp::CloneAndSetParent(engine::GameObject* CloneTarget, engine::Transform* parent) {
  // The game's error logger: "异常：" then the text.
  if (!CloneTarget) {
    QuenlowSDK::DebugUtil::LogError(std::string("异常：CloneTarget为空"));
    return nullptr;
  }
  if (!parent) {
    QuenlowSDK::DebugUtil::LogError(std::string("异常：parent为空"));
    return nullptr;
  }
  return engine::Instantiate(CloneTarget, parent, false).get();
}

// The local transform is reset after parenting, so the new object sits exactly on its parent,
// unrotated and at unit scale.
engine::GameObject* myHelp::createGameObject(const std::string& name, engine::Transform* par) {
  auto go = engine::GameObject::Create(name);
  go->transform()->SetParent(par, false);
  go->transform()->SetLocalPosition(engine::Vector3::zero());
  go->transform()->SetLocalRotation(engine::Quaternion::identity());
  go->transform()->SetLocalScale(engine::Vector3::one());
  return go.get();
}

// Takes the child at index 0 on every pass, since the remaining children move down as each one
// goes. The starting count caps the number of passes, and the second test ends the loop early if
// the children run out sooner.
void myHelp::ClearChildsImmediate(engine::GameObject* go) {
  if (!go) return;
  int32_t count = go->transform()->childCount();
  for (int32_t i = 0; i < count && go->transform()->childCount() > 0; ++i)
    engine::DestroyImmediate(go->transform()->GetChild(0)->gameObject());
}

void myHelp::DelAllChild(engine::GameObject* go) {
  for (engine::Transform* child : go->transform()->children()) engine::Destroy(child->gameObject());
}

// Looks at direct children only and returns the first match, or nullptr when there is none.
engine::GameObject* myHelp::GetChildObjWithName(engine::GameObject* go, const std::string& name) {
  for (engine::Transform* child : go->transform()->children())
    if (child->gameObject()->name == name) return child->gameObject();
  return nullptr;
}

// Result is in radians, measured from the +z direction. The points must differ, as their distance
// is the divisor. acos covers only 0 to pi, so a B with smaller x is mirrored: from the origin to
// (-1, 0, 0), pi/2 becomes 3pi/2.
float myHelp::angleAB(engine::Vector3 A, engine::Vector3 B) {
  float a = std::acos((B.z - A.z) / engine::Vector3::Distance(A, B));
  return B.x < A.x ? 2.0f * static_cast<float>(M_PI) - a : a;
}

// Works in degrees from the +z direction, unlike angleAB, which returns radians.
float myHelp::GetAngleY(engine::Vector3 a, engine::Vector3 b) {
  if (b.z == a.z) return 90.0f;
  float r = (b.x - a.x) / (b.z - a.z);
  float d = std::atan(r) * 180.0f / static_cast<float>(M_PI);
  if (a.z < b.z) return a.x < b.x ? d : d + 360.0f;
  // atan cannot tell opposite directions apart, so targets with smaller z get half a turn: from
  // the origin to x 1, z -1, -45 becomes 135.
  return d + 180.0f;
}

float myHelp::GetAngle(engine::Vector3 startPos, engine::Vector3 endPos) {
  float dx = endPos.x - startPos.x, dz = endPos.z - startPos.z;
  if (dx > 0) return std::atan(dz / dx) * 57.29578f;
  // atan covers only the half with positive dx, so pi is added before converting to degrees: dx
  // -1, dz 1 gives -45 + 180 = 135.
  if (dx < 0) return (std::atan(dz / dx) + static_cast<float>(M_PI)) * 57.29578f;
  return dz >= 0 ? 0.0f : 180.0f;
}

// Returns the zero-based part z between underscores: "a_b_c" with z = 1 gives "b". Empty parts
// count, and text without an underscore is a single part 0.
std::string myHelp::SplitString(const std::string& x, int32_t, int32_t z) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t at = x.find('_', start);
    parts.push_back(x.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    start = at + 1;
  }
  if (z < 0 || z >= static_cast<int32_t>(parts.size())) throw std::out_of_range("Index was outside the bounds of the array.");
  return parts[z];
}

int32_t myHelp::StrToInt(const std::string& text) {
  int32_t value = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be consumed, so "12a", a leading space and values outside the int32 range
  // are all logged and give 0. A caller cannot tell that 0 from a parsed "0".
  if (text.empty() || ec != std::errc() || ptr != text.data() + text.size()) {
    QuenlowSDK::DebugUtil::LogError(std::string("Input string was not in a correct format."));
    return 0;
  }
  return value;
}

bool myHelp::IsInsidePersistentData(const std::string& path) { return engine::Files::IsInsidePersistentData(path); }

// Empties the folder but keeps the folder itself. Exceptions are logged here and not passed on, so
// a failure partway leaves the remaining entries in place.
void myHelp::DelectDir(const std::string& path) {
  try {
    if (!IsInsidePersistentData(path))
      throw std::invalid_argument("Refused to delete outside the persistent data folder: " + path);
    // Entries are collected first so that nothing is removed while the directory iterator is still
    // walking.
    std::vector<fs::path> entries;
    for (const auto& entry : fs::directory_iterator(path)) entries.push_back(entry.path());
    for (const auto& entry : entries) fs::remove_all(entry);
  } catch (const std::exception& e) {
    EWUtils::LogError(e, e.what());
  }
}

// The file name is stored in lower case, so later lookups must use that spelling. An existing file
// is overwritten, and a refused path throws before any folder is created.
void myHelp::CreateFile(const std::string& path, const std::string& filename, const std::string& info) {
  std::string lower = filename;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  fs::path file = fs::path(path) / lower;
  if (!IsInsidePersistentData(file.string()) || lower.find('/') != std::string::npos)
    throw std::invalid_argument("Refused to write outside the persistent data folder: " + file.string());
  fs::create_directories(path);
  std::ofstream out(file, std::ios::trunc);
  QuenlowSDK::DebugUtil::Log(std::string("Version path=") + fs::absolute(file).string());
  out << info << "\n";
}

std::string myHelp::ReadTxt(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("Could not find file '" + path + "'");
  std::string line, all;
  while (std::getline(in, line)) {
    // getline removes only the "\n", so the "\r" of Windows line endings is dropped here. Lines
    // are joined with no separator: "a\r\nb" becomes "ab".
    if (!line.empty() && line.back() == '\r') line.pop_back();
    all += line;
  }
  return all;
}

engine::WallClock::DateTime myHelp::UnixTimeToDateTime(uint64_t milliseconds) {
  // The shift to local time comes before the split into date fields, so the fields read as local
  // time.
  return engine::WallClock::ToDateTime(engine::WallClock::UtcToLocalMs(static_cast<int64_t>(milliseconds)));
}

std::string myHelp::TimeSpanToString(const CommonUtils::TimeSpan& span) {
  // Less than a minute below zero still shows "00:00"; from -60000 ms downwards the text is empty.
  if (span.milliseconds < 0) return span.milliseconds <= -60000 ? "" : "00:00";
  // Days are folded into hours, so 1 day, 2 hours and 5 minutes gives "26:05".
  int64_t hours = static_cast<int64_t>(span.Days()) * 24 + span.Hours();
  return TextFormat::Format("{0:00}:{1:00}", hours, span.Minutes());
}

// Removes null members at every depth of nested objects and arrays. Nulls that are array elements
// stay, so the indexes of the other elements do not shift.
void myHelp::DropNullMembers(nlohmann::json& value) {
  if (value.is_object()) {
    for (auto it = value.begin(); it != value.end();) {
      if (it->is_null()) {
        // erase invalidates the current iterator and returns the next one, so this branch must not
        // also increment.
        it = value.erase(it);
      } else {
        DropNullMembers(*it);
        ++it;
      }
    }
  } else if (value.is_array()) {
    for (auto& item : value) DropNullMembers(item);
  }
}

namespace {

// The folder under the persistent data folder that `folder` names, or nothing when it is refused or missing.
std::optional<fs::path> DataFolder(const std::string& folder) {
  // Checked before joining, because an absolute path on the right of the / operator would replace
  // root.
  if (folder.empty() || !engine::Resources::IsSafePath(folder)) return std::nullopt;
  const fs::path root(engine::Application::persistentDataPath());
  const fs::path dir = root / folder;
  std::error_code ec;
  // symlink_status does not follow links, so a folder that is itself a link is refused.
  if (!fs::is_directory(fs::symlink_status(dir, ec)) || !engine::Files::IsInsidePersistentData(dir.string()))
    return std::nullopt;
  return dir;
}

// Matches anywhere in the name, so "a.meta.txt" is skipped as well.
bool Skipped(const fs::path& p) {
  const std::string name = p.filename().string();
  return name.find(".DS_Store") != std::string::npos || name.find(".meta") != std::string::npos;
}

// The direct entries of `dir` in name order: files or real (not linked) folders.
std::vector<fs::path> Entries(const fs::path& dir, bool folders) {
  std::vector<fs::path> out;
  std::error_code ec;
  // The error_code overloads keep listing errors from throwing; an unreadable folder gives an
  // empty list, and an error midway keeps what was gathered so far.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::file_status st = it->symlink_status(ec);
    if (ec) break;
    if (folders ? fs::is_directory(st) : fs::is_regular_file(st)) out.push_back(it->path());
  }
  // Directory iteration order is unspecified, so sorting makes listings and the first search match
  // repeatable.
  std::sort(out.begin(), out.end());
  return out;
}

// A folder's own files come before those of its subfolders. Linked folders are never entered, so
// links cannot cause endless recursion.
void FilesBelow(const fs::path& dir, std::vector<std::string>& out) {
  for (const fs::path& f : Entries(dir, false))
    if (!Skipped(f)) out.push_back(f.generic_string());
  for (const fs::path& sub : Entries(dir, true)) FilesBelow(sub, out);
}

// Checks a folder's own files before descending, and the first exact, case-sensitive match wins.
// Empty text means not found.
std::string FindBelow(const fs::path& dir, const std::string& fileName) {
  for (const fs::path& f : Entries(dir, false))
    if (f.filename().string() == fileName) return f.generic_string();
  for (const fs::path& sub : Entries(dir, true))
    if (std::string found = FindBelow(sub, fileName); !found.empty()) return found;
  return {};
}

constexpr const char* kBadPath = "目标路径不对";

}  // namespace

std::vector<std::string> myHelp::GetAllFile(const std::string& folder) {
  std::vector<std::string> out;
  auto dir = DataFolder(folder);
  if (!dir) {
    engine::Debug::Log(kBadPath);
    return out;
  }
  FilesBelow(*dir, out);
  return out;
}

// Lists direct subfolders only, whereas GetAllFile descends through all levels.
std::vector<std::string> myHelp::GetAllDirectory(const std::string& folder) {
  std::vector<std::string> out;
  auto dir = DataFolder(folder);
  if (!dir) {
    engine::Debug::Log(kBadPath);
    return out;
  }
  for (const fs::path& sub : Entries(*dir, true)) out.push_back(sub.generic_string());
  return out;
}

std::string myHelp::FindAndGetFilePath(const std::string& fileName, const std::string& folder) {
  auto dir = DataFolder(folder);
  if (!dir || fileName.empty()) {
    engine::Debug::Log(kBadPath);
    return {};
  }
  return FindBelow(*dir, fileName);
}

std::string myHelp::GetAssetRelativePathFormFullPath(const std::string& fullPath) {
  std::string path = fullPath;
  std::replace(path.begin(), path.end(), '\\', '/');
  const std::string prefix = engine::Application::dataPath() + "/";
  // With an empty data path the prefix is just "/", and the loop would strip every slash.
  if (prefix.size() <= 1) return path;
  for (size_t at = path.find(prefix); at != std::string::npos; at = path.find(prefix, at)) path.erase(at, prefix.size());
  return path;
}
