// The plain records the plug-ins and their callers exchange: defines, messages, payments, products, errors.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/utils/Reflection.h"

namespace Pluvex {

// A plug-in's identity: its id parameter (an app token, an SDK key), its type name and version.
struct PluginDefine {
  std::string m_PluginParam;
  std::string m_PluginName;
  std::string m_PluginVersion;
  PluginDefine() = default;
  PluginDefine(std::string id, std::string type, std::string version)
      : m_PluginParam(std::move(id)), m_PluginName(std::move(type)), m_PluginVersion(std::move(version)) {}
  // The service list is not kept.
  PluginDefine(std::string id, std::string type, std::string version, const std::vector<int32_t>& /*services*/)
      : PluginDefine(std::move(id), std::move(type), std::move(version)) {}
  std::string ToString() const;
};

// A record's fields by their declared names, as the engine's plain serialisation writes them.
template <typename T>
nlohmann::ordered_json FieldsToJson(const T& record) {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  Reflection::ForEachField(record, [&](const auto& field, const auto& value) { out[field.name] = value; });
  return out;
}

namespace PluginStructs {

struct SDKError {
  int32_t err = 0;
  int32_t channelErrno = 0;
  std::string errmsg;
  SDKError() = default;
  SDKError(int32_t errorNo, int32_t channelErrorNo, std::string msg)
      : err(errorNo), channelErrno(channelErrorNo), errmsg(std::move(msg)) {}
  std::string ToString() const;
};

struct SDKPluginError {
  std::string pluginId;
  SDKError error;
};

struct MessageBase {
  int32_t msg = 0;
  std::string pluginId;
  std::string context;
  std::shared_ptr<SDKError> error;
  virtual ~MessageBase() = default;
  void Clear() {
    msg = 0;
    pluginId.clear();
    context.clear();
    error.reset();
  }
};

struct PaymentInfo {
  std::string productId, payload, desc, paymentId;
  int32_t count = 0;
  int32_t productType = 0;
  std::string purchaseReceipt, purchaseSignature, purchaseInfo;
  REFLECT_FIELDS(PaymentInfo, productId, payload, desc, paymentId, count, productType, purchaseReceipt,
                 purchaseSignature, purchaseInfo)
};

struct ProductInfo {
  std::string productId, description, title, localePrice;
  int32_t productType = 2;
  int32_t price = 0;
  std::string ToString() const;
  // The record form of the native messages: productId, productType, price, description, title. Null when the
  // list has fewer than startIndex + 5 entries; throws std::invalid_argument for a type or price that is not a
  // decimal integer.
  static std::shared_ptr<ProductInfo> Decode(const std::vector<std::string>* str, int32_t startIndex);
  // Consecutive groups of five from startIndex on; an incomplete tail is ignored.
  static std::vector<ProductInfo> DecodeMany(const std::vector<std::string>* str, int32_t startIndex);
  std::vector<std::string> Encode() const;
  REFLECT_FIELDS(ProductInfo, productId, description, title, localePrice, productType, price)
};

struct MSGPayment : MessageBase {
  PaymentInfo paymentInfo;
};
struct MSGPaymentArray : MessageBase {
  std::vector<PaymentInfo> paymentInfos;
};
struct MSGProductArray : MessageBase {
  std::vector<ProductInfo> productInfos;
};
struct MSGNetworkStatusChanged : MessageBase {
  int32_t newStatus = 0;
};

struct RETPluginArray {
  std::vector<PluginDefine> allPlugins;
};
struct PARAMLogin {
  std::vector<int32_t> permissions;
  std::string context;
};

// The signed-in user of a login plug-in.
struct UserInfo {
  std::string userId;
  std::string userName;
  std::string userToken;
  std::string email;
  int32_t status = 0;
  std::vector<int32_t> userPermissions;
  std::string appleIdentityToken;
  std::string appleAuthorizationCode;
  // The text form for logs: the id, name, status and permissions; never a token or code.
  std::string ToString() const;
  // userId, userName, userToken, email, status and the permissions ("," separated) from startIndex on, as
  // far as the list reaches. None for no list or an empty one; throws std::invalid_argument for a status that
  // is not a decimal integer; a permission that is not a number is skipped with an error line.
  static std::shared_ptr<UserInfo> Decode(const std::vector<std::string>* texts, int32_t startIndex);
};
struct PARAMProductArray {
  std::vector<ProductInfo> infos;
};
struct PARAMPay {
  std::string productId, desc, payload;
  int32_t count = 0;
};
struct PARAMErrorReport {
  std::string logFilePath, reason;
  std::vector<std::string> stackTrace;
  std::string gameVersion;
  int32_t urgentLevel = 0;
  std::string userId, userContact;
  int64_t utcTimeInSeconds = 0;
  std::string description;
};

struct DataStatPurchase : PaymentInfo {
  std::string userId;
  int32_t revenue = 0;
  DataStatPurchase& CopyPaymentInfo(const PaymentInfo& pi) {
    static_cast<PaymentInfo&>(*this) = pi;
    return *this;
  }
  nlohmann::ordered_json ToJson() const {
    auto out = FieldsToJson(static_cast<const PaymentInfo&>(*this));
    out["userId"] = userId;
    out["revenue"] = revenue;
    return out;
  }
};

struct DataStatLogin {
  std::string userId;
  REFLECT_FIELDS(DataStatLogin, userId)
};

// Declared for the plug-in manifest; nothing reads or writes it.
struct PluginJsonConfig {
  std::string id, className;
  std::vector<int32_t> services;
  std::string appId;
};
struct SDKJsonConfig {
  std::vector<PluginJsonConfig> managed, native;
};

}  // namespace PluginStructs
}  // namespace Pluvex
