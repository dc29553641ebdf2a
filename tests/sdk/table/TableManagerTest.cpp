// SDK design tables: the resource named after the row type, the two accepted shapes and the refusals.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/Resources.h"
#include "sdk/table/TableManager.h"
#include "sdk/asset/ResourcesManager.h"
#include "support/EngineTest.h"
#include "support/SdkLogCapture.h"

namespace SdkTableRows {
// The qualified name decides which file is read: SdkTableRows::ShopTable becomes "sdkrows.shop".
// Renaming the struct or its namespace changes the resource, and Write below has to follow.
struct ShopTable {
  int32_t Id = 0;
  std::string Name;
  int32_t GetID() const { return Id; }
};
// Id is required, since at() throws when it is missing, and get throws on a text. Name may be left
// out and is then empty.
inline void from_json(const nlohmann::json& j, ShopTable& row) {
  row.Id = j.at("Id").get<int32_t>();
  row.Name = j.value("Name", "");
}
}  // namespace SdkTableRows

namespace {

using QuenlowSDK::Table::TableManager;
using SdkTableRows::ShopTable;

class TableManagerTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::testing::CaptureSdkLog(sdkLog);
    overlay = dataDir + "/overlay";
    std::filesystem::create_directories(overlay + "/configs/home");
    engine::Resources::SetOverlay(overlay);
    TableManager::Instance()->InitLocation("configs/home");
  }
  // Both caches are emptied after the write, so a test can replace the table and read it again at
  // once.
  void Write(const std::string& text) {
    std::ofstream(overlay + "/configs/home/sdkrows.shop.json") << text;
    engine::Resources::ClearCache();
    QuenlowSDK::Asset::ResourcesManager::Instance()->Clear();  // its object cache would answer for 120 s
  }
  std::vector<std::string> sdkLog;
  std::string overlay;
};

TEST_F(TableManagerTest, ATableIsNamedAfterItsRowTypeAndReadInEitherShape) {
  EXPECT_EQ(TableManager::TableName(typeid(ShopTable)), "sdkrows.shop");  // every "table" goes
  EXPECT_EQ(TableManager::Instance()->TestConfigPath(), dataDir + "/persistent/TestConfig");
  // Asked for before the first Write, so no file exists yet.
  EXPECT_TRUE(TableManager::Instance()->GetTable<ShopTable>().empty());  // missing: empty, no line
  EXPECT_TRUE(sdkLog.empty());
  Write(R"([{"Id": 1, "Name": "coins"}, {"Id": 2, "Name": "gems"}])");
  auto rows = TableManager::Instance()->GetTable<ShopTable>();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].Name, "gems");
  Write(R"({"v": [{"Id": 7, "Name": "chest"}]})");
  auto row = TableManager::Instance()->GetTableByID<ShopTable>(7);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->Name, "chest");
  // An id without a row gives an empty optional.
  EXPECT_FALSE(TableManager::Instance()->GetTableByID<ShopTable>(8));
}

TEST_F(TableManagerTest, AnyOtherShapeIsOneLineAndAnEmptyTable) {
  // In order: cut off, no "v", a bare string, a "v" that is no array, an Id of the wrong type and
  // a row without one. The last two fail in from_json.
  const char* bad[] = {"[{\"Id\": 1", R"({"rows": []})", R"("v")", R"({"v": {"Id": 1}})", R"([{"Id": "one"}])",
                       R"([{"Name": "no id"}])"};
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    sdkLog.clear();
    EXPECT_TRUE(TableManager::DeSerialize<ShopTable>(text, "configs/home/sdkrows.shop").empty());
    ASSERT_EQ(sdkLog.size(), 1u);
    // rfind with position 0 can match only at the start, so this checks the prefix.
    EXPECT_EQ(sdkLog[0].rfind("configs/home/sdkrows.shop: ", 0), 0u) << sdkLog[0];
  }
}

}  // namespace
