// The editor's entry point. Convert mode runs before the toolkit starts, so it
// needs no display; otherwise CTSLApp starts the editor.
#include "app/CTSLApp.h"
#include "app/CommandLine.h"
#include "app/ConvertMode.h"

#include <QApplication>

int main(int argc, char** argv)
{
    const std::optional<tsl::CommandLineRequest> request = tsl::parseCommandLine(tsl::joinArguments(argc, argv));
    if (request && request->convert)
        return tsl::runConvertMode(request->levelPath);

    QApplication application(argc, argv);
    tsl::CTSLApp app;
    if (const std::optional<int> exitCode = app.InitInstance(request ? std::optional(request->levelPath) : std::nullopt))
        return *exitCode;
    const int code = application.exec();
    app.ExitInstance();
    return code;
}
