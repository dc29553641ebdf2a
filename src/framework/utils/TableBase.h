// Base of the room table rows.
#pragma once
#include <cstdint>

class TableBase {
 public:
  virtual ~TableBase() = default;
  virtual int32_t GetID() { return 0; }
};
