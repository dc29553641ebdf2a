// The desktop's scheduled ad network.
#include "sdk/ads/DesktopAdNetwork.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/assets/Asset.h"
#include "engine/assets/JsonText.h"
#include "engine/assets/Resources.h"
#include "engine/core/Installed.h"
#include "engine/core/Time.h"
#include "sdk/core/TimerManager.h"
#include "sdk/plugins/PluginOutbox.h"
#include "sdk/plugins/UmpManager.h"
#include "sdk/util/DebugUtil.h"

namespace Pluvex {

namespace {

using QuenlowSDK::DebugUtil;

// Frame time is summed in doubles; a due time this close counts as reached.
constexpr double kDueSlack = 1e-6;
constexpr const char* kNetworkName = "Halvory desktop";

engine::Installed<std::function<void()>>& PresenterSlot() {
  static engine::Installed<std::function<void()>> slot;
  return slot;
}

// An absent member succeeds and leaves `out` alone, which is how the defaults survive a partial
// schedule. A bad one returns false with a text such as "rewarded.videoSeconds is not a number
// from 0.100000 to 3600.000000".
bool ReadNumber(const nlohmann::json& object, const char* name, double low, double high, double& out,
                std::string& why, const std::string& where) {
  auto it = object.find(name);
  if (it == object.end()) return true;
  // NaN compares false with both bounds and would pass them, so finiteness is tested on its own.
  // The type test comes first because get<double> throws on a string or an object.
  if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < low || it->get<double>() > high) {
    why = where + "." + name + " is not a number from " + std::to_string(low) + " to " + std::to_string(high);
    return false;
  }
  out = it->get<double>();
  return true;
}

bool ReadFormat(const nlohmann::json& root, const char* name, bool video, DesktopAdFormatSchedule& out,
                std::string& why) {
  auto it = root.find(name);
  if (it == root.end()) return true;
  if (!it->is_object()) {
    why = std::string(name) + " is not an object";
    return false;
  }
  // Read as a double so that a fraction can be refused below; it starts from the default, which an
  // absent member keeps.
  double every = out.noFillEvery;
  // The chain stops at the first bad member, so `why` names that one. For a format without video,
  // the video length is not looked at.
  bool ok = ReadNumber(*it, "fillDelaySeconds", 0, 3600, out.fillDelaySeconds, why, name) &&
            ReadNumber(*it, "noFillEvery", 0, 1000000, every, why, name) &&
            ReadNumber(*it, "revenuePerImpression", 0, 1000, out.revenuePerImpression, why, name) &&
            (!video || ReadNumber(*it, "videoSeconds", 0.1, 3600, out.videoSeconds, why, name));
  if (!ok) return false;
  if (every != std::floor(every)) {
    why = std::string(name) + ".noFillEvery is not a whole number";
    return false;
  }
  out.noFillEvery = static_cast<int32_t>(every);
  return true;
}

}  // namespace

std::optional<DesktopAdSchedule> DesktopAdSchedule::Read(const std::string& text, std::string& why) {
  auto json = engine::TryParseJsonText(text, why);
  if (!json) return std::nullopt;
  if (!json->is_object()) {
    why = "not an object";
    return std::nullopt;
  }
  DesktopAdSchedule out;
  // One bad format discards the whole schedule, even the formats already read, so no half-read mix
  // is returned.
  if (!ReadFormat(*json, "rewarded", true, out.rewarded, why) ||
      !ReadFormat(*json, "interstitial", true, out.interstitial, why) ||
      !ReadFormat(*json, "banner", false, out.banner, why) || !ReadFormat(*json, "mrec", false, out.mrec, why))
    return std::nullopt;
  return out;
}

DesktopAdSchedule DesktopAdSchedule::Load() {
  // Stands when no asset is found; Read puts its own reason here for a text it refuses.
  std::string why = "missing";
  if (auto asset = engine::Resources::Load<engine::TextAsset>(kPath))
    if (auto schedule = Read(asset->text, why)) return *schedule;
  DebugUtil::LogError("{0}: {1}; the desktop ads use their default schedule", kPath, why);
  return DesktopAdSchedule{};
}

DesktopAdNetwork::DesktopAdNetwork(std::optional<DesktopAdSchedule> schedule)
    : schedule_(schedule ? *schedule : DesktopAdSchedule::Load()) {}

DesktopAdNetwork* DesktopAdNetwork::Active() {
  return dynamic_cast<DesktopAdNetwork*>(&MediationClient::Current());
}

void DesktopAdNetwork::SetPresenter(std::function<void()> presenter) { PresenterSlot().Set(std::move(presenter)); }

// With no UmpManager instance the answer is no, so new loads fail and banners stay off until one
// exists and knows the consent.
bool DesktopAdNetwork::ConsentKnown() { return UmpManager::HasInstance() && UmpManager::Instance()->ConsentKnown(); }

void DesktopAdNetwork::SetSdkKey(const std::string& key) {
  PluginOutbox::Write("ads: sdk key " + PluginOutbox::Mask(key));
}

void DesktopAdNetwork::SetUserId(const std::string&) { PluginOutbox::Write("ads: user id set"); }

void DesktopAdNetwork::InitializeSdk() {
  if (started_) return;
  started_ = true;
  PluginOutbox::Write("ads: start");
  // The timer's delegate holds a weak reference, so it does not keep the network alive. The
  // network must be owned by a shared_ptr, else this reference is empty and nothing ticks.
  std::weak_ptr<DesktopAdNetwork> self = weak_from_this();
  QuenlowSDK::TimerManager::Instance()->AddDelegate([self](float) {
    if (auto network = self.lock()) network->Tick();
  });
}

// Starts the wait for one unit; the answer comes from Tick, not from inside this call. Loading a
// unit that is waiting or filled begins its wait anew and counts as another load.
void DesktopAdNetwork::Load(const std::string& adUnitId, bool rewarded) {
  if (adUnitId.empty()) return;
  auto& unit = units_[adUnitId];
  if (unit.state == UnitState::Showing) return;
  // Counted before consent is looked at, so a load without consent also moves the no-fill rhythm
  // on. With noFillEvery at 3, loads 3, 6 and 9 of the format fail.
  int32_t count = rewarded ? ++rewardedLoads : ++interstitialLoads;
  const auto& format = rewarded ? schedule_.rewarded : schedule_.interstitial;
  unit.rewarded = rewarded;
  unit.waited = 0;
  // Tick passes over this frame, so the wait starts with the next one and even a delay of 0 is
  // answered a frame later.
  unit.startFrame = engine::Time::frameCount();
  // Nothing fills before consent is known; a load then fails on its schedule like a no-fill.
  bool fills = ConsentKnown() && !(format.noFillEvery > 0 && count % format.noFillEvery == 0);
  unit.fills = fills;
  unit.waited = -format.fillDelaySeconds;  // counts up to 0, when the answer is due from the tick
  unit.state = UnitState::Loading;
  PluginOutbox::Write(std::string("ads: load ") + (rewarded ? "rewarded " : "interstitial ") + adUnitId);
}

bool DesktopAdNetwork::Ready(const std::string& adUnitId) const {
  auto it = units_.find(adUnitId);
  return it != units_.end() && it->second.state == UnitState::Filled;
}

void DesktopAdNetwork::Show(const std::string& adUnitId, const std::string& placement, bool rewarded) {
  // One show at a time across both formats. Ready is asked before the map is indexed, so an
  // unknown id is not inserted.
  if (show_ || !Ready(adUnitId) || units_[adUnitId].rewarded != rewarded) {
    const MaxErrorInfo error{-23, "no ad ready to show"};
    const MaxAdInfo info = Info(adUnitId, rewarded ? "REWARDED" : "INTER", placement, 0);
    auto& failed = rewarded ? notices.rewardedDisplayFailed : notices.interstitialDisplayFailed;
    if (failed) failed(adUnitId, error, info);
    return;
  }
  units_[adUnitId].state = UnitState::Showing;
  const auto& format = rewarded ? schedule_.rewarded : schedule_.interstitial;
  // Set before the presenter runs, so the window it opens can already read CurrentShow.
  show_ = DesktopAdShow{rewarded, adUnitId, placement, 0, format.videoSeconds};
  showStartFrame_ = engine::Time::frameCount();
  displayedSent_ = false;
  PluginOutbox::Write(std::string("ads: show ") + (rewarded ? "rewarded " : "interstitial ") + adUnitId);
  if (PresenterSlot().Get()) PresenterSlot().Get()();
}

int32_t DesktopAdNetwork::SecondsLeft() const {
  if (!show_) return 0;
  double left = show_->length - show_->elapsed;
  // Rounds up: 14.2 left gives 15. Taking the slack off first makes 3.0000005 a 3 and not a 4.
  return left <= kDueSlack ? 0 : static_cast<int32_t>(std::ceil(left - kDueSlack));
}

void DesktopAdNetwork::Close() {
  if (!show_) return;
  bool finished = show_->elapsed + kDueSlack >= show_->length;
  Hide(finished && show_->rewarded);
}

void DesktopAdNetwork::Hide(bool reward) {
  // Copied and cleared before a notice goes out, so a handler finds no show running and may load
  // or show again at once.
  DesktopAdShow ended = *show_;
  show_.reset();
  units_.erase(ended.adUnitId);
  const MaxAdInfo info = Info(ended.adUnitId, ended.rewarded ? "REWARDED" : "INTER", ended.placement, 0);
  if (ended.rewarded) {
    // The reward goes out before the hidden notice, because MaxPlugin reads its reward flag when
    // the ad is hidden.
    if (reward && notices.rewardedReceivedReward) notices.rewardedReceivedReward(ended.adUnitId, MaxReward{"", 1}, info);
    if (notices.rewardedHidden) notices.rewardedHidden(ended.adUnitId, info);
  } else if (notices.interstitialHidden) {
    notices.interstitialHidden(ended.adUnitId, info);
  }
}

MaxAdInfo DesktopAdNetwork::Info(const std::string& adUnitId, const char* format, const std::string& placement,
                                 double revenue) const {
  return MaxAdInfo{revenue, format, kNetworkName, placement, adUnitId};
}

void DesktopAdNetwork::ShowBanner(const std::string& adUnitId) {
  // The id must be the one given to CreateBanner. Revenue is paid once per change from hidden to
  // shown; a call refused for consent leaves the flag down, so a later call can succeed.
  if (adUnitId.empty() || adUnitId != bannerId_ || bannerShown_ || !ConsentKnown()) return;
  bannerShown_ = true;
  if (notices.bannerRevenuePaid)
    notices.bannerRevenuePaid(adUnitId, Info(adUnitId, "BANNER", "", schedule_.banner.revenuePerImpression));
}

void DesktopAdNetwork::ShowMRec(const std::string& adUnitId) {
  if (adUnitId.empty() || adUnitId != mrecId_ || mrecShown_ || !ConsentKnown()) return;
  mrecShown_ = true;
  if (notices.mrecRevenuePaid)
    notices.mrecRevenuePaid(adUnitId, Info(adUnitId, "MREC", "", schedule_.mrec.revenuePerImpression));
}

void DesktopAdNetwork::Tick() {
  const int32_t frame = engine::Time::frameCount();
  const double dt = engine::Time::unscaledDeltaTime();
  // Asked on each tick until consent is known, then sent once; MaxPlugin sets its other handlers
  // and plans its loads after this notice.
  if (!initializedSent_ && ConsentKnown()) {
    initializedSent_ = true;
    if (notices.initialized) notices.initialized();
  }
  // Answers due this frame; a handler may start another load, so the due ones are gathered first.
  std::vector<std::pair<std::string, bool>> due;
  for (auto& [id, unit] : units_) {
    if (unit.state != UnitState::Loading || unit.startFrame == frame) continue;
    // With a delay of 2 and frames of 0.5 s this goes -2, -1.5, -1, -0.5, 0: due on the fourth
    // counted frame.
    unit.waited += dt;
    if (unit.waited + kDueSlack >= 0) due.emplace_back(id, unit.fills);
  }
  for (const auto& [id, filled] : due) {
    auto& unit = units_[id];
    // Copied, since the failure branch erases the entry that `unit` refers to.
    const bool rewarded = unit.rewarded;
    const MaxAdInfo info = Info(id, rewarded ? "REWARDED" : "INTER", "", 0);
    if (filled) {
      unit.state = UnitState::Filled;
      auto& loaded = rewarded ? notices.rewardedLoaded : notices.interstitialLoaded;
      if (loaded) loaded(id, info);
    } else {
      // Erased before the notice, so a handler that loads the same id gets a fresh entry.
      units_.erase(id);
      const MaxErrorInfo error{204, ConsentKnown() ? "no fill" : "consent is not known"};
      auto& failed = rewarded ? notices.rewardedLoadFailed : notices.interstitialLoadFailed;
      if (failed) failed(id, error);
    }
  }
  if (!show_) return;
  if (!displayedSent_) {
    displayedSent_ = true;
    const auto& format = show_->rewarded ? schedule_.rewarded : schedule_.interstitial;
    // A copy of its own: a handler may close the show and so destroy the string in show_.
    const std::string id = show_->adUnitId;
    const MaxAdInfo info = Info(id, show_->rewarded ? "REWARDED" : "INTER", show_->placement, format.revenuePerImpression);
    auto& displayed = show_->rewarded ? notices.rewardedDisplayed : notices.interstitialDisplayed;
    auto& revenue = show_->rewarded ? notices.rewardedRevenuePaid : notices.interstitialRevenuePaid;
    if (displayed) displayed(id, info);
    if (revenue) revenue(id, info);
    if (!show_) return;
  }
  // The frame that started the show is not counted, so time from before the start does not shorten
  // the video.
  if (frame == showStartFrame_) return;
  show_->elapsed += dt;
  if (show_->elapsed + kDueSlack >= show_->length) Hide(show_->rewarded);
}

}  // namespace Pluvex
