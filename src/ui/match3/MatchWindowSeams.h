// Points the end-of-level windows' hooks at the windows that serve them: the defeat window's item buttons and
// win-streak widget, and the continue and quit windows' reads of the level's outcome.
#pragma once

namespace MatchWindowSeams {
// Called once when the window system starts; the hooks read the level's outcome at each call.
void Wire();
}  // namespace MatchWindowSeams
