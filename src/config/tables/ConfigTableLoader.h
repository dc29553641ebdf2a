// Shared steps of the design-table managers: reading a packaged table text and the lazy, per-table scheme.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "config/tables/TableColumns.h"
#include "engine/assets/Asset.h"
#include "framework/core/Manager.h"

namespace Quenlow::Config {

// The text of a packaged table; none, after the line "Load <path> error!" on the SDK error log,
// when the asset is missing or empty.
std::optional<std::string> LoadTableText(const std::string& path);
// The same, as the loaded asset itself: the text is read in place, not copied.
std::shared_ptr<const engine::TextAsset> LoadTableAsset(const std::string& path);

// Changes whenever the packaged assets may read differently than before (the resource index was
// refreshed or cached assets were dropped).
uint64_t TableAssetsGeneration();

// A shipped table that is there but cannot be read: one error line naming it, once until the assets change,
// and what needs it asks IsTableUnreadable to say so where the player is instead of waiting for it.
void ReportUnreadableTable(const std::string& path, const std::string& why);
// The same without the line, for a caller that has said it in its own words; true when it was not noted yet.
bool NoteUnreadableTable(const std::string& path);
// The table read after all (a later load, new assets).
void ReportReadTable(const std::string& path);
bool IsTableUnreadable(const std::string& path);

// The two file shapes.
enum class TableFileShape {
  ArrayFile,   // the whole text is an array of rows
  ObjectFile,  // an object whose member named like the sub-module holds the rows
};

// The rows of a lazily loaded table's text: the whole text for an array file, the member named like the
// sub-module for an object file. None when an object file's text is no object or lacks the member; the
// JSON reader's error for a text that does not bind.
template <typename Row>
std::optional<std::vector<Row>> ParseLazyTable(std::string_view text, TableFileShape shape, const std::string& subModule) {
  if (shape == TableFileShape::ArrayFile) return ParseArrayFile<Row>(text);
  auto object = engine::ParseJsonText(text);
  auto member = object.is_object() ? object.find(subModule) : object.end();
  if (!object.is_object() || member == object.end()) return std::nullopt;
  return BindTable<Row>(*member);
}

// Managers of the lazily loaded scheme: one table per sub-module, each read from its packaged asset on
// first access and kept for the run. An absent table (asset missing or empty) reads as an empty list, and
// every read looks for it again with its error line; a text that does not read is said once and remembered
// until the assets change.
//   class GameConfigManager : public LazyConfigManager<GameConfigManager, ItemConfig> { ... };
template <typename Derived, typename... Rows>
class LazyConfigManager : public Framework::Manager<Derived> {
 public:
  // Row class to sub-module name, filled by the constructor.
  std::unordered_map<std::type_index, std::string> typeToEnum;

  // The list of a row class's table, loading it first when it is not loaded.
  template <typename T>
  const std::vector<T>& getConfig() {
    auto it = typeToEnum.find(typeid(T));
    if (it == typeToEnum.end()) throw std::out_of_range("subModule: no table holds rows of this class");
    tryLoad(it->second);
    const auto& slot = std::get<std::optional<std::vector<T>>>(tables_);
    return slot ? *slot : Empty<T>();
  }

  // Loads the named table unless it is loaded. Throws std::out_of_range (naming "subModule") for a
  // name outside this manager's set; a text that does not bind is reported (ReportUnreadableTable).
  void tryLoad(const std::string& subModule) {
    size_t index = IndexOf(subModule);
    LoadAt(index, subModule, std::index_sequence_for<Rows...>{});
  }
  void tryLoad(const std::string* subModule) {
    if (!subModule) throw std::out_of_range("subModule: none given");
    tryLoad(*subModule);
  }

  // Whether the named table's text is there and does not read (loading it first).
  bool IsUnreadable(const std::string& subModule) {
    tryLoad(subModule);
    return IsTableUnreadable(AssetPath(subModule));
  }

  // Whether the named table has been loaded (an empty array counts).
  bool IsLoaded(const std::string& subModule) const {
    size_t index = IndexOf(subModule);
    bool loaded = false;
    size_t i = 0;
    std::apply([&](const auto&... slot) { ((loaded = (i++ == index) ? slot.has_value() : loaded), ...); }, tables_);
    return loaded;
  }

  TableFileShape Shape() const { return shape_; }
  // The asset path of a sub-module's table.
  std::string AssetPath(const std::string& subModule) const {
    return shape_ == TableFileShape::ObjectFile && !objectFilePath_.empty() ? objectFilePath_
                                                                             : pathPrefix_ + subModule;
  }

 protected:
  // Sub-module names in the order of Rows.
  LazyConfigManager(std::string pathPrefix, std::vector<std::string> subModules,
                    TableFileShape shape = TableFileShape::ArrayFile, std::string objectFilePath = {})
      : pathPrefix_(std::move(pathPrefix)),
        subModules_(std::move(subModules)),
        shape_(shape),
        objectFilePath_(std::move(objectFilePath)) {
    size_t i = 0;
    ((typeToEnum[typeid(Rows)] = subModules_.at(i++)), ...);
  }

 private:
  template <typename T>
  static const std::vector<T>& Empty() {
    static const std::vector<T> none;
    return none;
  }

  size_t IndexOf(const std::string& subModule) const {
    for (size_t i = 0; i < subModules_.size(); ++i)
      if (subModules_[i] == subModule) return i;
    throw std::out_of_range("subModule: \"" + subModule + "\" is not a table of this manager");
  }

  template <size_t... I>
  void LoadAt(size_t index, const std::string& subModule, std::index_sequence<I...>) {
    ((I == index ? LoadOne<I>(subModule) : void()), ...);
  }

  template <size_t I>
  void LoadOne(const std::string& subModule) {
    auto& slot = std::get<I>(tables_);
    if (slot) return;
    uint64_t assets = TableAssetsGeneration();
    if (missed_[I] == assets) return;
    using Row = typename std::decay_t<decltype(slot)>::value_type::value_type;
    std::string path = AssetPath(subModule);
    // A missing asset is looked for again, and said, at every read: a copy may arrive in a bundle meanwhile.
    auto asset = LoadTableAsset(path);
    if (!asset) return;
    // A text without the member (or no object at all, such as null) leaves the table absent; one that does
    // not bind is said once and reads as empty until the assets change.
    try {
      slot = ParseLazyTable<Row>(asset->text, shape_, subModule);
    } catch (const std::exception& e) {
      ReportUnreadableTable(path, e.what());
      missed_[I] = assets;
      return;
    }
    ReportReadTable(path);
    if (!slot) missed_[I] = assets;
  }

  std::string pathPrefix_;
  std::vector<std::string> subModules_;
  TableFileShape shape_;
  std::string objectFilePath_;
  std::tuple<std::optional<std::vector<Rows>>...> tables_;
  // Per table, the asset generation at which its text was found unreadable or without its rows.
  std::array<std::optional<uint64_t>, sizeof...(Rows)> missed_;
};

}  // namespace Quenlow::Config
