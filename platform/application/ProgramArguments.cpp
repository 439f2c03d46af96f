#include "platform/application/ProgramArguments.h"

#include <QCommandLineParser>
#include <QStringList>

namespace {

// Latin-1 maps every byte to one character and back, so a file name that is
// not valid UTF-8 comes out of the parser with its bytes intact.
QStringList ArgumentsAsLatin1(int argc, const char* const* argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLatin1(argv[i]);
    return arguments;
}

}  // namespace

ProgramArguments ParseProgramArguments(int argc, const char* const* argv) {
    QCommandLineParser parser;
    const QCommandLineOption help(QStringList{"h", "help"});
    const QCommandLineOption version(QStringList{"v", "V", "version"});
    parser.addOption(help);
    parser.addOption(version);
    parser.addPositionalArgument("file", QString(), "[FILE]");

    ProgramArguments result;
    if (!parser.parse(ArgumentsAsLatin1(argc, argv))) {
        result.request = ProgramRequest::Misuse;
        return result;
    }
    const QStringList files = parser.positionalArguments();
    const bool asksHelp = parser.isSet(help);
    const bool asksVersion = parser.isSet(version);
    if (files.size() > 1 || (asksHelp && asksVersion) || ((asksHelp || asksVersion) && !files.isEmpty())) {
        result.request = ProgramRequest::Misuse;
    } else if (asksHelp) {
        result.request = ProgramRequest::Help;
    } else if (asksVersion) {
        result.request = ProgramRequest::Version;
    } else if (!files.isEmpty()) {
        result.file = files.front().toLatin1().toStdString();
    }
    return result;
}
