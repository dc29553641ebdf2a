// Save-data test helpers: a fixture with the eight records registered, a scripted server, and a full-save filler.
#pragma once
#include <deque>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/platform/Prefs.h"
#include "network/APIManager.h"
#include "sdk/account/AccountManager.h"
#include "tests/storage/SaveFiller.h"
#include "storage/StorageManager.h"
#include "storage/StorageSubSystem.h"
#include "support/EngineTest.h"

namespace storage_testing {

using namespace QuenlowSDK::Storage;

// Answers requests only when the test says so.
class ScriptedTransport : public QuenlowSDK::Network::API::IApiTransport {
 public:
  struct Request {
    std::string name;
    std::string body;
    Done done;
  };
  bool network = true;
  std::deque<Request> pending;
  std::vector<std::string> sent;  // request names in order

  bool HasNetwork() const override { return network; }
  void Send(const std::string& name, const QuenlowSDK::Network::API::ApiRoute&, std::string body, Done done) override {
    sent.push_back(name);
    pending.push_back({name, std::move(body), std::move(done)});
  }
  Request Take() {
    Request r = std::move(pending.front());
    pending.pop_front();
    return r;
  }
};


class StorageTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    transport = std::make_shared<ScriptedTransport>();
    QuenlowSDK::Network::API::APIManager::Instance()->SetTransport(transport);
  }
  StorageManager* Manager() { return StorageManager::Instance(); }
  void InitManager() {
    records = StorageSubSystem::CreateTopLevelRecords();
    Manager()->Init(records);
  }
  void Login(bool on = true) {
    QuenlowSDK::Account::AccountManager::Instance()->SetLoginStatus(on ? QuenlowSDK::Account::LoginStatus::LOGIN
                                                                       : QuenlowSDK::Account::LoginStatus::NOT_LOGIN);
  }
  template <typename T>
  T* Get() {
    return Manager()->GetStorage<T>();
  }

  std::shared_ptr<ScriptedTransport> transport;
  std::vector<std::shared_ptr<StorageBase>> records;
};

}  // namespace storage_testing

