#pragma once

// Long work off the window's thread, with the windows kept alive.

#include <functional>
#include <stop_token>

enum class RunEnding {
    Finished,      // the work returned; it may have been asked to stop
    ProgramQuits,  // a termination signal stopped it; the program is ending
};

// Runs work on a thread of its own while this thread keeps the program's
// windows alive: they repaint, move and answer the desktop, but take no
// input except a request to stop (Escape, Alt+F4, the close box), which
// reaches the work through its stop token. tick runs on this thread about
// 30 times a second while the work runs, and once more after it has ended.
// After ProgramQuits the caller should show nothing more: the windows close
// once it returns to the event loop.
RunEnding RunInBackground(const std::function<void(std::stop_token)>& work, const std::function<void()>& tick);
