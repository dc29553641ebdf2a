// Points the end-of-level windows' hooks at the windows that serve them: the defeat window's item buttons and
// win-streak widget, and the continue and quit windows' reads of the in-level window of the moment.
#pragma once

namespace MatchWindowSeams {
// Called once when the window system starts; the hooks read the in-level window at each call, so a window that
// opens with no level on screen reads none.
void Wire();
}  // namespace MatchWindowSeams
