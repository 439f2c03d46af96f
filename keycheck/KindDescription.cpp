#include "keycheck/KindDescription.h"

#include <cctype>
#include <optional>
#include <string_view>
#include <vector>

#include "keycheck/DatabaseFile.h"
#include "keycheck/MimeDataFolders.h"

namespace {

// The database's own comment, without a language mark, is English.
std::string CommentLanguage(UiLanguage language) {
    const std::string code = LocaleCodeOf(language);
    return code == "en" ? std::string() : code;
}

// One line per type: its name, a tab, and its comment elements as the
// per-type file has them.
constexpr const char* kGatheredComments = "type-comments";

std::string TypeLineIn(std::string_view gathered, const std::string& mimeType) {
    const std::string start = mimeType + '\t';
    for (std::size_t at = 0; at < gathered.size();) {
        std::size_t end = gathered.find('\n', at);
        if (end == std::string_view::npos) end = gathered.size();
        const std::string_view line = gathered.substr(at, end - at);
        if (line.starts_with(start)) return std::string(line.substr(start.size()));
        at = end + 1;
    }
    return {};
}

std::string WithEntitiesDecoded(std::string_view text) {
    static constexpr std::pair<std::string_view, char> kEntities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    std::string decoded;
    for (std::size_t pos = 0; pos < text.size();) {
        bool replaced = false;
        for (const auto& [entity, character] : kEntities) {
            if (text.substr(pos).starts_with(entity)) {
                decoded += character;
                pos += entity.size();
                replaced = true;
                break;
            }
        }
        if (!replaced) decoded += text[pos++];
    }
    return decoded;
}

std::optional<std::string> ReadFile(const std::string& path) {
    return ReadDatabaseFile(path);
}

// The type's comments in the first data folder that has them: its per-type
// file where the folder has those, else its line of the folder's gathered
// comments (a folder that the build filled with only what the check reads).
std::string ReadTypeFile(const std::string& mimeType) {
    for (const std::string& folder : MimeDataFolders()) {
        if (std::optional<std::string> typeFile = ReadFile(folder + "/mime/" + mimeType + ".xml")) return *typeFile;
        if (const std::optional<std::string> gathered = ReadFile(folder + "/mime/" + kGatheredComments)) {
            std::string line = TypeLineIn(*gathered, mimeType);
            if (!line.empty()) return line;
        }
    }
    return {};
}

// "an" before a vowel sound: a vowel letter, or a spelled-out capital whose
// name begins with one (an SVG image, an HTML document, an MP3 file).
bool TakesAn(std::string_view phrase) {
    if (phrase.empty()) return false;
    const char first = phrase[0];
    if (std::string_view("aeiouAEIOU").find(first) != std::string_view::npos) return true;
    const bool spelledOut = phrase.size() > 1 && std::isupper(static_cast<unsigned char>(phrase[1]));
    return spelledOut && std::string_view("FHLMNRSX").find(first) != std::string_view::npos;
}

}  // namespace

std::string CommentInTypeFile(const std::string& typeFile, const std::string& languageCode) {
    const std::string open =
        languageCode.empty() ? std::string("<comment>") : "<comment xml:lang=\"" + languageCode + "\">";
    const std::size_t start = typeFile.find(open);
    if (start == std::string::npos) return {};
    const std::size_t textStart = start + open.size();
    const std::size_t end = typeFile.find("</comment>", textStart);
    if (end == std::string::npos) return {};
    return WithEntitiesDecoded(std::string_view(typeFile).substr(textStart, end - textStart));
}

std::string KindDescription(const std::string& mimeType, UiLanguage language) {
    // A type name is a path under the folder; never let one lead elsewhere.
    if (mimeType.find("..") != std::string::npos) return mimeType;
    const std::string typeFile = ReadTypeFile(mimeType);
    std::string description = CommentInTypeFile(typeFile, CommentLanguage(language));
    if (description.empty()) description = CommentInTypeFile(typeFile, "");
    return description.empty() ? mimeType : description;
}

std::string KindPhrase(const std::string& mimeType, UiLanguage language) {
    std::string description = KindDescription(mimeType, language);
    if (language == UILANG_SLOVAK || language == UILANG_GERMAN) return description;
    return (TakesAn(description) ? "an " : "a ") + description;
}
