// The editor's entry point. Convert mode runs before the toolkit starts, so it
// needs no display; the editor's own start-up grows into CTSLApp.
#include "app/CommandLine.h"
#include "app/ConvertMode.h"
#include "app/StartupChecks.h"
#include "level/CTSLDoc.h"
#include "level/LevelConvert.h"
#include "platform/Prompter.h"
#include "platform/StatusSink.h"

#include <QApplication>
#include <QInputDialog>
#include <QMainWindow>
#include <QMessageBox>

#include <memory>

namespace {

// Until the main frame brings its own: messages as plain message boxes.
class MessageBoxPrompter : public tsl::Prompter {
public:
    void message(const std::string& text, tsl::PromptIcon icon) override
    {
        QMessageBox box(boxIcon(icon), "Tessellate", QString::fromLatin1(text.c_str()));
        box.exec();
    }
    tsl::PromptAnswer ask(const std::string& text, tsl::PromptButtons buttons, tsl::PromptIcon icon) override
    {
        using B = QMessageBox::StandardButton;
        QMessageBox::StandardButtons set = B::Ok;
        switch (buttons) {
        case tsl::PromptButtons::Ok: set = B::Ok; break;
        case tsl::PromptButtons::OkCancel: set = B::Ok | B::Cancel; break;
        case tsl::PromptButtons::YesNo: set = B::Yes | B::No; break;
        case tsl::PromptButtons::YesNoCancel: set = B::Yes | B::No | B::Cancel; break;
        }
        QMessageBox box(boxIcon(icon), "Tessellate", QString::fromLatin1(text.c_str()), set);
        switch (box.exec()) {
        case B::Yes: return tsl::PromptAnswer::Yes;
        case B::No: return tsl::PromptAnswer::No;
        case B::Cancel: return tsl::PromptAnswer::Cancel;
        default: return tsl::PromptAnswer::Ok;
        }
    }
    std::optional<std::string> askPassword() override
    {
        bool ok = false;
        QString typed = QInputDialog::getText(nullptr, "Protected Level Password", "Password:", QLineEdit::Password,
                                              QString(), &ok);
        if (!ok)
            return std::nullopt;
        return typed.toLatin1().toStdString();
    }

private:
    static QMessageBox::Icon boxIcon(tsl::PromptIcon icon)
    {
        switch (icon) {
        case tsl::PromptIcon::Information: return QMessageBox::Information;
        case tsl::PromptIcon::Warning: return QMessageBox::Warning;
        case tsl::PromptIcon::Stop: return QMessageBox::Critical;
        case tsl::PromptIcon::Question: return QMessageBox::Question;
        case tsl::PromptIcon::None: break;
        }
        return QMessageBox::NoIcon;
    }
};

} // namespace

int main(int argc, char** argv)
{
    const std::optional<tsl::CommandLineRequest> request = tsl::parseCommandLine(tsl::joinArguments(argc, argv));
    if (request && request->convert)
        return tsl::runConvertMode(request->levelPath);

    QApplication app(argc, argv);
    MessageBoxPrompter prompter;
    if (!tsl::checkConfigFile(prompter))
        return tsl::kExitConfigMissing;

    tsl::NullStatusSink status;
    auto doc = std::make_unique<tsl::CTSLDoc>(prompter, status);
    if (request)
        tsl::openLevelOrStartNew(*doc, request->levelPath);

    QMainWindow window;
    window.setWindowTitle(QString::fromLatin1(("Fennick - " + doc->title()).c_str()));
    window.resize(1024, 768);
    window.show();
    return app.exec();
}
