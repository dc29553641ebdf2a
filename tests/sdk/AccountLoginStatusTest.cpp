// The account's login status and token pair: restored from the stored settings at creation, stored
// enciphered, and changed by the server's expiry answers.
#include "engine/core/Application.h"
#include "engine/platform/Prefs.h"
#include "sdk/account/AccountManager.h"
#include "storage/RijndaelManager.h"
#include "support/EngineTest.h"
#include "support/SdkLogCapture.h"

using QuenlowSDK::Account::AccountManager;
using QuenlowSDK::Account::LoginStatus;

namespace {

class AccountLoginStatusTest : public engine::testing::EngineTest {
 protected:
  static std::string Seal(const std::string& text) {
    return QuenlowSDK::Util::RijndaelManager::Instance()->EncryptToBase64(text);
  }
  // A new run over what is stored now.
  static AccountManager* Restart() {
    engine::Prefs::Save();
    engine::Application::ResetForTests();
    return AccountManager::Instance();
  }
};

TEST_F(AccountLoginStatusTest, TheSavedLoginIsRestoredByItsTokenExpiryAndRefreshToken) {
  const uint64_t now = static_cast<uint64_t>(clock->NowUtcMs());
  struct Case {
    const char* name;
    const char* token;
    std::optional<uint64_t> expire;  // none: not stored
    const char* refresh;
    LoginStatus status;
  };
  const Case cases[] = {
      {"alive", "t", now + 1000, "", LoginStatus::LOGIN},
      {"no expiry stored counts as alive", "t", std::nullopt, "", LoginStatus::LOGIN},
      {"expired without refresh", "t", now, "", LoginStatus::LOGOUT},
      {"expired with refresh", "t", now - 1, "r", LoginStatus::TOKEN_EXPIRED},
      {"refresh only", "", std::nullopt, "r", LoginStatus::TOKEN_EXPIRED},
      {"nothing", "", std::nullopt, "", LoginStatus::LOGOUT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Prefs::DeleteAll();
    if (*c.token) engine::Prefs::SetString("token", Seal(c.token));
    if (c.expire) engine::Prefs::SetString("tokenExpire", Seal(std::to_string(*c.expire)));
    if (*c.refresh) engine::Prefs::SetString("refreshToken", Seal(c.refresh));
    EXPECT_EQ(Restart()->GetLoginStatus(), c.status);
    EXPECT_EQ(AccountManager::Instance()->Token(), c.token);
  }
}

TEST_F(AccountLoginStatusTest, TokensAreStoredEncipheredAndAPlainOneIsReadOnceAndSealed) {
  AccountManager::Instance()->SetLoginToken("tok-secret", "ref-secret", AccountManager::kNoExpiry);
  for (const char* key : {"token", "refreshToken", "tokenExpire"}) {
    std::string stored = engine::Prefs::GetString(key);
    EXPECT_FALSE(stored.empty()) << key;
    EXPECT_EQ(stored.find("secret"), std::string::npos) << key;
  }
  EXPECT_EQ(Restart()->Token(), "tok-secret");
  EXPECT_TRUE(AccountManager::Instance()->HasLogin());

  // Stored in the clear by an older build.
  engine::Prefs::SetString("token", "plain-token");
  engine::Prefs::SetString("refreshToken", "plain-refresh");
  engine::Prefs::DeleteKey("tokenExpire");
  auto* account = Restart();
  EXPECT_EQ(account->Token(), "plain-token");
  EXPECT_EQ(account->RefreshToken(), "plain-refresh");
  EXPECT_EQ(QuenlowSDK::Util::RijndaelManager::Instance()->DecryptFromBase64(engine::Prefs::GetString("token")),
            "plain-token");
}

TEST_F(AccountLoginStatusTest, ExpiryAnswersMoveTheStatusAndDropWhatTheyEnd) {
  auto* account = AccountManager::Instance();
  // 16 with a refresh token: renewed later; in a login in flight the status stays.
  account->SetLoginToken("t", "r", AccountManager::kNoExpiry);
  account->OnTokenExpire();
  EXPECT_EQ(account->GetLoginStatus(), LoginStatus::TOKEN_EXPIRED);
  EXPECT_EQ(account->Token(), "");
  EXPECT_EQ(account->TokenExpire(), AccountManager::kNoExpiry);
  EXPECT_FALSE(engine::Prefs::HasKey("token"));
  EXPECT_TRUE(engine::Prefs::HasKey("refreshToken"));
  account->SetLoginStatus(LoginStatus::LOGIN_LOCKING);
  account->OnTokenExpire();
  EXPECT_EQ(account->GetLoginStatus(), LoginStatus::LOGIN_LOCKING);

  // 16 without a refresh token: nothing can renew it, so logged out rather than waiting for ever.
  account->SetLoginToken("t", "", AccountManager::kNoExpiry);
  account->OnTokenExpire();
  EXPECT_EQ(account->GetLoginStatus(), LoginStatus::LOGOUT);

  // 17: logged out, and the token goes from the store too, so the next start does not restore it.
  account->SetLoginToken("t", "r", AccountManager::kNoExpiry);
  account->OnRefreshTokenExpire();
  EXPECT_EQ(account->GetLoginStatus(), LoginStatus::LOGOUT);
  EXPECT_FALSE(account->HasLogin());
  for (const char* key : {"token", "refreshToken", "tokenExpire"}) EXPECT_FALSE(engine::Prefs::HasKey(key)) << key;
  EXPECT_EQ(Restart()->GetLoginStatus(), LoginStatus::LOGOUT);

  account = AccountManager::Instance();
  account->SetLoginToken("t", "r", 42);
  account->Clear();
  EXPECT_EQ(account->GetLoginStatus(), LoginStatus::LOGOUT);
  EXPECT_EQ(account->TokenExpire(), 42u);  // kept in memory
  for (const char* key : {"token", "refreshToken", "tokenExpire"}) EXPECT_FALSE(engine::Prefs::HasKey(key)) << key;
}

}  // namespace

namespace {

// A stored switch mark that does not read is one line naming it; the switch is still finished (its exchange runs
// without the other player's identity), and Clear drops the mark.
TEST_F(AccountLoginStatusTest, ADamagedSwitchMarkIsOneLineAndTheSwitchStaysToFinish) {
  engine::Prefs::SetString(AccountManager::kSwitchPendingKey, "%%not a mark%%");
  engine::Prefs::Save();
  engine::Application::ResetForTests();
  std::vector<std::string> errors;
  engine::testing::CaptureSdkLog(errors, QuenlowSDK::DebugLogLevel::Error);
  auto* account = AccountManager::Instance();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("AccountSwitchPending: the stored login of the account switch does not read"),
            std::string::npos)
      << errors[0];
  EXPECT_TRUE(account->SwitchPending());
  account->Clear();
  EXPECT_FALSE(account->SwitchPending());
  EXPECT_FALSE(engine::Prefs::HasKey(AccountManager::kSwitchPendingKey));
}

}  // namespace
