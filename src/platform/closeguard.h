#pragma once
// Every close of a top-level window passes here, whatever gives it: the title bar, a window manager, a command's
// close(), the end of a session. A window whose close is under way (its handler waits for a question, a dialog or a
// work, serving window events meanwhile) takes no second close: Qt would accept it as the first one's and destroy the
// window's native window under the wait, leaving the program running with no window. A close given to another window
// goes on as usual.

namespace closeguard {

// Puts the guard on the application's events; once is enough, again does nothing.
void install();

}  // namespace closeguard
