// Toolbox of scene-object, angle, text and file operations; file changes stay inside the persistent data folder.
#pragma once
#include <algorithm>
#include <stdexcept>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/JsonText.h"
#include "engine/core/GameObject.h"
#include "framework/utils/CommonUtilsTime.h"

class myHelp {
 public:
  static engine::GameObject* CloneAndSetParent(engine::GameObject* CloneTarget, engine::Transform* parent,
                                               engine::Vector3 position, engine::Quaternion Q, engine::Vector3 scale);
  static engine::GameObject* CloneAndSetParent(engine::GameObject* CloneTarget, engine::Transform* parent);
  static engine::GameObject* createGameObject(const std::string& name, engine::Transform* par);
  static void ClearChildsImmediate(engine::GameObject* go);
  static void DelAllChild(engine::GameObject* go);
  static engine::GameObject* GetChildObjWithName(engine::GameObject* go, const std::string& name);

  static float angleAB(engine::Vector3 A, engine::Vector3 B);
  static float GetAngleY(engine::Vector3 a, engine::Vector3 b);
  static float GetAngle(engine::Vector3 startPos, engine::Vector3 endPos);
  static engine::Vector2 Vec3ToVec2(engine::Vector3 a) { return {a.x, a.z}; }
  static engine::Vector3 Vec2ToVec3(engine::Vector2 a) { return {a.x, 0.0f, a.y}; }

  static std::string SplitString(const std::string& x, int32_t y, int32_t z);
  static int32_t StrToInt(const std::string& text);
  template <typename T>
  static std::vector<T> ClearRepetition(const std::vector<T>& list) {
    std::vector<T> out;
    for (const T& item : list)
      if (std::find(out.begin(), out.end(), item) == out.end()) out.push_back(item);
    return out;
  }
  // Empties the folder (it stays); refused, with a report, outside the persistent data folder.
  static void DelectDir(const std::string& path);
  static void CreateFile(const std::string& path, const std::string& filename, const std::string& info);
  static std::string ReadTxt(const std::string& path);
  // Fills the object from a JSON object text in place: members absent from the text, or null in it, keep
  // their values; nested objects are filled the same way and lists are replaced. For types with nlohmann
  // to_json and from_json. Malformed text throws and leaves the object as it was.
  template <typename T>
  static void SetJsonStrToObj(const std::string& json, T* obj) {
    if (!obj || json.empty()) return;
    nlohmann::json patch = engine::ParseJsonText(json);
    if (!patch.is_object()) throw std::invalid_argument("SetJsonStrToObj: the text is not a JSON object");
    DropNullMembers(patch);
    nlohmann::json merged = *obj;
    merged.merge_patch(patch);
    T filled = *obj;
    merged.get_to(filled);
    *obj = std::move(filled);
  }
  static engine::WallClock::DateTime UnixTimeToDateTime(uint64_t milliseconds);
  static std::string TimeSpanToString(const CommonUtils::TimeSpan& span);
  static std::string TimeSpanToString1(const CommonUtils::TimeSpan& span) { return TimeSpanToString(span); }

  // True when `path` lies inside the persistent data folder (the folder itself included).
  static bool IsInsidePersistentData(const std::string& path);

  // Listings under the persistent data folder: `folder` is relative to it, with no "..", absolute path or
  // empty segment; a refused or missing folder logs "目标路径不对" and gives nothing. Results are full paths.
  // Every file directly in the folder, then every file below each direct subfolder; ".meta" and ".DS_Store"
  // names are skipped, and so are symbolic links, which could lead out of the folder.
  static std::vector<std::string> GetAllFile(const std::string& folder);
  static std::vector<std::string> GetAllDirectory(const std::string& folder);
  // The first file named `fileName`: the folder's own files first, then each direct subfolder in depth.
  static std::string FindAndGetFilePath(const std::string& fileName, const std::string& folder);
  // "\\" becomes "/" and every occurrence of the application's data folder followed by "/" is removed.
  static std::string GetAssetRelativePathFormFullPath(const std::string& fullPath);

 private:
  static void DropNullMembers(nlohmann::json& value);
};
