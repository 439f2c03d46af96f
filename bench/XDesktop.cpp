#include "bench/XDesktop.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

namespace {

// Far longer than any step takes on a busy machine; only a desktop that
// has stopped answering reaches it.
constexpr auto kStepBound = std::chrono::seconds(120);

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "";
    for (std::size_t start = 0; start <= folders.size();) {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        if (::access((folders.substr(start, end - start) + "/" + program).c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

// Xvfb writes its display number to the given descriptor once it accepts
// clients: no guessing of a free number, no polling.
std::optional<std::string> ReadDisplayNumber(int fd) {
    std::string number;
    char c = 0;
    while (::read(fd, &c, 1) == 1 && c != '\n') number += c;
    if (number.empty()) return std::nullopt;
    return ":" + number;
}

}  // namespace

// The X library ends the process when the server goes away, unless told
// otherwise; then no destructor would end the programs or remove the files.
// The connection is marked lost instead, and every wait ends.
struct XDesktop::Connection {
    Display* display = nullptr;
    bool lost = false;
    ~Connection() {
        if (display != nullptr && !lost) XCloseDisplay(display);
    }
    bool Open(const std::string& name) {
        display = XOpenDisplay(name.c_str());
        if (display == nullptr) return false;
        XSetIOErrorExitHandler(
            display, [](Display*, void* self) { static_cast<Connection*>(self)->lost = true; }, this);
        return true;
    }
};

std::optional<std::string> XDesktop::MissingProgram() {
    for (const char* program : {"Xvfb", "openbox", "xdotool"}) {
        if (!OnPath(program)) return program;
    }
    return std::nullopt;
}

XDesktop::XDesktop(const std::atomic<bool>& interrupted) : m_interrupted(interrupted) {}

// The client goes first, then the window manager, then the server.
XDesktop::~XDesktop() {
    m_connection.reset();
    m_windowManager.reset();
    m_server.reset();
}

bool XDesktop::Start() {
    int ready[2];
    if (::pipe2(ready, O_CLOEXEC) != 0) return false;
    m_server =
        std::make_unique<ChildProgram>(std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(ready[1]),
                                                                "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                                                                // no reset when the last client leaves,
                                                                // which would drop one connecting then
                                                                "-noreset"},
                                       std::vector<std::string>{}, ready[1]);
    ::close(ready[1]);
    const std::optional<std::string> display = ReadDisplayNumber(ready[0]);
    ::close(ready[0]);
    if (!display) return false;
    m_display = *display;
    m_connection = std::make_unique<Connection>();
    if (!m_connection->Open(m_display)) return false;
    XSelectInput(m_connection->display, XDefaultRootWindow(m_connection->display), SubstructureNotifyMask);
    XSync(m_connection->display, False);
    m_windowManager =
        std::make_unique<ChildProgram>(std::vector<std::string>{"openbox", "--sm-disable"}, Environment());
    // The window manager is ready once it has taken the root window's
    // redirection; until then a program's window would appear unframed.
    const auto deadline = Clock::now() + kStepBound;
    while (Clock::now() < deadline && !m_interrupted && !m_connection->lost) {
        XWindowAttributes root{};
        XGetWindowAttributes(m_connection->display, XDefaultRootWindow(m_connection->display), &root);
        if ((root.all_event_masks & SubstructureRedirectMask) != 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

std::vector<std::string> XDesktop::Environment() const {
    return {"DISPLAY=" + m_display};
}

void XDesktop::Forget() {
    if (!m_connection->lost) XSync(m_connection->display, True);
}

std::optional<XDesktop::Appearance> XDesktop::WaitForNextWindow() {
    return NextEvent(MapNotify, 0);
}

bool XDesktop::WaitUntilGone(unsigned long window) {
    return NextEvent(UnmapNotify, window).has_value();
}

// The time is taken as the event is read: the client waits in poll(), so
// that is within a scheduling step of the server's sending it.
std::optional<XDesktop::Appearance> XDesktop::NextEvent(int type, unsigned long window) {
    Display* display = m_connection->display;
    const auto deadline = Clock::now() + kStepBound;
    while (!m_interrupted && !m_connection->lost && Clock::now() < deadline) {
        while (!m_connection->lost && XPending(display) > 0) {
            XEvent event{};
            XNextEvent(display, &event);
            const auto when = Clock::now();
            if (event.type != type) continue;
            if (type == MapNotify && !event.xmap.override_redirect) return Appearance{event.xmap.window, when};
            if (type == UnmapNotify && event.xunmap.window == window) return Appearance{window, when};
        }
        pollfd connection{XConnectionNumber(display), POLLIN, 0};
        ::poll(&connection, 1, 100);
    }
    return std::nullopt;
}

unsigned long XDesktop::ActiveWindow() const {
    Display* display = m_connection->display;
    const Atom active = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    unsigned long window = 0;
    if (XGetWindowProperty(display, XDefaultRootWindow(display), active, 0, 1, False, XA_WINDOW, &type, &format, &count,
                           &remaining, &data) == Success &&
        data != nullptr) {
        if (count == 1 && format == 32) window = *reinterpret_cast<unsigned long*>(data);
        XFree(data);
    }
    return window;
}

std::optional<unsigned long> XDesktop::WaitForKeyboardAt(const std::function<bool(unsigned long)>& wanted) {
    const auto deadline = Clock::now() + kStepBound;
    while (!m_interrupted && !m_connection->lost && Clock::now() < deadline) {
        const unsigned long window = ActiveWindow();
        if (window != 0 && wanted(window)) return window;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return std::nullopt;
}

bool XDesktop::PressKeys(const std::vector<std::string>& keys) const {
    std::vector<std::string> arguments{"xdotool", "key", "--delay", "300"};
    arguments.insert(arguments.end(), keys.begin(), keys.end());
    return RunToSuccess(arguments, Environment());
}

std::unique_ptr<ChildProgram> XDesktop::PressKeyAsync(const std::string& key) const {
    return std::make_unique<ChildProgram>(std::vector<std::string>{"xdotool", "key", key}, Environment());
}

bool XDesktop::Type(const std::string& text) const {
    return RunToSuccess({"xdotool", "type", "--delay", "20", text}, Environment());
}
