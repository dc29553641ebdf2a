// Configuration test helpers: the save-data fixture plus a private asset folder, and answers to requests.
#pragma once
#include <filesystem>
#include <fstream>

#include "engine/assets/Resources.h"
#include "storage/StorageTestSupport.h"

namespace config_testing {

class ConfigTest : public storage_testing::StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    Login();  // the configuration commands need a login
    assets = dataDir + "/assets";
    std::filesystem::create_directories(assets + "/Configs/UserGroup");
    std::filesystem::create_directories(assets + "/Settings");
    std::filesystem::copy_file(std::string(HALVORY_ASSETS_DIR) + "/Settings/StorageCipher.json",
                               assets + "/Settings/StorageCipher.json");
    engine::Resources::SetRoot(assets);
  }
  void WriteAsset(const std::string& path, const std::string& text) {
    std::ofstream(assets + "/" + path) << text;
    engine::Resources::Refresh();
  }
  // The first waiting request of that name, taken from the queue; a failure when there is none.
  storage_testing::ScriptedTransport::Request Take(const std::string& name) {
    for (auto it = transport->pending.begin(); it != transport->pending.end(); ++it)
      if (it->name == name) {
        auto r = std::move(*it);
        transport->pending.erase(it);
        return r;
      }
    ADD_FAILURE() << "no " << name;
    return {};
  }
  size_t Pending(const std::string& name) const {
    size_t n = 0;
    for (auto& r : transport->pending) n += r.name == name;
    return n;
  }
  template <typename M>
  void Answer(const std::string& name, const M& reply) {
    auto r = Take(name);
    if (r.done) r.done(0, "", reply.SerializeAsString());
    RunFrames(1);
  }
  std::string assets;
};

}  // namespace config_testing
