// Parsing the seasonal time-window rows.
#include "monetisation/ActivityControlDataJson.h"

#include <exception>

#include "config/tables/LocalDateText.h"
#include "framework/utils/CommonUtilsLog.h"
#include "framework/utils/TextFormat.h"

// Answers null for a number outside the enum, so callers need a fallback text.
const char* ActivityTypeName(ActivityType type) {
  switch (type) {
    case ActivityType::ActivityNone: return "ActivityNone";
    case ActivityType::SummerBeach: return "SummerBeach";
    case ActivityType::ThanksGiving2021: return "ThanksGiving2021";
    case ActivityType::Christmas2021: return "Christmas2021";
    case ActivityType::Valentine2022: return "Valentine2022";
    case ActivityType::Easter2022: return "Easter2022";
  }
  return nullptr;
}

bool ActivityControlDataJson::Parse() {
  // The cast accepts any number: an activity of 9 is kept as it is and appears in the log as "9".
  ActivityType = static_cast<::ActivityType>(activity);
  const char* name = ActivityTypeName(ActivityType);
  std::string typeText = name ? name : std::to_string(activity);
  try {
    // Both texts are read into locals before either member is set, so a bad end_time leaves
    // OpenTime and EndTime untouched. ActivityType is already set by then.
    auto open = Quenlow::Config::ParseLocalDate(open_time, "open_time");
    auto end = Quenlow::Config::ParseLocalDate(end_time, "end_time");
    OpenTime = open;
    EndTime = end;
  } catch (const std::exception& e) {
    CommonUtils::LogError(TextFormat::Format("activity control row {0} skipped: {1}", typeText, e.what()), false);
    return false;
  }
  CommonUtils::Log(TextFormat::Format("{0} open from {1} to {2}", typeText, engine::WallClock::FormatDefault(OpenTime),
                                      engine::WallClock::FormatDefault(EndTime)),
                   ColorOfLog::lightblue);
  return true;
}

// The other row keeps its own activity, window and open_level.
void ActivityControlDataJson::Fill(ActivityControlDataJson& other) const {
  other.res_name = res_name;
  other.last_time = last_time;
  other.last_type = last_type;
}
