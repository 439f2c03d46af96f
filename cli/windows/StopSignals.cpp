#include "cli/StopSignals.h"

#include <windows.h>

#include <atomic>
#include <cstdlib>

#include "cli/windows/QuietConsole.h"
#include "cli/windows/StopEvent.h"

struct StopSignals::State {
    std::stop_source source;
    std::atomic<int> requests{0};
    HANDLE stopped = nullptr;  // set, and never reset, once a stop is asked for
};

namespace {

// How Windows' own console programs end on Ctrl+C.
constexpr UINT kControlCExit = 0xC000013A;

// Windows ends the program about five seconds after it was told that its
// console is closing or the user is leaving; the job gets most of them to
// remove what it wrote.
constexpr DWORD kCleanUpTime = 4500;

std::atomic<StopSignals::State*> g_state{nullptr};

bool AskedByPerson(DWORD event) {
    return event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT;
}

// Runs on a thread the system starts for each event. The stop is asked for
// and seen by the job at its next block; a second Ctrl+C or Ctrl+Break ends
// the program now, as people expect when a job does not stop (a share that
// hangs). When the console closes or the session ends, the system ends the
// program as soon as this returns, so it waits for the job, which ends the
// process itself once it has cleaned up.
BOOL WINAPI TakeStop(DWORD event) {
    StopSignals::State* state = g_state.load();
    if (state == nullptr) return FALSE;
    if (state->requests.fetch_add(1) > 0 && AskedByPerson(event)) {
        QuietConsole::PutBackBeforeEnd();
        ::ExitProcess(kControlCExit);
    }
    state->source.request_stop();
    ::SetEvent(state->stopped);
    if (!AskedByPerson(event)) ::Sleep(kCleanUpTime);
    return TRUE;
}

}  // namespace

StopSignals::StopSignals() {
    auto* state = new State;
    state->stopped = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (state->stopped == nullptr) {
        // Without the event a key prompt could not hear the stop: the
        // system's own handling stays, and a stop ends the program at once.
        delete state;
        return;
    }
    g_state.store(state);
    if (!::SetConsoleCtrlHandler(TakeStop, TRUE)) {
        g_state.store(nullptr);
        ::CloseHandle(state->stopped);
        delete state;
        return;
    }
    m_state = state;
}

std::stop_token StopSignals::Token() const {
    return m_state != nullptr ? m_state->source.get_token() : std::stop_token();
}

HANDLE StopEventOf(const StopSignals& stops) {
    const StopSignals::State* state = stops.Watched();
    return state != nullptr ? state->stopped : nullptr;
}

// Through exit, not ExitProcess, so that the console's modes are put back.
void EndAfterStop(const StopSignals&) {
    std::exit(static_cast<int>(kControlCExit));
}

void EndAfterHangUp() {
    std::exit(static_cast<int>(kControlCExit));
}

// A second Ctrl+C ends the process at once here, as Windows' own tools end:
// there is nothing to tell first.
void StopSignals::SpeakIn(const CauseTextTable&) {}
