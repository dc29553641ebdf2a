// The server's profile of the player (persona): downloaded and uploaded on timers, kept enciphered in the settings
// store, and the player's purchase-likelihood class from payments, marketing overrides and predictions.
#pragma once
#include <functional>
#include <string>

#include "framework/core/Manager.h"
#include "network/proto/personas_common.pb.h"

enum class PlayerPurchaseType : int32_t {
  UNKNOWN = 0,
  PAID = 1,
  HIGH_POSSIBILITY_TO_PAY = 2,
  LOW_POSSIBILITY_TO_PAY = 3,
  NO_POSSIBILITY_TO_PAY = 4,
};

class PlayerPropertiesManager : public Framework::Manager<PlayerPropertiesManager> {
 public:
  using Personas = QuenlowSDK::Network::API::Protocol::Personas;
  static constexpr float SYNC_INTERVAL = 120.0f;
  static constexpr float UPLOAD_INTERVAL = 300.0f;
  static constexpr const char* PLAYER_PROPERTIES_KEY = "PlayerPropertiesPb";

  void Init(std::function<void(bool)> cb);
  void Load();
  void Save();
  void Sync(std::function<void(bool)> cb);
  void Upload();
  void ManualUpload();
  void FetchPlayerPurchaseType();
  void FetchMarketingOverrides(std::function<void(PlayerPurchaseType)> cb);
  static bool fuzzyContains(const std::string& a, const std::string& b);

  bool IsInitialized() const { return isInitialized; }
  PlayerPurchaseType GetPlayerPurchaseType() const { return m_PlayerType; }
  bool PlayerPurchaseTypeMarketingOverride() const;
  const Personas& PlayerProperties() const { return personas; }

  void Update() override;
  // The per-frame rule with an explicit frame time.
  void Step(float deltaTime);

 private:
  void TakeOverride(PlayerPurchaseType value);

  float syncTimer = 0;
  float uploadTimer = 0;
  bool syncLock = false;
  bool isInitialized = false;
  PlayerPurchaseType m_PlayerType = PlayerPurchaseType::UNKNOWN;
  Personas personas;
};
