// The language setting in the registry, as the window and zenfil-cli keep
// it: HKEY_CURRENT_USER\SOFTWARE\ZENFIL, default value, REG_SZ. The tests
// keep to a key of their own in place of SOFTWARE.
#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>

#include "SettingStore.h"  // settings/posix or settings/windows
#include "cipher/windows/WideText.h"
#include "lang/LanguageSetting.h"
#include "settings/RememberedLanguage.h"

namespace {

// Each test gets its own key under HKEY_CURRENT_USER, made unique by a random number, and the
// destructor deletes the whole tree. m_root is declared before m_store, so it is already built
// when m_store is initialised from it; swapping the two declarations would hand m_store an empty
// string.
class RegistrySetting : public testing::Test {
protected:
    RegistrySetting() : m_root("Software\\ZenfilTest" + std::to_string(std::random_device()())), m_store(m_root) {}
    ~RegistrySetting() override { ::RegDeleteTreeW(HKEY_CURRENT_USER, WideFromUtf8(m_root).c_str()); }

    // Opens the ZENFIL subkey under the test root directly, creating it if it is missing, so a
    // test can read or plant the raw value without going through the store. The caller closes the
    // handle.
    HKEY RawKey() const {
        HKEY key = nullptr;
        ::RegCreateKeyExW(HKEY_CURRENT_USER, WideFromUtf8(m_root + "\\ZENFIL").c_str(), 0, nullptr, 0,
                          KEY_READ | KEY_WRITE, nullptr, &key, nullptr);
        return key;
    }

    std::string m_root;
    SettingStore m_store;
};

TEST_F(RegistrySetting, AWrittenLanguageIsTheDefaultValueAsText) {
    // An empty test key remembers no language.
    EXPECT_EQ(RememberedLanguage(m_store), UILANG_NONE);
    ASSERT_TRUE(m_store.SetValue(kLanguageSettingKey, "eng"));
    EXPECT_EQ(RememberedLanguage(m_store), UILANG_ENGLISH);

    HKEY key = RawKey();
    DWORD type = 0;
    std::array<wchar_t, 16> value{};
    // The size is counted in bytes: 16 wide characters make 32. Zero-filling the array keeps the
    // text terminated even when the stored value lacks its ending zero.
    DWORD bytes = sizeof(value);
    ASSERT_EQ(::RegQueryValueExW(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(value.data()), &bytes),
              ERROR_SUCCESS);
    ::RegCloseKey(key);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(std::wstring(value.data()), L"eng");
}

TEST_F(RegistrySetting, WhatAnotherProgramLeftThereIsNoLanguageAndNoCrash) {
    struct Case {
        DWORD type;
        std::wstring data;
    };
    // 5000 characters take 10000 bytes, far more than any language code needs.
    const std::wstring huge(5000, L'x');
    for (const Case& stored :
         {Case{REG_BINARY, L"deu"}, Case{REG_EXPAND_SZ, L"deu"}, Case{REG_SZ, huge}, Case{REG_SZ, L"klingon"}}) {
        // Every case overwrites the same default value, so each check sees only that case's data.
        HKEY key = RawKey();
        ::RegSetValueExW(key, nullptr, 0, stored.type, reinterpret_cast<const BYTE*>(stored.data.data()),
                         static_cast<DWORD>(stored.data.size() * sizeof(wchar_t)));
        ::RegCloseKey(key);
        EXPECT_EQ(RememberedLanguage(m_store), UILANG_NONE);
    }
}

// "deu" is stored as 3*2 = 6 bytes with no terminating zero, so the reader must rely on the stored
// length, not on finding a zero.
TEST_F(RegistrySetting, AValueWithoutItsEndingZeroIsReadAsItsText) {
    HKEY key = RawKey();
    const std::wstring text = L"deu";
    ::RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.data()),
                     static_cast<DWORD>(text.size() * sizeof(wchar_t)));
    ::RegCloseKey(key);
    EXPECT_EQ(RememberedLanguage(m_store), UILANG_GERMAN);
}

}  // namespace
