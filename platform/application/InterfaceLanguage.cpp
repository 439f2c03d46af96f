/*
 * Switches the toolkit's own translations to a locale, and keeps the note shown for a refused
 * character. Only one translator is installed at a time, owned by a function-local static. Each
 * switch removes the previous translator before loading the next.
 */
#include "platform/application/InterfaceLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>

namespace {

// The standard buttons' texts moved from one context of the toolkit's
// translations to another; some languages (Slovak) still have them only
// under the old one.
class ToolkitTranslator : public QTranslator {
public:
    QString translate(const char* context, const char* sourceText, const char* disambiguation, int n) const override {
        QString translated = QTranslator::translate(context, sourceText, disambiguation, n);
        // Only an empty result in the newer context falls back, so a language that has both keeps
        // its newer text.
        if (translated.isEmpty() && qstrcmp(context, "QPlatformTheme") == 0) {
            translated = QTranslator::translate("QDialogButtonBox", sourceText, disambiguation, n);
        }
        return translated;
    }
};

std::unique_ptr<QTranslator>& InstalledTranslator() {
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

std::string& Note() {
    static std::string note;
    return note;
}

}  // namespace

void SetInterfaceLanguage(const char* localeCode) {
    if (QCoreApplication::instance() == nullptr || localeCode == nullptr) return;
    // A code such as "sk" also becomes the default locale, even when no translations load for it.
    const QLocale locale(QString::fromLatin1(localeCode));
    QLocale::setDefault(locale);
    std::unique_ptr<QTranslator>& installed = InstalledTranslator();
    // The old translator is removed and dropped before loading, so a failed load leaves none
    // installed and the toolkit's texts show in English.
    if (installed) QCoreApplication::removeTranslator(installed.get());
    installed.reset();
    auto translator = std::make_unique<ToolkitTranslator>();
    if (translator->load(locale, "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(translator.get())) {
        // Owned here only once installed; a translator that failed to load is destroyed when the
        // function returns.
        installed = std::move(translator);
    }
}

void SetRefusedCharacterNote(const char* text) {
    // A null text clears the note.
    Note() = text != nullptr ? text : "";
}

const std::string& RefusedCharacterNote() {
    return Note();
}
