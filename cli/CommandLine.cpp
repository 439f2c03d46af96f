/*
 * Parses the argument words in one pass, left to right. Until a lone "--", words starting with '-'
 * are options; the first other word picks the command and every later word is a file. Faults do
 * not stop the parse: Fail keeps only the first, so help and version flags found after a fault are
 * still set. After the pass, a missing command or an empty file list is reported unless an earlier
 * fault came first.
 */
#include "cli/CommandLine.h"

#include <string_view>

namespace {

struct Parser {
    std::span<const char* const> args;
    std::size_t next = 0;
    CommandLine result;

    void Fail(CliTextSlot text, std::string detail) {
        if (!result.error) result.error = UsageError{text, std::move(detail)};
    }

    // The value of "--name=value", or of "--name value" / "-n value".
    std::optional<std::string> ValueOf(std::string_view word, std::string_view name) {
        // Example: "--lang=de" with name "--lang" has '=' at index 6 and gives "de". A bare
        // "--lang" consumes the next argument whatever it is, even one starting with '-'.
        if (word.size() > name.size() && word[name.size()] == '=') {
            return std::string(word.substr(name.size() + 1));
        }
        if (next < args.size()) return std::string(args[next++]);
        Fail(CLI_MISSING_VALUE, std::string(name));
        return std::nullopt;
    }

    static bool Names(std::string_view word, std::string_view name) {
        // Matches "--key-file" and "--key-file=x" but not "--key-filex".
        return word == name || (word.starts_with(name) && word.size() > name.size() && word[name.size()] == '=');
    }

    void Option(std::string_view word) {
        CliOptions& options = result.options;
        if (word == "-h" || word == "--help") {
            options.help = true;
        } else if (word == "-V" || word == "-v" || word == "--version") {
            options.version = true;
        } else if (word == "-f" || word == "--force") {
            options.force = true;
        } else if (word == "-q" || word == "--quiet") {
            options.quiet = true;
        } else if (word == "-k" || Names(word, "--key-file")) {
            // Only the exact word -k is taken, so "-k=x" is an unknown option. The value of -k
            // always comes from the next argument.
            if (auto value = ValueOf(word, word == "-k" ? "-k" : "--key-file")) options.keyFile = *value;
        } else if (Names(word, "--lang")) {
            if (auto value = ValueOf(word, "--lang")) {
                options.language = LanguageOfOption(*value);
                if (!options.language) Fail(CLI_UNKNOWN_LANGUAGE, *value);
            }
        } else {
            Fail(CLI_UNKNOWN_OPTION, std::string(word));
        }
    }

    void Word(std::string_view word) {
        CliOptions& options = result.options;
        if (options.command != CliCommand::None) {
            options.files.emplace_back(word);
        } else if (word == "encrypt") {
            options.command = CliCommand::Encrypt;
        } else if (word == "decrypt") {
            options.command = CliCommand::Decrypt;
        } else {
            Fail(CLI_UNKNOWN_COMMAND, std::string(word));
        }
    }

    void Run() {
        bool optionsEnded = false;
        while (next < args.size()) {
            const std::string_view word = args[next++];
            if (!optionsEnded && word == "--") {
                optionsEnded = true;
            } else if (!optionsEnded && word.size() > 1 && word[0] == '-') {
                Option(word);
            } else {
                Word(word);
            }
        }
        if (result.options.command == CliCommand::None) {
            Fail(CLI_NO_COMMAND, {});
        } else if (result.options.files.empty()) {
            Fail(CLI_NO_FILES, {});
        }
    }
};

}  // namespace

CommandLine ParseCommandLine(std::span<const char* const> args) {
    Parser parser{args, 0, {}};
    parser.Run();
    return parser.result;
}

std::optional<UiLanguage> LanguageOfOption(const std::string& value) {
    if (value == "sk") return UILANG_SLOVAK;
    if (value == "en") return UILANG_ENGLISH;
    if (value == "de") return UILANG_GERMAN;
    return std::nullopt;
}
