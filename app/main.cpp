#include "app/CommandLineAnswer.h"
#include "app/ZenfilApp.h"
#include "cipher/ProgramProcess.h"
#include "platform/Afx.h"
#include "platform/application/ProgramArguments.h"
#include "res/ZenfilResources.h"

int main(int argc, char** argv) {
    PrepareProgramProcess();
    RouteProgramSignals();
    // Read before the toolkit starts, so that --help and --version need no
    // display.
    const ProgramArguments arguments = ParseProgramArguments(argc, argv);
    if (arguments.request != ProgramRequest::Start) return AnswerWithoutWindow(arguments.request);
    InstallResources(ZenfilResources());
    g_theApp.m_fileToOpen = arguments.file;
    // The toolkit sees no argument: a file named like one of its own options
    // must stay a file.
    const int status = RunApplication(1, argv);
    if (const int signal = SignalThatEndsTheProgram()) EndBySignal(signal);
    return status;
}
