// A design table whose rows have no reader of their own yet: its text is checked and kept as one document,
// so a damaged file is found at start-up and the later reader starts from the same load.
#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "config/tables/TableColumns.h"

namespace Quenlow::Config {

class PackagedTableDocument {
 public:
  // Reads the packaged asset. A missing or empty one logs "Load <name> error!" and changes nothing.
  void InitConfigs();
  // Throws, keeping the document held before, unless the text is one JSON object whose listed members
  // are there and are arrays (every member must be an array when no list is named).
  void InitConfigsFromText(const std::string& text);

  bool IsLoaded() const { return loaded_; }
  const nlohmann::json& Document() const { return document_; }
  const std::string& AssetPath() const { return assetPath_; }

 protected:
  // The row of list `list` whose "id" is `id`, bound; false with `error` set when it is missing or malformed.
  template <typename Row>
  bool FindRow(const char* list, int32_t id, Row& out, std::string& error) const {
    if (document_.contains(list) && document_[list].is_array())
      for (const auto& row : document_[list]) {
        if (!row.is_object() || !row.contains("id") || row["id"] != id) continue;
        try {
          out = BindRow<Row>(row);
          return true;
        } catch (const std::exception& e) {
          error = name_ + ": " + list + " row " + std::to_string(id) + ": " + e.what();
          return false;
        }
      }
    error = name_ + ": no " + list + " row " + std::to_string(id);
    return false;
  }
  // `name` is the file's own name in the missing-file line ("homedata" for "Configs/Home/homedata").
  PackagedTableDocument(std::string assetPath, std::string name, std::vector<std::string> lists = {})
      : assetPath_(std::move(assetPath)), name_(std::move(name)), lists_(std::move(lists)) {}
  virtual ~PackagedTableDocument() = default;
  // A table that has a reader for some of its rows binds them here; a throw keeps the old document.
  virtual void OnDocument(const nlohmann::json&) {}

 private:
  std::string assetPath_;
  std::string name_;
  std::vector<std::string> lists_;
  nlohmann::json document_ = nlohmann::json::object();
  bool loaded_ = false;
};

}  // namespace Quenlow::Config
