#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>

#include "tests/support/MountedMedium.h"

// A Windows share as the file manager hands it to programs: a Samba server
// of its own on a loopback port with a guest share, a private session bus,
// GVfs's daemon and its FUSE bridge, and the share mounted through them, so
// that its files have paths under the bridge's folder and smb:// addresses
// that GIO turns into those paths.
//
// Nothing of the machine's own Samba or session is used or touched: the
// server's configuration, pid, lock, state, cache and private folders, the
// bus and the bridge's folder all live in one temporary folder.
class GvfsShare : public MountedMedium {
public:
    static std::unique_ptr<GvfsShare> Make(std::string& whyNot);
    ~GvfsShare() override;

    // The share's root under the FUSE bridge.
    const std::string& Folder() const override { return m_bridgeFolder; }

    // smb://127.0.0.1:PORT/share, the address the file manager knows it by.
    const std::string& Address() const { return m_address; }

    // The folder the server shares, as it holds the files itself.
    const std::string& ServerFolder() const { return m_serverFolder; }

    // The size of the largest file the server holds, but for the one named:
    // how much of a job's output has reached it, under whatever name.
    std::uint64_t LargestServerFileBesides(const std::string& name) const;

    // The session bus that GVfs answers on; a GIO client that is to see the
    // share needs it in DBUS_SESSION_BUS_ADDRESS before GIO first starts.
    const std::string& BusAddress() const { return m_busAddress; }

    // Ends the server and every connection it serves, as a NAS that goes
    // away; the bridge stays and answers with errors.
    void StopServer();

private:
    GvfsShare() = default;

    bool Build(std::string& whyNot);
    bool StartServer(std::string& whyNot);
    bool StartBus(std::string& whyNot);
    bool StartGvfs(std::string& whyNot);
    bool MountShare(std::string& whyNot);
    std::string Log(const char* name) const { return m_workFolder + "/" + name + ".log"; }

    std::string m_workFolder;
    std::string m_serverFolder;
    std::string m_runtimeFolder;  // $XDG_RUNTIME_DIR of the GVfs daemons
    std::string m_bridgeMount;
    std::string m_bridgeFolder;
    std::string m_address;
    std::string m_busAddress;
    int m_port = 0;
    pid_t m_server = -1;
    pid_t m_bus = -1;
    pid_t m_gvfsd = -1;
    pid_t m_bridge = -1;
    bool m_shareMounted = false;
};
