// Local date-time texts of the design and configuration rows, read field by field.
#pragma once
#include <string>

#include "engine/core/Clock.h"

namespace Quenlow::Config {

// "2024-03-01 10:00:00", "2024/03/01 10:00:00", "2024-03-01T10:00:00", "2024-03-01 10:00" or a bare date;
// trailing blanks are allowed. Throws std::invalid_argument naming `field` and the text for anything else.
engine::WallClock::DateTime ParseLocalDate(const std::string& text, const char* field);

}  // namespace Quenlow::Config
