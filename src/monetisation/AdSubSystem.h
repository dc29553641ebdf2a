// The game's layer over the ad rules: the player's ad records, the rewarded-video and interstitial checks, video
// starts with their bonuses, the ad table's refresh from the server, the ad counters of the player and the
// rewarded-video shop's daily chains.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/SubSystem.h"
#include "framework/utils/ResData.h"
#include "monetisation/AdDataConfigManager.h"
#include "monetisation/ShopRows.h"

namespace QuenlowSDK::Storage {
class StorageAdData;
}

class AdSubSystem : public Framework::GlobalSystem<AdSubSystem>, public Framework::IUpdatable {
 public:
  static constexpr const char* kRefreshedFile = "refreshed_ad.txt";
  // Whether a video is offered by table row: the shipped game answers no; tests and the owner may turn it on.
  static inline bool RVReadyByRow = false;
  // Whether an interstitial is offered by placement: the shipped game answers no, likewise.
  static inline bool InterstitialByPlacement = false;

  // Hooks the start-up fills from the layers above.
  // The level text an ad reward's grant is recorded with; "0" unset.
  static std::function<std::string()>& RewardLevelText() {
    static std::function<std::string()> text;
    return text;
  }
  // The passed match-3 levels; 0 unset.
  static std::function<int32_t()>& PassedLevelCount() {
    static std::function<int32_t()> f;
    return f;
  }
  // Shows rewards already granted (the reward window); `onClose` runs when the player closes it. Unset: at once.
  using ShowRewards = std::function<void(const std::vector<ResData>& rewards, int32_t reason,
                                         const std::array<std::string, 4>& data, std::function<void()> onClose)>;
  static ShowRewards& ShowGrantedRewards() {
    static ShowRewards f;
    return f;
  }
  // Whether home was entered from a match-3 level; false unset.
  static std::function<bool()>& EnteredFromLevel() {
    static std::function<bool()> f;
    return f;
  }
  // Whether a window is open by path; false unset.
  static std::function<bool(const std::string&)>& IsWindowOpen() {
    static std::function<bool(const std::string&)> f;
    return f;
  }

  void Init();
  void Release() {}
  using SubSystem::Update;  // the no-argument one stays visible beside the frame update
  void Update(float deltaTime) override;

  // ---- the ad table ----
  void LoadLocalRefreshedAdConfig();
  void RequestConfigRefresh();
  void SaveRefreshedAdConfig(const std::string& json);
  void RequestServerCampaignUserGroup();
  void RequestIDFAConfig() {}
  const ControlDataJson* GetCurControlData() const;
  void DebugSetPlatformUserGroup(int32_t layer);
  // Feeds a text to the table; a text that does not read is logged in one line and the table read again.
  static bool FeedTable(const std::string& text, const char* where);

  bool Inited = false;
  int32_t CurUserLayer() const;
  int32_t CurLayerOrder() const;
  int32_t PlayingAdState = 0;
  const std::map<std::string, int32_t>& CampaignToUserGroup() const { return m_CampaignToUserGroup; }

  // ---- rewarded videos ----
  bool CanPlayRV(const std::string& placement);
  bool CanPlayRV(int32_t ads_id);
  bool IsRVReady() const { return RVReadyByRow; }
  // What a watch button tapped with no video to play says (the next one may still be loading).
  static constexpr const char* kNoVideoNotice = "&key.UI_POPUP_NOADS_Content";
  static void SayNoVideo();
  // A start with no video ready says so and answers no on the next frame.
  void PlayRV(int32_t id, std::function<void(bool)> cb, bool use_limit, bool outer_reward);
  void PlayRV(const std::string& placement, std::function<void(bool)> cb, bool outer_reward = true);
  static bool IsNoConstrainRV(const std::string& placement);
  // Test answers: a video counts as ready and ends at once with `rvResult`.
  bool rvReady = false;
  bool rvResult = false;

  // ---- interstitials ----
  bool CanPlayInterstitial(const std::string& placement) const;
  void PlayInterstital(const std::string& placement, std::function<void(bool)> cb);
  const std::string& PendingInterstitial() const { return m_IntPlacement; }
  int32_t PlayedInterstitalToday() const;

  // ---- return from the background and music ----
  void SkipAPauseInt() { m_SkipPauseInt = true; }
  bool CheckSkipPauseInt() {
    bool skip = m_SkipPauseInt;
    m_SkipPauseInt = false;
    return skip;
  }
  void PauseMusic(bool p);

  // ---- player counters ----
  void RefreshActiveDay();
  int32_t RetainDayLocal() const;
  int32_t ActiveDayLocal() const;
  int64_t TimeAfterFirstLogin() const;  // ms
  void AddNoAdTime(int32_t timeInSecond, int32_t r, const std::string& data1 = "", const std::string& data2 = "",
                   const std::string& data3 = "", const std::string& data4 = "");
  bool IsInNoAdsTime() const;
  int32_t GetNoAdsLeftTime() const;
  std::string GetNoAdsLeftTimeString() const;
  void DebugSetNoAddTime(int32_t sec);
  bool CanPlayResurrectionAd();
  int32_t GetResurrectionAdIndex();
  void WatchResurrectionAd();
  // The stored coupon value: the revive-video index the coupon was earned at, plus one; 0 = no coupon. The
  // index is shifted so that a coupon earned with the day's first video (index 0) is not read as none.
  int32_t GetResurrectionDiscountIndex() const;
  void SetResurrectionDiscountIndex(int32_t stored);
  std::optional<int32_t> ActiveResurrectionCoupon() const;
  void SetResurrectionCoupon(int32_t ad_index) { SetResurrectionDiscountIndex(ad_index + 1); }
  void ClearResurrectionCoupon() { SetResurrectionDiscountIndex(0); }

  // ---- tracking-permission reward (no configuration is ever received on this build) ----
  bool ShouldShowIDFARequest() const { return false; }
  int32_t GetIDFAMainReward() const { return 0; }
  int32_t GetIDFASubReward() const { return 0; }
  void GiveATTReward(std::function<void()> cb) { (void)cb; }
  void OutGame();
  bool Back2Game();
  int32_t LastPauseIDFAState() const;
  void SetLastPauseIDFAState(int32_t v);

  // ---- the rewarded-video shop ----
  bool IsRvShopCantOpen() const;
  bool IsRVShopOpen() const;
  void UpdateRVShopState();
  void RefreshRVShop();
  bool IsCurRVShopAllClaimed() const;
  std::vector<RVShopItem> GetCurrentRVShopListRewards() const;
  std::optional<std::vector<RVShopItem>> GetNextRVShopListRewards() const;
  bool Time2PopUpRVShop();
  void ClaimRVShopRewardOnCurrentList(std::function<void(bool finished)> cb);
  std::string GetCurRVShopListRestTimeString() const;
  int32_t CurRVShopChainID() const;
  int32_t CurRVShopListIndex() const;
  int32_t CurRVShopListClaimIndex() const;

 private:
  QuenlowSDK::Storage::StorageAdData* Storage() const;
  void Reg4AdManager();
  void RegRVChecks();
  void RefreshLoginTime();
  void InitUserLayer();
  bool IsFailedByRVCDOK(const std::string& placement);
  bool IsFailedByRVWithinLimit(const std::string& placement);
  void OnRVRet(bool suc, const Quenlow::RvAdDataJson& pl, std::function<void(bool)> cb, bool outer_reward);
  void OnInterstitalRet(bool suc);
  const Quenlow::RVShopChainDataJson* CurChain() const;
  // Grants `rewards` with reason Ads and commits them with what the caller set, then shows them.
  void GrantAndShow(const std::vector<ResData>& rewards, const std::array<std::string, 4>& data,
                    std::function<void()> onClose);

  bool m_Registered = false;
  bool m_RVRegistered = false;
  int64_t m_LastINAdTime = 0;
  bool m_SkipPauseInt = false;
  std::map<std::string, int32_t> m_RegPlacementLimit;
  std::map<std::string, int32_t> m_RegPlacementInterval;
  int64_t m_IntStart = 0;
  std::string m_IntPlacement;
  std::function<void(bool)> m_IntCB;
  std::map<std::string, int32_t> m_CampaignToUserGroup;
  bool m_ReqSCUG = false;
};
