// Announcements: the server list, the player filter, the cache file with its pictures and the daily silence.
#include "economy/mail/NewEventModel.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "economy/mail/MailData.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/Application.h"
#include "engine/platform/net/WebRequest.h"
#include "framework/utils/CommonUtilsLog.h"
#include "framework/utils/CommonUtilsTime.h"
#include "framework/utils/TextFormat.h"
#include "network/APIManager.h"
#include "sdk/account/AccountManager.h"
#include "sdk/platform/DeviceHelper.h"
#include "sdk/platform/QuenlowNativeBridge.h"
#include "services/LocalizationManager.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageCommon.h"
#include "storage/records/StorageMain.h"

namespace fs = std::filesystem;
using QuenlowSDK::Network::API::APIManager;
using QuenlowSDK::Network::API::ErrorCode;
using QuenlowSDK::Network::API::ErrorCodeName;
using namespace QuenlowSDK::Network::API::Protocol;

namespace {
// 16 MiB, 16777216 bytes. The request gets it as its body limit, so one oversized picture cannot
// fill the memory. The LL suffix keeps the product in 64 bits.
constexpr int64_t kMaxPictureBytes = 16LL * 1024 * 1024;
// Shared start of the log lines in GetOpenState; each refusal appends the condition that failed.
constexpr const char* kConditionFailed = "New Event : 获得是否可以弹出公告 - false - 筛选条件,";

// Null until the storage manager exists and is initialised, so every caller needs an answer for a
// missing save. Here a missing one reads as install time 0, as not paid and as not silenced.
template <typename Record>
Record* Saved() {
  using QuenlowSDK::Storage::StorageManager;
  if (!Framework::Manager<StorageManager>::HasInstance() || !StorageManager::Instance()->Inited()) return nullptr;
  return StorageManager::Instance()->GetStorage<Record>();
}

// Tries the current language, then "en", then gives an empty text. A missing language is logged
// even when the English text stands in for it.
std::string Localised(const std::unordered_map<std::string, std::string>& texts, const std::string& id,
                      const char* what) {
  const std::string& language = LocalizationManager::Instance()->current_locale;
  if (auto it = texts.find(language); it != texts.end()) return it->second;
  CommonUtils::LogError("Has no " + language + " " + what + " in announcement " + id);
  auto en = texts.find("en");
  return en == texts.end() ? std::string() : en->second;
}

// A missing or null key gives an empty map. A wrong type throws, and the index in the message
// tells which cache entry was at fault.
std::unordered_map<std::string, std::string> TextMap(const nlohmann::json& entry, const char* key, size_t index) {
  std::unordered_map<std::string, std::string> out;
  if (!entry.contains(key) || entry[key].is_null()) return out;
  const auto& map = entry[key];
  if (!map.is_object())
    throw std::runtime_error(TextFormat::Format("entry {0}: \"{1}\" is not an object", index, key));
  for (auto it = map.begin(); it != map.end(); ++it) {
    if (!it.value().is_string())
      throw std::runtime_error(TextFormat::Format("entry {0}: \"{1}\".\"{2}\" is not a text", index, key, it.key()));
    out[it.key()] = it.value().get<std::string>();
  }
  return out;
}

// Missing and null both read as empty. A field that must be present therefore needs its own check
// by the caller, as ParseCache does for the id through IsSafeId.
std::string Text(const nlohmann::json& entry, const char* key, size_t index) {
  if (!entry.contains(key) || entry[key].is_null()) return {};
  if (!entry[key].is_string())
    throw std::runtime_error(TextFormat::Format("entry {0}: \"{1}\" is not a text", index, key));
  return entry[key].get<std::string>();
}

// Writes through a temporary file, so a crash never leaves half a file in place.
bool WriteWhole(const std::string& path, const std::string& bytes) {
  // This error code is not tested here: if the folder could not be made, the stream below fails to
  // open and the function answers false.
  std::error_code ec;
  fs::create_directories(fs::path(path).parent_path(), ec);
  const std::string temp = path + ".temp";
  {
    // The inner block closes the stream before the rename, so the buffered bytes have left it by
    // the time the file takes its final name.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) return false;
  }
  fs::rename(temp, path, ec);
  if (ec) fs::remove(temp, ec);
  return !ec;
}

// The unsigned number of a condition value; throws for anything else.
uint64_t Unsigned(const nlohmann::ordered_json& v, const char* what) {
  // Accepts 0 and 12, refuses -1, 1.5 and "12". The sign test has to come before the conversion,
  // which would turn -1 into a huge number.
  if (!v.is_number_unsigned() && !(v.is_number_integer() && v.get<int64_t>() >= 0))
    throw std::runtime_error(std::string(what) + " is not an unsigned number");
  return v.get<uint64_t>();
}

// Reads the text only if the number takes up all of it: "120" gives 120, while "120b" stops after
// three of four characters and throws. An empty or overflowing text makes stoll throw, which ends
// in the same error through used = 0.
int64_t WholeText(const std::string& text, const char* what) {
  size_t used = 0;
  int64_t v = 0;
  try {
    v = std::stoll(text, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used == 0 || used != text.size()) throw std::runtime_error(std::string(what) + " \"" + text.substr(0, 40) + "\" is not a number");
  return v;
}
}  // namespace

// The id stands in only when there are no titles at all. OnReply always sets an "en" title, so a
// fetched announcement does not take this branch, even if that title is empty.
std::string AnnouncementData::GetTitle() const {
  if (title.empty()) return id;
  return Localised(title, id, "title");
}

std::string AnnouncementData::GetContent() const {
  if (content.empty()) return {};
  return Localised(content, id, "content");
}

std::string NewEventModel::Folder() { return engine::Application::persistentDataPath() + "/Announcement"; }
std::string NewEventModel::CacheFile() { return Folder() + "/announcement.txt"; }
// The id goes into the path unchanged, so it must have passed IsSafeId first. OnReply, ParseCache
// and the downloading LoadImage each check it.
std::string NewEventModel::PictureFile(const std::string& id) { return Folder() + "/" + id + ".jpg"; }

// An allow-list for names that become files in the announcement folder: 1 to 128 letters, digits,
// "_", "." or "-". "spring-1.2" passes; "a/b" fails on the slash and "a..b" on the double dot. A
// widened list must still keep path separators out.
bool NewEventModel::IsSafeId(const std::string& id) {
  if (id.empty() || id.size() > 128 || id.find("..") != std::string::npos || id == ".") return false;
  for (char c : id) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
              c == '-';
    if (!ok) return false;
  }
  return true;
}

void NewEventModel::GetUpdateInfo() {
  // The reply arrives later, so the callback holds this reference and tests it before use.
  engine::Ref<NewEventModel> self(this);
  // Sent with the general reply type: the reply is read as the announcement list it is.
  APIManager::Instance()->Send<CListAnnouncements, google::protobuf::Message>(
      CListAnnouncements(),
      [self](const google::protobuf::Message& reply) {
        // The cast gives null for a reply of another type, which is then dropped and leaves the
        // cache as it was.
        auto* list = dynamic_cast<const SListAnnouncements*>(&reply);
        if (self && list) self->OnReply(*list);
      },
      [](ErrorCode code, const std::string& message, const google::protobuf::Message* reply) {
        CommonUtils::LogError(TextFormat::Format(
            "New Event : 获取版本升级公告 - 失败, error code : {0}, string : {1}, message : {2}", ErrorCodeName(code), message,
            reply ? QuenlowSDK::Network::API::kMessageText : ""));
      });
}

// Rebuilds the cache from one reply. Entries that fail a check are left out one by one, and the
// rest replace the old file as a whole. When nothing remains, the cache file is deleted, just as
// for an empty reply.
void NewEventModel::OnReply(const SListAnnouncements& reply) {
  if (reply.announcement_size() == 0) {
    CommonUtils::Log("New Event : 获取版本升级公告 - 获取成功,但内容为空,或0个公告");
    SaveAnnouncementData("");
    return;
  }
  std::vector<AnnouncementData> list;
  for (const auto& a : reply.announcement()) {
    if (a.img_url().empty()) {
      CommonUtils::LogError("announcement " + a.announcement_id() + " has no image url");
      continue;
    }
    if (!IsSafeId(a.announcement_id())) {
      CommonUtils::LogError("announcement id \"" + a.announcement_id().substr(0, 64) +
                            "\" is not a safe file name; the announcement is skipped");
      continue;
    }
    // Filtered before the download, so no picture is fetched for an announcement this player will
    // not see.
    if (!GetOpenState(&a)) continue;
    AnnouncementData data;
    data.id = a.announcement_id();
    data.img_url = a.img_url();
    data.jump_url = a.link();
    // The base texts are the English ones: they replace an "en" entry the maps already hold.
    for (const auto& [k, v] : a.locale_msg_infos()) data.content[k] = v;
    data.content["en"] = a.msg_text();
    for (const auto& [k, v] : a.locale_msg_titles()) data.title[k] = v;
    data.title["en"] = a.msg_title();
    // Starts the download and returns at once; the cache may be written before the picture is
    // there. It must stay ahead of the push_back, which moves data away.
    LoadImage(a.img_url(), data.id);
    list.push_back(std::move(data));
  }
  SaveAnnouncementData(list.empty() ? std::string() : CacheText(list));
}

// Decides whether this player gets the announcement now. Every condition present must hold, and an
// absent one does not restrict. A malformed condition throws and counts as a refusal, so a bad
// filter hides the announcement instead of showing it to everyone.
bool NewEventModel::GetOpenState(const Announcement* data) {
  if (!data) {
    CommonUtils::Log("New Event : 没有公告");
    return false;
  }
  const int64_t now = CommonUtils::GetUTCTime();
  // Both ends belong to the window: with start 100 and end 200, the times 100 and 200 are open and
  // 201 is closed. A negative clock is refused before the casts, which would make it a huge
  // unsigned value.
  if (now < 0 || static_cast<uint64_t>(now) < data->start_time() || static_cast<uint64_t>(now) > data->end_time()) {
    CommonUtils::Log("announcement " + data->announcement_id() + " not in open time");
    return false;
  }
  if (data->player_condition().empty()) {
    CommonUtils::Log("New Event : 获得是否可以弹出公告 - true");
    return true;
  }
  try {
    const auto cond = nlohmann::ordered_json::parse(data->player_condition());
    if (!cond.is_object()) throw std::runtime_error("the player condition is not a JSON object");
    const int32_t platform = static_cast<int32_t>(QuenlowSDK::DeviceHelper::GetPlatform());
    if (cond.contains("createdTimeRange")) {
      const auto& range = cond["createdTimeRange"];
      // Further elements after the first two are ignored.
      if (!range.is_array() || range.size() < 2) throw std::runtime_error("createdTimeRange has fewer than two numbers");
      const uint64_t from = Unsigned(range[0], "createdTimeRange[0]");
      const uint64_t to = Unsigned(range[1], "createdTimeRange[1]");
      auto* common = Saved<QuenlowSDK::Storage::StorageCommon>();
      const uint64_t installed = common ? common->InstalledAt() : 0;
      // Both ends are included. Without a save the install time is 0, so a range of 100 to 200
      // refuses the player and only a range starting at 0 accepts.
      if (installed < from || installed > to) {
        CommonUtils::Log(std::string(kConditionFailed) + "注册时间;");
        return false;
      }
    }
    if (cond.contains("isFacebook")) {
      if (!cond["isFacebook"].is_boolean()) throw std::runtime_error("isFacebook is not a bool");
      // An equality test, not a requirement to be bound: false selects the players without a
      // Facebook binding.
      if (cond["isFacebook"].get<bool>() != QuenlowSDK::Account::AccountManager::Instance()->HasBindFacebook()) {
        CommonUtils::Log(std::string(kConditionFailed) + "是否绑定facebook;");
        return false;
      }
    }
    if (cond.contains("isPaid")) {
      if (!cond["isPaid"].is_boolean()) throw std::runtime_error("isPaid is not a bool");
      auto* common = Saved<QuenlowSDK::Storage::StorageCommon>();
      // Any revenue above 0 cents counts as paid. Without a save the player counts as unpaid, so a
      // filter for paying players refuses and one for non-paying players passes.
      const bool paid = common && common->RevenueUSDCents() > 0;
      if (cond["isPaid"].get<bool>() != paid) {
        CommonUtils::Log(std::string(kConditionFailed) + "是否付费;");
        return false;
      }
    }
    if (cond.contains("platform")) {
      if (!cond["platform"].is_number_integer()) throw std::runtime_error("platform is not an integer");
      if (cond["platform"].get<int64_t>() != platform) {
        CommonUtils::Log(std::string(kConditionFailed) + "平台;");
        return false;
      }
    }
    if (cond.contains("maxNativeVersion")) {
      const auto& versions = cond["maxNativeVersion"];
      if (!versions.is_object()) throw std::runtime_error("maxNativeVersion is not an object");
      CommonUtils::Log("New Event : 获得是否可以弹出公告 - 有版本信息,开始按照平台筛选;");
      // The keys are platform numbers written as text. A platform without an entry is not
      // restricted. The walk follows the order of the document and stops at the match, so a key
      // that is not a number refuses the announcement only when it comes before the matching one.
      for (auto it = versions.begin(); it != versions.end(); ++it) {
        if (WholeText(it.key(), "maxNativeVersion key") != platform) continue;
        CommonUtils::Log("New Event : 获得是否可以弹出公告 - 有版本信息,找到对应平台信息;");
        int64_t max = 0;
        if (it.value().is_string()) max = WholeText(it.value().get<std::string>(), "maxNativeVersion value");
        else if (it.value().is_number_integer()) max = it.value().get<int64_t>();
        else throw std::runtime_error("maxNativeVersion value is not a number");
        // The maximum itself is excluded: with 120, version code 119 still gets the announcement
        // and 120 does not.
        if (QuenlowSDK::QuenlowNativeBridge::GetVersionCode() >= max) {
          CommonUtils::Log(std::string(kConditionFailed) + "最大版本号;");
          return false;
        }
        break;
      }
    }
  } catch (const std::exception& e) {
    CommonUtils::LogError("announcement " + data->announcement_id() + " player condition: " + e.what());
    return false;
  }
  CommonUtils::Log("New Event : 获得是否可以弹出公告 - true");
  return true;
}

// Writes the form that ParseCache reads back. The img_tex field is always null and is not read;
// the pictures lie in files of their own, found by id.
std::string NewEventModel::CacheText(const std::vector<AnnouncementData>& list) {
  auto out = nlohmann::json::array();
  for (const auto& a : list) {
    nlohmann::json e = nlohmann::json::object();
    e["id"] = a.id;
    e["img_url"] = a.img_url;
    e["title"] = nlohmann::json::object();
    for (const auto& [k, v] : a.title) e["title"][k] = v;
    e["content"] = nlohmann::json::object();
    for (const auto& [k, v] : a.content) e["content"][k] = v;
    e["jump_url"] = a.jump_url;
    e["img_tex"] = nullptr;
    out.push_back(std::move(e));
  }
  return out.dump();
}

// All or nothing: one bad entry throws and the whole cache is refused. GetCurAnnouncements catches
// this and reports no list.
std::vector<AnnouncementData> NewEventModel::ParseCache(const std::string& text) {
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(text);
  } catch (const std::exception& e) {
    throw std::runtime_error(std::string("not JSON: ") + e.what());
  }
  if (!doc.is_array()) throw std::runtime_error("not a JSON array");
  std::vector<AnnouncementData> out;
  for (size_t i = 0; i < doc.size(); ++i) {
    const auto& entry = doc[i];
    if (!entry.is_object()) throw std::runtime_error(TextFormat::Format("entry {0} is not an object", i));
    AnnouncementData a;
    a.id = Text(entry, "id", i);
    // Checked again because the id now comes from disk and is about to name a picture file. A
    // missing id reads as empty and fails here too.
    if (!IsSafeId(a.id)) throw std::runtime_error(TextFormat::Format("entry {0}: the id is not a safe file name", i));
    a.img_url = Text(entry, "img_url", i);
    a.jump_url = Text(entry, "jump_url", i);
    a.title = TextMap(entry, "title", i);
    a.content = TextMap(entry, "content", i);
    out.push_back(std::move(a));
  }
  return out;
}

// An empty text means that there is nothing to show and deletes the file. Errors end in the log,
// so the caller does not learn of them.
void NewEventModel::SaveAnnouncementData(const std::string& json) {
  try {
    if (!json.empty()) {
      if (!WriteWhole(CacheFile(), json + "\n")) throw std::runtime_error("cannot write " + CacheFile());
      CommonUtils::Log("write freshed announcement file");
    } else {
      std::error_code ec;
      // A file that is already gone leaves the error code clear, so deleting twice is no error.
      if (fs::exists(CacheFile(), ec)) fs::remove(CacheFile(), ec);
      if (ec) throw std::runtime_error("cannot delete " + CacheFile() + ": " + ec.message());
    }
  } catch (const std::exception& e) {
    CommonUtils::LogError(std::string("SaveAnnouncementData: ") + e.what());
  }
}

// Downloads a picture and stores it under the announcement's id. It does not look for an existing
// file, so each accepted fetch loads the picture anew. Failures are only logged;
// GetCurAnnouncements asks again while the file is missing.
void NewEventModel::LoadImage(const std::string& url, const std::string& file_name) {
  CommonUtils::Log("New Event : 开始获取公告图片 - 开始 " + url);
  if (!IsSafeId(file_name)) {
    CommonUtils::LogError("announcement picture name \"" + file_name.substr(0, 64) + "\" is not a safe file name");
    return;
  }
  if (!IsWebLink(url)) {
    CommonUtils::LogError("announcement " + file_name + ": the picture address is not http or https");
    return;
  }
  auto request = engine::http::WebRequest::Get(url);
  request->SetTimeout(20.0f);
  request->SetMaxBodySize(kMaxPictureBytes);
  // Holds the request while it runs; the callback takes it out again.
  loads_.push_back(request);
  engine::Ref<NewEventModel> self(this);
  request->Send(
      [self, file_name](engine::http::WebRequest& r) {
        if (!self) return;
        // The request is released in every case.
        auto& loads = self->loads_;
        // Found by address, since several pictures can load at once and finish in any order. The
        // erase invalidates the iterator, so the loop has to end right after it.
        for (auto it = loads.begin(); it != loads.end(); ++it)
          if (it->get() == &r) {
            loads.erase(it);
            break;
          }
        if (r.state() != engine::http::RequestState::Finished || !r.response().IsSuccess()) {
          CommonUtils::LogError("New Event : 公告图片下载失败 " + file_name + ": " +
                                (r.error().empty() ? "status " + std::to_string(r.response().statusCode) : r.error()));
          return;
        }
        const std::string& body = r.response().body;
        auto picture = std::make_shared<engine::Texture2D>(2, 2);
        // The body must decode as a picture before anything is written. An error page sent with a
        // success status thus does not replace a good file.
        if (!picture->LoadImage({reinterpret_cast<const uint8_t*>(body.data()), body.size()})) {
          CommonUtils::LogError("New Event : 公告图片不是图片 " + file_name);
          return;
        }
        // Encoded again whatever format arrived, so that the content matches the .jpg name.
        std::vector<uint8_t> jpg = picture->EncodeToJPG();
        if (jpg.empty() || !WriteWhole(PictureFile(file_name), std::string(jpg.begin(), jpg.end())))
          CommonUtils::LogError("New Event : 公告图片写入失败 " + PictureFile(file_name));
      },
      this);
}

// Reads a stored picture, unlike the overload that downloads one. Null means either no file or one
// that does not decode, so a listed announcement can carry a null img_tex.
std::shared_ptr<engine::Texture2D> NewEventModel::LoadImage(const std::string& file_path) {
  std::error_code ec;
  if (!fs::exists(file_path, ec)) return nullptr;
  std::ifstream in(file_path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto tex = std::make_shared<engine::Texture2D>(2, 2);
  if (!tex->LoadImage(bytes)) {
    CommonUtils::LogError("announcement picture " + file_path + " cannot be read");
    return nullptr;
  }
  return tex;
}

// Not a pure query: a stored time of 0 means no silence, and once the silence has run out the time
// is set back to 0 in the save. Without a save the announcements may show.
bool NewEventModel::IsCanShow() {
  auto* main = Saved<QuenlowSDK::Storage::StorageMain>();
  if (!main || main->LastRecordAnnouncementPopTime() == 0) return true;
  if (CommonUtils::IsTimeOverNextClock(main->LastRecordAnnouncementPopTime(), 0)) {
    main->SetLastRecordAnnouncementPopTime(0);
    return true;
  }
  return false;
}

// Starts the silence from the current time, or lifts it with false. Without a loaded save the
// choice is not kept.
void NewEventModel::SetNotShowToday(bool notshow) {
  if (auto* main = Saved<QuenlowSDK::Storage::StorageMain>())
    main->SetLastRecordAnnouncementPopTime(notshow ? CommonUtils::GetCurTime() : 0);
}

// None means silenced, no cache file or a cache that does not read; an empty list means that the
// cache was read but no entry has its picture yet. The time window and player condition are not
// tested again here, as they were applied when the cache was written.
std::optional<std::vector<AnnouncementData>> NewEventModel::GetCurAnnouncements(bool force_show) {
  // IsCanShow stands first, so its reset of an expired silence also happens on a forced call.
  if (!IsCanShow() && !force_show) return std::nullopt;
  try {
    std::error_code ec;
    if (!fs::exists(CacheFile(), ec)) return std::nullopt;
    std::ifstream in(CacheFile(), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<AnnouncementData> out;
    for (auto& a : ParseCache(text)) {
      const std::string picture = PictureFile(a.id);
      if (fs::exists(picture, ec)) {
        a.img_tex = LoadImage(picture);
        out.push_back(std::move(a));
      } else {
        // The entry is left out this time and its download started; a later call lists it once the
        // file is there.
        CommonUtils::Log("Try download announcement " + a.id + "'s img");
        LoadImage(a.img_url, a.id);
      }
    }
    return out;
  } catch (const std::exception& e) {
    CommonUtils::LogError(std::string("GetCurAnnouncements: ") + CacheFile() + ": " + e.what());
    return std::nullopt;
  }
}

// Only decides; opening the link is left to the caller. Of the web links, those that name an app
// must name this one, and all others pass.
bool NewEventModel::CanOpenLink(const std::string& link) {
  CommonUtils::Log("Jump to " + link);
  if (link.empty()) return false;
  if (!IsWebLink(link)) {
    CommonUtils::LogWarning("Jump to " + link + " is not http or https");
    return false;
  }
  const std::string& package = engine::Application::identifier();
  // "com." is taken as the sign of a package name. For the package com.a.b, a link with id=com.a.b
  // passes and one with id=com.c.d is refused. The empty test is needed because searching for an
  // empty text always succeeds, which would let every link through.
  if (link.find("com.") != std::string::npos && (package.empty() || link.find(package) == std::string::npos)) {
    CommonUtils::Log("Jump to " + link + " has no ");
    return false;
  }
  // App Store links carry a number instead of a package name, so they are matched against
  // AppStoreId.
  if ((link.find("apps.apple.com") != std::string::npos || link.find("itunes.apple.com") != std::string::npos) &&
      link.find(AppStoreId) == std::string::npos) {
    CommonUtils::Log("Jump to " + link + " has no ios");
    return false;
  }
  return true;
}
