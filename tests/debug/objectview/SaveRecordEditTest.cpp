// Editing the save in the inspector: an edit goes through the record's write style, so it counts and is saved.
#include <gtest/gtest.h>

#include "debug/objectview/GameTypes.h"
#include "debug/objectview/ObjectView.h"
#include "debug/objectview/ScriptedGUI.h"
#include "storage/StorageTestSupport.h"
#include "storage/records/StorageCurrency.h"

namespace {

using namespace DataInspector;
using QuenlowSDK::Storage::StorageCurrency;

class SaveRecordEditTest : public storage_testing::StorageTest {
 protected:
  void Draw(const Value& v) {
    gui.Pass([&] { inspector.Inspect("save", "save", v); });
  }
  inspector_testing::ScriptedGUI gui;
  Inspector inspector;
};

TEST_F(SaveRecordEditTest, AnEditRaisesTheLocalVersionAndIsSaved) {
  InitManager();
  auto* currency = Manager()->GetStorage<StorageCurrency>();
  ASSERT_NE(currency, nullptr);
  const uint64_t before = Manager()->LocalVersion();
  Value root = Value::RefTo(*currency);
  EXPECT_EQ(root.type()->name, "StorageCurrency") << "the record is inspected as its own class";
  Draw(root);
  gui.Click("save", "+ ");
  Draw(root);
  gui.Type("energy", "7");
  Draw(root);
  EXPECT_EQ(currency->Energy(), 7);
  EXPECT_GT(Manager()->LocalVersion(), before);
  // Counted, the edit is what the next local save writes (a raw field write would leave nothing unsaved).
  EXPECT_TRUE(Manager()->Unsaved());
  Manager()->SaveToLocal();
  Manager()->WaitForSaves();
  EXPECT_EQ(Manager()->lastSavedLocalVersion(), Manager()->LocalVersion());
  EXPECT_NE(Manager()->ToJson().find("\"energy\":7"), std::string::npos);
  // An unchanged field writes nothing.
  const uint64_t after = Manager()->LocalVersion();
  Draw(root);
  EXPECT_EQ(Manager()->LocalVersion(), after);
}

TEST_F(SaveRecordEditTest, TheRecordsAreReachedFromTheManagerByName) {
  InitManager();
  inspector.options.showProperties = true;
  Value manager = Value::RefTo(*Manager());
  Draw(manager);
  gui.Click("save", "+ ");
  Draw(manager);
  ASSERT_NE(gui.Find("Storages"), nullptr);
  gui.Click("Storages", "+ ");
  Draw(manager);
  EXPECT_NE(gui.Find("StorageCurrency"), nullptr);
}

}  // namespace
