// One message of a support conversation as the older support service kept it.
#pragma once
#include <cstdint>
#include <string>

class ComplainMsg {
 public:
  std::string _id;
  std::string updateAt;
  std::string createdAt;
  std::string user_message;
  std::string reply_message;
  std::string PT;
  std::string email;
  float IAP = 0;
  std::string LevelId;
  std::string FBID;
  std::string FBName;
  std::string DeviceModule;
  std::string OSVersion;
  std::string CPU;
  std::string MemorySize;
  int32_t sourceType = 0;
  std::string _serverDate;
  int64_t _svrTs = 0;
  int32_t PID = 0;
  int32_t __v = 0;
};
