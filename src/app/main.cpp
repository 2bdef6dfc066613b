// The editor's entry point. Convert mode runs before the toolkit starts, so it
// needs no display; otherwise EditorApplication starts the editor.
#include "app/EditorApplication.h"
#include "app/CommandLine.h"
#include "app/ConvertMode.h"

#include <QApplication>

int main(int argc, char** argv)
{
    const std::optional<tsl::CommandLineRequest> request = tsl::parseCommandLine(tsl::joinArguments(argc, argv));
    if (request && request->convert)
        return tsl::runConvertMode(request->levelPath);

    QApplication application(argc, argv);
    tsl::EditorApplication app;
    if (const std::optional<int> exitCode = app.initInstance(request ? std::optional(request->levelPath) : std::nullopt))
        return *exitCode;
    const int code = application.exec();
    app.exitInstance();
    return code;
}
