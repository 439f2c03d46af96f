#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A fresh folder of the test's own, made the current folder while it lives
// (the jobs name their outputs relative to it), and removed with all it
// holds at the end. Names are UTF-8, as the engine takes them.
class WindowsTestFolder {
public:
    WindowsTestFolder();
    ~WindowsTestFolder();
    WindowsTestFolder(const WindowsTestFolder&) = delete;
    WindowsTestFolder& operator=(const WindowsTestFolder&) = delete;

    // The folder's full path, with a backslash at its end.
    const std::string& Path() const { return m_path; }

    void Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const;
    std::vector<std::uint8_t> Read(const std::string& name) const;
    bool Exists(const std::string& name) const;
    // Every name in the folder, hidden ones included.
    std::vector<std::string> Names() const;

private:
    std::string m_path;
    std::wstring m_previous;
};

std::vector<std::uint8_t> SampleBytes(std::size_t size);
