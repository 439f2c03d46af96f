#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Afx.h"
#include "platform/testing/TestSeams.h"
#include "ui/ZenfilDlg.h"

// The main dialog with the members a test reads.
class InspectableZenfilDlg : public CZenfilDlg {
public:
    int ProgressPosition() const { return m_progress.GetPos(); }
    const CString& StoredKey() const { return m_strKey; }
};

struct ShownMessage {
    std::string text;
    std::string caption;
    UINT style;
};

// A fresh program for every test: its own setting folder and working folder,
// globals as at start, message boxes answered and the file chooser scripted.
class ZenfilDialogTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The remembered language; nullopt leaves the key missing, an empty
    // optional value creates the key without a value.
    void WriteSetting(const std::string& value);
    void CreateSettingKeyWithoutValue();
    std::optional<std::string> ReadSetting() const;

    InspectableZenfilDlg& OpenDialog();
    void Command(int id) { dialog->SendCommand(id); }
    std::string Text(int id) const;
    bool Enabled(int id) const;
    void TypeKey(const std::string& key);

    // Makes the chooser accept this file at the next Open (nullopt cancels).
    void ChooseNext(std::optional<std::filesystem::path> path) { nextChoice = std::move(path); }
    std::filesystem::path WriteFile(const std::string& name, const std::string& content);
    static std::string ReadFile(const std::filesystem::path& path);

    std::filesystem::path configRoot;
    std::filesystem::path workFolder;
    std::filesystem::path startFolder;
    std::unique_ptr<InspectableZenfilDlg> dialog;
    std::vector<ShownMessage> messages;
    std::optional<std::filesystem::path> nextChoice;
};
