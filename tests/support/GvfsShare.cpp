/*
 * Brings up a guest SMB share on a loopback port and mounts it through GVfs's FUSE bridge, keeping
 * all of its state in one temporary work folder. Make checks for root and /dev/fuse, then Build
 * makes the folders and runs four stages in order: smbd on a free port, a private bus from
 * dbus-launch, gvfsd followed by gvfsd-fuse, and finally gio mount. Each stage uses what the one
 * before it produced (the port and address, the bus address, the mounted bridge). The first stage
 * that fails fills whyNot and stops the chain. The destructor undoes whatever was reached, in
 * reverse order.
 */
#include "tests/support/GvfsShare.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/SystemTool.h"

namespace {

namespace fs = std::filesystem;
using std::chrono::seconds;

// The statfs f_type that IsFuseMount compares against, to tell whether the bridge folder has been
// mounted over yet.
constexpr long kFuseMagic = 0x65735546;
// How long each daemon, and then the share's folder under the bridge, gets to appear before its
// stage gives up.
constexpr seconds kStartBound{30};

// A port of the loopback nobody listens on now; the server takes it a
// moment later.
int FreeLoopbackPort() {
    // Binding to port 0 makes the kernel pick a free port, and getsockname reads it back; any
    // failure returns 0, which StartServer treats as no port.
    const int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (probe < 0) return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    ::close(probe);
    return port;
}

// A successful connect means something accepts on the port; StartServer uses this as the sign that
// smbd is ready, and closes the connection at once.
bool Listens(int port) {
    const int client = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (client < 0) return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool connected = ::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(client);
    return connected;
}

bool IsFuseMount(const std::string& folder) {
    struct statfs status {};
    return ::statfs(folder.c_str(), &status) == 0 && status.f_type == kFuseMagic;
}

// Every state folder points under work, and the server binds only on lo, so the machine's own
// Samba files are never used; "map to guest = Bad User" admits unknown users as the guest, which
// lets the anonymous gio mount in.
std::string ServerConfiguration(const std::string& work, const std::string& shared, int port) {
    std::ostringstream text;
    text << "[global]\n"
         << "  smb ports = " << port << "\n"
         << "  bind interfaces only = yes\n"
         << "  interfaces = lo\n"
         << "  disable netbios = yes\n"
         << "  server role = standalone server\n"
         << "  map to guest = Bad User\n"
         << "  pid directory = " << work << "/pid\n"
         << "  lock directory = " << work << "/lock\n"
         << "  state directory = " << work << "/state\n"
         << "  cache directory = " << work << "/cache\n"
         << "  private dir = " << work << "/private\n"
         << "  ncalrpc dir = " << work << "/ncalrpc\n"
         << "  log file = " << work << "/smbd-%m.log\n"
         << "  load printers = no\n"
         << "  printing = bsd\n"
         << "  printcap name = /dev/null\n"
         << "  disable spoolss = yes\n"
         << "[share]\n"
         << "  path = " << shared << "\n"
         << "  guest ok = yes\n"
         << "  read only = no\n"
         // The guest's token is not the owner of what it made, so what it
         // makes takes the shared folder's open bits, or it could not write
         // into its own folders.
         << "  inherit permissions = yes\n";
    return text.str();
}

// A bus that starts nothing on demand: the daemons this share needs are
// started by hand, and nothing of the desktop's (volume monitors and the
// like) comes up behind the test's back.
std::string BusConfiguration(const std::string& work) {
    // The bus listens on a socket it creates inside the given folder, and its policy lets any
    // client own any name and send anywhere.
    return "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
           "<busconfig>\n"
           "  <type>session</type>\n"
           "  <listen>unix:dir=" +
           work +
           "</listen>\n"
           "  <auth>EXTERNAL</auth>\n"
           "  <policy context=\"default\">\n"
           "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
           "    <allow eavesdrop=\"true\"/>\n"
           "    <allow own=\"*\"/>\n"
           "  </policy>\n"
           "</busconfig>\n";
}

// Returns the rest of the line after the first "name="; for example "DBUS_SESSION_BUS_PID=4242\n"
// with that name gives "4242". It gives an empty string when the name is absent, and takes
// everything to the end of the text when no newline follows.
std::string ValueAfter(const std::string& text, const std::string& name) {
    const auto at = text.find(name + "=");
    if (at == std::string::npos) return {};
    const auto start = at + name.size() + 1;
    return text.substr(start, text.find('\n', start) - start);
}

}  // namespace

// The constructor is private, so this is the only way to get a share. If Build fails, dropping the
// unique_ptr runs the destructor, which tears down the stages that did start.
std::unique_ptr<GvfsShare> GvfsShare::Make(std::string& whyNot) {
    if (::geteuid() != 0) {
        whyNot = "a share needs root (a server on a port, a FUSE mount)";
        return nullptr;
    }
    if (::access("/dev/fuse", R_OK | W_OK) != 0) {
        whyNot = "no /dev/fuse on this machine";
        return nullptr;
    }
    std::unique_ptr<GvfsShare> share(new GvfsShare);
    if (!share->Build(whyNot)) return nullptr;
    return share;
}

bool GvfsShare::Build(std::string& whyNot) {
    // mkdtemp rewrites the XXXXXX in place, which is why this is a writable array and not a
    // literal pointer.
    char work[] = "/tmp/zenfil-share-XXXXXX";
    if (::mkdtemp(work) == nullptr) {
        whyNot = "no temporary folder for the share";
        return false;
    }
    m_workFolder = work;
    // The server writes as the guest account: it must reach the shared folder.
    ::chmod(work, 0711);
    m_serverFolder = m_workFolder + "/shared";
    m_runtimeFolder = m_workFolder + "/runtime";
    m_bridgeMount = m_runtimeFolder + "/gvfs";
    // These are the folders named in ServerConfiguration, plus the bus's listen folder, the shared
    // folder and the runtime folder; without an error_code, create_directory throws on failure
    // instead of filling whyNot.
    for (const char* folder : {"pid", "lock", "state", "cache", "private", "ncalrpc", "bus", "shared", "runtime"}) {
        fs::create_directory(m_workFolder + "/" + folder);
    }
    // The bridge mounts at $XDG_RUNTIME_DIR/gvfs for daemons started with m_runtimeFolder as that
    // variable; the shared folder is opened to everyone for the guest, and the runtime folder is
    // closed to all but root.
    fs::create_directory(m_bridgeMount);
    ::chmod(m_serverFolder.c_str(), 0777);
    ::chmod(m_runtimeFolder.c_str(), 0700);
    // && stops at the first failing stage, so later stages never run without the port, bus address
    // or bridge they rely on.
    return StartServer(whyNot) && StartBus(whyNot) && StartGvfs(whyNot) && MountShare(whyNot);
}

bool GvfsShare::StartServer(std::string& whyNot) {
    m_port = FreeLoopbackPort();
    if (m_port == 0) {
        whyNot = "no free port on the loopback";
        return false;
    }
    const std::string configuration = m_workFolder + "/smb.conf";
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete before smbd reads it.
    std::ofstream(configuration) << ServerConfiguration(m_workFolder, m_serverFolder, m_port);
    // -F keeps it in the foreground in a session of its own, whose group it
    // signals when it ends: never this process's group.
    m_server = StartDaemon({"smbd", "-F", "-s", configuration}, {}, Log("smbd"), false, whyNot);
    if (m_server < 0) return false;
    // The predicate also turns true when smbd dies, so a crash ends the wait early instead of
    // after 30 seconds; the second DaemonRuns tells a listening server from a dead one.
    if (!WaitFor([this] { return Listens(m_port) || !DaemonRuns(m_server); }, kStartBound) || !DaemonRuns(m_server)) {
        whyNot = "smbd did not listen on port " + std::to_string(m_port) + ": " + TailOf(Log("smbd"));
        return false;
    }
    m_address = "smb://127.0.0.1:" + std::to_string(m_port) + "/share";
    return true;
}

bool GvfsShare::StartBus(std::string& whyNot) {
    const std::string configuration = m_workFolder + "/bus.conf";
    std::ofstream(configuration) << BusConfiguration(m_workFolder + "/bus");
    // dbus-launch prints the new bus's address and its daemon's pid as NAME=value lines, which
    // ValueAfter picks out.
    const ToolRun run = RunTool({"dbus-launch", "--config-file=" + configuration}, {{"DISPLAY", ""}});
    m_busAddress = ValueAfter(run.output, "DBUS_SESSION_BUS_ADDRESS");
    const std::string pid = ValueAfter(run.output, "DBUS_SESSION_BUS_PID");
    if (!run.succeeded || m_busAddress.empty() || pid.empty()) {
        whyNot = run.output;
        return false;
    }
    // The destructor signals this pid's whole process group to end the bus.
    m_bus = static_cast<pid_t>(std::stol(pid));
    return true;
}

bool GvfsShare::StartGvfs(std::string& whyNot) {
    // The private bus and runtime folder let gvfsd, gvfsd-fuse and the gio tools find one another
    // and not the machine's session.
    const EnvironmentChanges session = {{"DBUS_SESSION_BUS_ADDRESS", m_busAddress},
                                        {"XDG_RUNTIME_DIR", m_runtimeFolder},
                                        {"GVFS_REMOTE_VOLUME_MONITOR_IGNORE", "1"}};
    // --no-fuse keeps gvfsd from starting a bridge of its own; the bridge is started below on
    // m_bridgeMount with its own log.
    m_gvfsd = StartDaemon({"/usr/libexec/gvfsd", "--no-fuse"}, session, Log("gvfsd"), true, whyNot);
    if (m_gvfsd < 0) return false;
    // gvfsd is ready once the bus reports an owner for org.gtk.vfs.Daemon, which gdbus prints as
    // "(true,)"; the predicate also ends the wait if gvfsd has died.
    const auto daemonOnTheBus = [&] {
        const ToolRun call =
            RunTool({"gdbus", "call", "--session", "--dest", "org.freedesktop.DBus", "--object-path",
                     "/org/freedesktop/DBus", "--method", "org.freedesktop.DBus.NameHasOwner", "org.gtk.vfs.Daemon"},
                    session);
        return call.output.find("true") != std::string::npos || !DaemonRuns(m_gvfsd);
    };
    if (!WaitFor(daemonOnTheBus, kStartBound) || !DaemonRuns(m_gvfsd)) {
        whyNot = "gvfsd did not come up: " + TailOf(Log("gvfsd"));
        return false;
    }
    m_bridge = StartDaemon({"/usr/libexec/gvfsd-fuse", m_bridgeMount, "-f"}, session, Log("gvfsd-fuse"), true, whyNot);
    if (m_bridge < 0) return false;
    // The bridge is ready once statfs reports the FUSE type on its mount folder, meaning
    // gvfsd-fuse has mounted there.
    if (!WaitFor([this] { return IsFuseMount(m_bridgeMount) || !DaemonRuns(m_bridge); }, kStartBound) ||
        !DaemonRuns(m_bridge)) {
        whyNot = "gvfsd-fuse did not mount its folder: " + TailOf(Log("gvfsd-fuse"));
        return false;
    }
    return true;
}

bool GvfsShare::MountShare(std::string& whyNot) {
    const EnvironmentChanges session = {{"DBUS_SESSION_BUS_ADDRESS", m_busAddress},
                                        {"XDG_RUNTIME_DIR", m_runtimeFolder},
                                        {"GVFS_REMOTE_VOLUME_MONITOR_IGNORE", "1"}};
    // -a mounts anonymously, which the share's "guest ok" accepts.
    const ToolRun run = RunTool({"gio", "mount", "-a", m_address}, session);
    if (!run.succeeded) {
        whyNot = run.output;
        return false;
    }
    // Set as soon as gio succeeds, so the destructor unmounts the share even if the folder search
    // below times out.
    m_shareMounted = true;
    // The trailing comma keeps ports apart: for port 4450 this is "port=4450,", which does not
    // match a folder named with "port=44501,".
    const std::string expected = "port=" + std::to_string(m_port) + ",";
    const auto found = [&] {
        std::error_code error;
        // With an error_code, a bridge that cannot be read yet gives an empty loop, so the lambda
        // returns false and WaitFor tries again.
        for (const auto& entry : fs::directory_iterator(m_bridgeMount, error)) {
            const std::string name = entry.path().filename();
            if (name.starts_with("smb-share:") && name.find(expected) != std::string::npos) {
                m_bridgeFolder = entry.path();
                return true;
            }
        }
        return false;
    };
    if (!WaitFor(found, kStartBound)) {
        whyNot = "the share did not appear under the FUSE bridge " + m_bridgeMount;
        return false;
    }
    return true;
}

// m_server goes back to -1, so a later call, including the one in the destructor, passes -1
// instead of the old pid.
void GvfsShare::StopServer() {
    StopDaemon(m_server, false);
    m_server = -1;
}

// The share is unmounted through gio first, while gvfsd and the bus still run, because gio needs
// them; gio gets at most 10 seconds.
GvfsShare::~GvfsShare() {
    if (m_shareMounted) {
        RunTool({"gio", "mount", "-u", m_address},
                {{"DBUS_SESSION_BUS_ADDRESS", m_busAddress}, {"XDG_RUNTIME_DIR", m_runtimeFolder}}, seconds(10));
    }
    // Only a mounted bridge is unmounted; when a process still holds a file there, umount fails
    // and the mount is detached lazily instead.
    if (IsFuseMount(m_bridgeMount) && ::umount(m_bridgeMount.c_str()) != 0) {
        ::umount2(m_bridgeMount.c_str(), MNT_DETACH);
    }
    StopDaemon(m_bridge, true);
    StopDaemon(m_gvfsd, true);
    // dbus-launch left the bus daemon leading a session of its own.
    if (m_bus > 0) ::kill(-m_bus, SIGTERM);
    StopServer();
    std::error_code ignored;
    if (!m_workFolder.empty()) fs::remove_all(m_workFolder, ignored);
}

// Looks only at the top level of the server's own folder, not through the bridge; for files a of
// 10 bytes and b of 30 bytes, with b named, the result is 10, and an empty or unreadable folder
// gives 0.
std::uint64_t GvfsShare::LargestServerFileBesides(const std::string& name) const {
    std::uint64_t largest = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(m_serverFolder, error)) {
        if (entry.path().filename() == name) continue;
        largest = std::max<std::uint64_t>(largest, entry.file_size(error));
    }
    return largest;
}
