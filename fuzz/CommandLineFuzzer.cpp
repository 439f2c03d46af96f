// zenfil-cli's command line: the input's NUL-separated words are the
// arguments, as the kernel hands them over.

#include <cstdlib>
#include <string>
#include <vector>

#include "cli/CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> words(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            words.emplace_back();
        } else {
            words.back() += static_cast<char>(data[i]);
        }
    }
    std::vector<const char*> args;
    for (const std::string& word : words) args.push_back(word.c_str());

    const CommandLine line = ParseCommandLine(args);
    // Files are only named after a command; a line without a fault has both.
    const CliOptions& options = line.options;
    if (options.command == CliCommand::None && !options.files.empty()) std::abort();
    if (!line.error && (options.command == CliCommand::None || options.files.empty())) std::abort();
    for (const std::string& word : words) LanguageOfOption(word);
    return 0;
}
