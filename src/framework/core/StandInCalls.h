// The calls that reached the stand-ins (the `standins/` folders), in the order they came; a stand-in
// does nothing else, so this is what the start-up and the home entry can be checked against.
#pragma once
#include <string>
#include <vector>

namespace Framework {

class StandInCalls {
 public:
  static void Note(std::string call);
  static const std::vector<std::string>& All();
  static void Clear();
};

}  // namespace Framework
