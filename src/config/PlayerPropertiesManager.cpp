// Persona download and upload, the stored copy, and the purchase-likelihood classification.
#include "config/PlayerPropertiesManager.h"

#include "sdk/SDKManagerPack.h"

#include <cctype>

#include <nlohmann/json.hpp>

#include "config/hub/ChangeableConfig.h"
#include "engine/assets/JsonText.h"
#include "engine/core/Time.h"
#include "engine/platform/Prefs.h"
#include "network/APIManager.h"
#include "network/proto/others.pb.h"
#include "network/proto/personas_api.pb.h"
#include "sdk/platform/DeviceHelper.h"
#include "storage/CommonRecord.h"
#include "sdk/util/DamagedSetting.h"
#include "sdk/util/DebugUtil.h"
#include "storage/RijndaelManager.h"

namespace Protocol = QuenlowSDK::Network::API::Protocol;
using QuenlowSDK::DebugUtil;
using QuenlowSDK::Text;
using QuenlowSDK::Network::API::APIManager;

namespace {
// Keeps the persona in memory, mirrors it enciphered in the preferences and exchanges it with the
// server, and also decides the player's purchase class. Init reads the stored copy, then starts
// the download, the upload and the classification, which Step later repeats on two timers. Replies
// arrive in callbacks that reach the manager through Instance(), and syncLock keeps a second
// download from starting while one is running. The class draws on recorded revenue, campaign
// overrides and remote flags; an accepted override is written to the common record, where the next
// classification finds it.
constexpr const char* kDamagedConsequence = "the profile starts empty until the server's copy arrives";
}  // namespace

// The callback reports the outcome of the download alone; the upload and the classification have
// no say in it.
void PlayerPropertiesManager::Init(std::function<void(bool)> cb) {
  // The stored copy has to be read before Sync starts, or it could replace a newer persona from
  // the server's reply.
  Load();
  Sync(std::move(cb));
  Upload();
  FetchPlayerPurchaseType();
}

void PlayerPropertiesManager::Load() {
  if (!engine::Prefs::HasKey(PLAYER_PROPERTIES_KEY)) return;
  using QuenlowSDK::Util::RijndaelManager;
  auto* cipher = RijndaelManager::Instance();
  if (!cipher->KeyReady()) {
    // Without the key the value cannot be judged; it stays as it is.
    DebugUtil::LogError("{0} not read: no storage key", PLAYER_PROPERTIES_KEY);
    return;
  }
  std::string raw = engine::Prefs::GetString(PLAYER_PROPERTIES_KEY);
  QuenlowSDK::Util::Bytes bytes;
  if (!RijndaelManager::FromBase64(raw, bytes)) {
    QuenlowSDK::MoveAsideDamagedSetting(PLAYER_PROPERTIES_KEY, "not Base64", kDamagedConsequence);
    return;
  }
  Personas stored;
  if (bytes.empty()) {  // an empty profile is stored as the empty text
    personas = std::move(stored);
    return;
  }
  try {
    QuenlowSDK::Util::Bytes plain = cipher->DecryptBytesFromBytes(bytes);
    // Deciphering without an exception is not enough, as the plain bytes must also parse as a
    // profile. If either step fails, control falls through to the attempt on the raw bytes below.
    if (stored.ParseFromArray(plain.data(), static_cast<int>(plain.size()))) {
      personas = std::move(stored);
      return;
    }
  } catch (const std::exception&) {
    // not enciphered: perhaps the plain form of earlier versions
  }
  // Drops whatever the failed parse left in the message before the raw bytes are tried.
  stored.Clear();
  if (!stored.ParseFromArray(bytes.data(), static_cast<int>(bytes.size()))) {
    QuenlowSDK::MoveAsideDamagedSetting(PLAYER_PROPERTIES_KEY, "not a profile", kDamagedConsequence);
    return;
  }
  // Earlier versions kept the profile unenciphered: read it once and write it back enciphered.
  personas = std::move(stored);
  Save();
  DebugUtil::Log("{0}: unenciphered profile enciphered ({1} bytes)", PLAYER_PROPERTIES_KEY, bytes.size());
}

// Reverses the steps of Load: serialise, encipher, then encode as Base64 text.
void PlayerPropertiesManager::Save() {
  using QuenlowSDK::Util::RijndaelManager;
  std::string bytes = personas.SerializeAsString();
  std::string stored;  // an empty profile stays the empty text: there is nothing to encipher
  try {
    if (!bytes.empty())
      stored = RijndaelManager::ToBase64(
          RijndaelManager::Instance()->EncryptBytesToBytes(QuenlowSDK::Util::Bytes(bytes.begin(), bytes.end())));
  } catch (const std::exception& e) {
    DebugUtil::LogError("{0} not saved: {1}", PLAYER_PROPERTIES_KEY, e.what());
    // Leaving before SetString keeps the previously stored value when enciphering fails.
    return;
  }
  engine::Prefs::SetString(PLAYER_PROPERTIES_KEY, stored);
  engine::Prefs::Save();
}

void PlayerPropertiesManager::Sync(std::function<void(bool)> cb) {
  // A call during a running download is refused and its callback gets false at once, which says
  // nothing about how the running download ends.
  if (syncLock) {
    if (cb) cb(false);
    return;
  }
  // Set before anything is sent and released on each ending: a reply, a request error, or an
  // exception while sending.
  syncLock = true;
  try {
    ChangeableConfig::Instance()->FetchDataAsync(false);
    APIManager::Instance()->Send<Protocol::CGetPersonas, Protocol::SGetPersonas>(
        Protocol::CGetPersonas(),
        [cb](const Protocol::SGetPersonas& reply) {
          auto* self = Instance();
          bool ok = true;
          // Caught here so that the lock is still released and the callback still told; with the
          // lock left set, later Sync calls would be refused.
          try {
            // A reply without a persona keeps the one held and stored.
            if (reply.has_personas()) {
              self->personas = reply.personas();
              self->Save();
            }
          } catch (const std::exception& e) {
            DebugUtil::LogError(e);
            ok = false;
          }
          // Released before the callback runs, so the callback may itself start another Sync.
          self->syncLock = false;
          // A reply without a persona sets this too, so the flag means that a download has
          // completed, not that the profile holds data.
          if (ok) self->isInitialized = true;
          if (cb) cb(ok);
        },
        [cb](Protocol::ErrorCode, const std::string& message, const Protocol::SGetPersonas*) {
          APIManager::LogRequestError(message);
          Instance()->syncLock = false;
          if (cb) cb(false);
        });
  } catch (const std::exception& e) {
    // Nothing went out: the next fetch may start.
    DebugUtil::LogError(e);
    syncLock = false;
    if (cb) cb(false);
  }
}

// Fills a fresh request from the common record and the device; the personas member is neither read
// nor changed.
void PlayerPropertiesManager::Upload() {
  auto* common = QuenlowSDK::CommonRecord();
  if (!common) return;
  Protocol::CUpdatePersonas request;
  try {
    using QuenlowSDK::DeviceHelper;
    Personas& p = *request.mutable_personas();
    p.set_player_id(common->PlayerId());
    p.set_player_type(Text(common->FacebookId()).empty() ? 0 : 1);
    p.set_platform("android");
    p.set_installed_at(common->InstalledAt());
    p.set_device_memory(std::to_string(DeviceHelper::GetTotalMemory()));
    p.set_device_model(DeviceHelper::GetDeviceModel());
    p.set_device_type(DeviceHelper::GetDeviceType());
    p.set_device_os_version(DeviceHelper::GetOSVersion());
    p.set_device_language(DeviceHelper::GetLanguage());
    p.set_network_type(QuenlowSDK::NetworkStatusName(DeviceHelper::GetNetworkStatus()));
    // A value that is missing or empty leaves its field unset in the message.
    auto setIf = [](const std::optional<std::string>& v, auto setter) {
      if (v && !v->empty()) setter(*v);
    };
    setIf(common->NaviveVersion(), [&](const std::string& s) { p.set_client_version(s); });
    setIf(common->Country(), [&](const std::string& s) { p.set_country(s); });
    setIf(common->ResVersion(), [&](const std::string& s) { p.set_res_version(s); });
    setIf(common->DeviceId(), [&](const std::string& s) { p.set_device_id(s); });
    setIf(common->Email(), [&](const std::string& s) { p.set_email(s); });
    setIf(common->FacebookEmail(), [&](const std::string& s) { p.set_facebook_email(s); });
    setIf(common->FacebookName(), [&](const std::string& s) { p.set_facebook_name(s); });
    setIf(common->FacebookId(), [&](const std::string& s) { p.set_facebook_id(s); });
  } catch (const std::exception& e) {
    DebugUtil::LogError(e);
    // A partly filled request is not sent.
    return;
  }
  // The outcome is not reported to the caller: success needs no handling and a failure is only
  // logged, so the next attempt comes with the timer or a manual upload.
  APIManager::Instance()->Send<Protocol::CUpdatePersonas, Protocol::SUpdatePersonas>(
      request, [](const Protocol::SUpdatePersonas&) {},
      [](Protocol::ErrorCode, const std::string& message, const Protocol::SUpdatePersonas*) {
        APIManager::LogRequestError(message);
      });
}

void PlayerPropertiesManager::ManualUpload() {
  // Restarting the timer puts the next timed upload a full UPLOAD_INTERVAL, 300 seconds of frame
  // time, after this one.
  uploadTimer = 0;
  Upload();
}

bool PlayerPropertiesManager::PlayerPurchaseTypeMarketingOverride() const {
  auto* common = QuenlowSDK::CommonRecord();
  return common && common->AdsUserGroupMarketingOverride();
}

void PlayerPropertiesManager::FetchPlayerPurchaseType() {
  if (auto* common = QuenlowSDK::CommonRecord()) {
    // The recorded group only fills in a class that is still UNKNOWN, and the checks below may
    // replace it.
    if (m_PlayerType == PlayerPurchaseType::UNKNOWN)
      m_PlayerType = static_cast<PlayerPurchaseType>(common->AdsPredictUserGroup());
    // Revenue outranks everything else, so the early return keeps overrides and remote flags from
    // replacing PAID.
    if (common->RevenueUSDCents() != 0) {
      m_PlayerType = PlayerPurchaseType::PAID;
      return;
    }
    // A group of 0 would mean UNKNOWN, so an override flag without a usable group falls through to
    // the remote flags.
    if (common->AdsUserGroupMarketingOverride() && common->AdsPredictUserGroup() > 0) {
      m_PlayerType = static_cast<PlayerPurchaseType>(common->AdsPredictUserGroup());
      return;
    }
  }
  // Until the remote configuration is ready, the class found so far stands.
  if (!ChangeableConfig::RemoteReady()) return;
  auto* config = ChangeableConfig::Instance();
  config->FetchDataAsync(false);
  const auto& remote = config->RemoteService();
  // The first flag that is true decides, going from high to no possibility; when none is true,
  // m_PlayerType keeps its value.
  if (remote.GetBool(ChangeableConfig::REMOTE_CONFIG_PREDICT_KEY))
    m_PlayerType = PlayerPurchaseType::HIGH_POSSIBILITY_TO_PAY;
  else if (remote.GetBool("purchase_probability_middle"))
    m_PlayerType = PlayerPurchaseType::LOW_POSSIBILITY_TO_PAY;
  else if (remote.GetBool("purchase_probability_least_likely"))
    m_PlayerType = PlayerPurchaseType::NO_POSSIBILITY_TO_PAY;
}

// Ignores case and whitespace on both sides, so "Summer Sale US" contains "summersale". An empty b
// is found in any a.
bool PlayerPropertiesManager::fuzzyContains(const std::string& a, const std::string& b) {
  auto squash = [](const std::string& s) {
    std::string out;
    // The unsigned type matters: isspace and tolower are undefined for negative values, which
    // bytes of non-ASCII text can be where char is signed.
    for (unsigned char c : s)
      if (!std::isspace(c)) out += static_cast<char>(std::tolower(c));
    return out;
  };
  return squash(a).find(squash(b)) != std::string::npos;
}

// UNKNOWN is the answer for no campaign, an empty or unreadable table, no match and a failed
// request alike; TakeOverride ignores it.
void PlayerPropertiesManager::FetchMarketingOverrides(std::function<void(PlayerPurchaseType)> cb) {
  auto* common = QuenlowSDK::CommonRecord();
  std::string campaign = common ? Text(common->Marketing().Campaign()) : std::string();
  if (campaign.empty()) {
    if (cb) cb(PlayerPurchaseType::UNKNOWN);
    return;
  }
  Protocol::CGetConfig request;
  request.set_route("campaigns_group");
  APIManager::Instance()->Send<Protocol::CGetConfig, Protocol::SGetConfig>(
      request,
      [cb, campaign](const Protocol::SGetConfig& reply) {
        const std::string& json = reply.config().json();
        if (json.empty()) {
          if (cb) cb(PlayerPurchaseType::UNKNOWN);
          return;
        }
        try {
          // The depth is checked on the text before parsing, and a table nested too deep ends in
          // the same catch as malformed JSON.
          if (auto at = engine::JsonTooDeepAt(json))
            throw std::runtime_error("nested too deep at byte " + std::to_string(*at));
          // The ordered form keeps the members in the order of the text, so of several matching
          // names the first with a usable value wins; the plain json type would go through them
          // sorted by key.
          auto table = nlohmann::ordered_json::parse(json);
          for (auto& [name, value] : table.items()) {
            if (!fuzzyContains(campaign, name)) continue;
            int64_t number = 0;
            if (value.is_number_integer()) {
              number = value.get<int64_t>();
            } else {
              // Digits inside a string count as well: "3" is accepted like 3, while 2.5 or "3x"
              // leaves characters unread and is skipped.
              std::string text = value.is_string() ? value.get<std::string>() : value.dump();
              size_t used = 0;
              try {
                number = std::stoll(text, &used);
              } catch (const std::exception&) {
                used = 0;
              }
              if (used == 0 || used != text.size()) {
                // Not a decimal integer: skip this member and go on.
                DebugUtil::LogWarning("campaigns_group: value of {0} is not an integer, skipped", name);
                continue;
              }
            }
            // A match with 0 or a negative number does not end the search, as a later name may
            // still supply a class.
            if (number >= 1) {
              if (cb) cb(static_cast<PlayerPurchaseType>(number));
              return;
            }
          }
        } catch (const std::exception& e) {
          DebugUtil::LogError(e);
        }
        if (cb) cb(PlayerPurchaseType::UNKNOWN);
      },
      [cb](Protocol::ErrorCode, const std::string& message, const Protocol::SGetConfig*) {
        APIManager::LogRequestError(message);
        if (cb) cb(PlayerPurchaseType::UNKNOWN);
      });
}

void PlayerPropertiesManager::TakeOverride(PlayerPurchaseType value) {
  // Values below 1 carry no class, and a paying player is not reclassified by a campaign.
  if (static_cast<int32_t>(value) < 1 || m_PlayerType == PlayerPurchaseType::PAID) return;
  m_PlayerType = value;
  if (auto* common = QuenlowSDK::CommonRecord()) {
    // Both fields are needed: FetchPlayerPurchaseType takes the recorded group ahead of the remote
    // flags only when the override mark is set as well.
    common->SetAdsPredictUserGroup(static_cast<int32_t>(value));
    common->SetAdsUserGroupMarketingOverride(true);
  }
}

void PlayerPropertiesManager::Update() { Step(engine::Time::deltaTime()); }

void PlayerPropertiesManager::Step(float deltaTime) {
  // Both timers advance before either check, so the early return below loses no upload time:
  // uploadTimer stays past its limit and fires on the next frame.
  syncTimer += deltaTime;
  uploadTimer += deltaTime;
  if (syncTimer >= SYNC_INTERVAL) {
    syncTimer = 0;
    Sync(nullptr);
    FetchPlayerPurchaseType();
    if (m_PlayerType == PlayerPurchaseType::PAID) return;  // the upload check waits for the next frame
    // The answer may arrive after the class has changed, which is why TakeOverride tests for PAID
    // again.
    FetchMarketingOverrides([](PlayerPurchaseType value) { Instance()->TakeOverride(value); });
  }
  if (uploadTimer >= UPLOAD_INTERVAL) {
    uploadTimer = 0;
    Upload();
  }
}
