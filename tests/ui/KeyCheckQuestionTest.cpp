// A key that seems to be wrong, met in the window: the question comes before
// anything is written, No leaves the folder and the dialog as they were with
// the key ready to be typed again, Yes deciphers as always.

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "ZenfilDialogFixture.h"
#include "cipher/CipherKey.h"
#include "cipher/KeyedTransform.h"
#include "res/ResourceIds.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kRightKey = "Tajne heslo7";
constexpr const char* kMistypedKey = "tajne heslo7";
constexpr const char* kQuestion =
    "The key seems to be wrong: the deciphered file would not look like a PNG image, as its name says. Decipher it "
    "anyway?";

class KeyCheckQuestionTest : public ZenfilDialogTest {
protected:
    void SetUp() override {
        ZenfilDialogTest::SetUp();
        WriteSetting("eng");
        // A whole header chunk with its CRC, then image data: the check reads the chunks.
        std::string content(
            "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10\0\0\0\x10\x08\x06\0\0\0\x1f\xf3\xff\x61\0\x01\0\0IDAT", 41);
        for (int i = 0; i < 3000; ++i) content += static_cast<char>(i * 29 + 5);
        plain = content;
        const KeyedTransform encipher = KeyedTransform::Enciphering(*CipherKey::FromTypedText(kRightKey));
        encipher.Apply(reinterpret_cast<const std::uint8_t*>(content.data()),
                       reinterpret_cast<std::uint8_t*>(content.data()), content.size());
        enciphered = WriteFile("koD_picture.png", content);
        SetMessageBoxHandler([this](const CString& text, const CString& caption, UINT style) {
            messages.push_back({text.str(), caption.str(), style});
            return (style & MB_TYPEMASK) == MB_YESNO ? answer : IDOK;
        });
    }

    QLineEdit* KeyField() { return qobject_cast<QLineEdit*>(dialog->GetDlgItem(IDC_KEY)->Widget()); }

    // Decrypt, Open on the file, the key typed key by key into its field, Start.
    void DecipherWith(const char* key) {
        Command(IDC_CHOICE);
        Command(IDC_DECRYPT);
        ChooseNext(enciphered);
        Command(IDC_OPEN);
        KeyField()->setFocus();
        QTest::keyClick(KeyField(), Qt::Key_A, Qt::ControlModifier);  // typing replaces a key left from before
        QTest::keyClicks(KeyField(), QString::fromUtf8(key));
        Command(IDC_START);
    }

    std::string plain;
    fs::path enciphered;
    int answer = IDNO;
};

TEST_F(KeyCheckQuestionTest, NoWritesNothingAndLeavesTheKeyReadyToRetype) {
    OpenDialog();
    DecipherWith(kMistypedKey);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, kQuestion);
    EXPECT_EQ(messages[0].caption, "Zenfil");
    EXPECT_EQ(messages[0].style, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2));
    EXPECT_FALSE(fs::exists(workFolder / "DekoD_koD_picture.png"));
    EXPECT_EQ(fs::directory_iterator(workFolder)->path().filename(), "koD_picture.png");
    EXPECT_EQ(Text(IDC_STATUS), "Choose a file to decrypt");
    EXPECT_EQ(Text(IDC_HINT), "and then enter a key");
    EXPECT_TRUE(Enabled(IDC_START));
    EXPECT_EQ(KeyField()->text().toStdString(), kMistypedKey);
    EXPECT_EQ(KeyField()->selectedText(), KeyField()->text()) << "typing replaces the whole key";
    EXPECT_TRUE(KeyField()->hasFocus());
}

TEST_F(KeyCheckQuestionTest, YesDeciphersAndTheRightKeyIsNotAsked) {
    answer = IDYES;
    OpenDialog();
    DecipherWith(kMistypedKey);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].text, kQuestion);
    EXPECT_EQ(messages[1].text, "The file is decrypted.");
    ASSERT_TRUE(fs::exists(workFolder / "DekoD_koD_picture.png"));
    EXPECT_NE(ReadFile(workFolder / "DekoD_koD_picture.png"), plain);

    messages.clear();
    DecipherWith(kRightKey);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "The file is decrypted.");
    EXPECT_EQ(ReadFile(workFolder / "DekoD_koD_picture.png"), plain);
}

// The question as the toolkit shows it, with no test answering for the
// person: Enter takes the default button, which must be No, and Escape must
// mean No as well, so that neither writes anything.
TEST_F(KeyCheckQuestionTest, EnterAndEscapeAtTheShownQuestionBothMeanNo) {
    OpenDialog();
    SetMessageBoxHandler(nullptr);
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        SCOPED_TRACE(key == Qt::Key_Return ? "Enter" : "Escape");
        QStringList asked;
        QTimer answerer;
        QObject::connect(&answerer, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isVisible()) return;
            asked << box->text();
            QTest::keyClick(box, key);
        });
        answerer.start(10);
        DecipherWith(kMistypedKey);
        answerer.stop();
        EXPECT_EQ(asked, QStringList{QString::fromUtf8(kQuestion)}) << "one question and no outcome message";
        EXPECT_FALSE(fs::exists(workFolder / "DekoD_koD_picture.png"));
        EXPECT_EQ(KeyField()->text().toStdString(), kMistypedKey);
    }
}

// A setting folder without its value applies no texts at all; the question
// is ours, so it speaks the default language instead of showing nothing.
TEST_F(KeyCheckQuestionTest, WithoutAnyTextsTheQuestionSpeaksTheDefaultLanguage) {
    std::filesystem::remove(configRoot / "zenfil" / "value");
    CreateSettingKeyWithoutValue();
    OpenDialog();
    DecipherWith(kMistypedKey);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text,
              "Kľúč je asi nesprávny: podľa názvu je súbor typu „Obrázok PNG“, ale po dešifrovaní by tak nevyzeral. "
              "Dešifrovať ho napriek tomu?");
    EXPECT_FALSE(fs::exists(workFolder / "DekoD_koD_picture.png"));
}

}  // namespace
