/*
 * Checks a typed key against the window's length and code-page rules, and picks the message for
 * each problem.
 */
#include "cli/KeyRules.h"

#include "cipher/SecretText.h"
#include "codepage/Windows1250.h"

KeyProblem CheckKeyText(std::string_view utf8) {
    const std::size_t characters = CountUtf8Characters(utf8);
    if (characters < kShortestKey) return KeyProblem::TooShort;
    if (characters > kLongestKey) return KeyProblem::TooLong;
    // The key itself, in other bytes: made where it is wiped.
    SecretText bytes(utf8.size());
    // Windows-1250 is single-byte, so utf8.size() bytes hold any result. The converted bytes are
    // then dropped; only whether conversion succeeded matters.
    if (!Utf8ToWindows1250(utf8, bytes.Text())) return KeyProblem::NotInCodePage;
    return KeyProblem::None;
}

std::string KeyProblemText(KeyProblem problem, const CliTexts& texts) {
    switch (problem) {
    case KeyProblem::TooShort:
        return texts.outcomes[TXT_KEY_TOO_SHORT];
    case KeyProblem::TooLong:
        return texts.own[CLI_KEY_TOO_LONG];
    case KeyProblem::NotInCodePage:
        return texts.outcomes[TXT_KEY_INVALID];
    case KeyProblem::None:
        break;
    }
    return {};
}
