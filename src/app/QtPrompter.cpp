/*
 * Shows the Prompter's messages and questions as Qt message boxes over the parent widget, and asks
 * for a protected level's password with dialog 260. The three toQt overloads map the platform
 * enums onto Qt icons and buttons. ask and askWithDefault both go through askBox, and they differ
 * only in whether a default button is set.
 */
#include "app/QtPrompter.h"

#include "app/PasswordDialogsQt.h"
#include "app/QtText.h"

#include <QMainWindow>
#include <QMessageBox>
#include <QStatusBar>

#include <memory>

namespace tsl {

namespace {

QMessageBox::Icon toQt(PromptIcon icon)
{
    switch (icon) {
    case PromptIcon::Information: return QMessageBox::Information;
    case PromptIcon::Warning: return QMessageBox::Warning;
    case PromptIcon::Stop: return QMessageBox::Critical;
    case PromptIcon::Question: return QMessageBox::Question;
    case PromptIcon::None: break;
    }
    // None, and any value outside the enum, shows no icon.
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons toQt(PromptButtons buttons)
{
    switch (buttons) {
    case PromptButtons::Ok: return QMessageBox::Ok;
    case PromptButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case PromptButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case PromptButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    // A value outside the enum falls back to a single OK button.
    return QMessageBox::Ok;
}

QMessageBox::StandardButton toQt(PromptAnswer answer)
{
    switch (answer) {
    case PromptAnswer::Ok: return QMessageBox::Ok;
    case PromptAnswer::Cancel: return QMessageBox::Cancel;
    case PromptAnswer::Yes: return QMessageBox::Yes;
    case PromptAnswer::No: return QMessageBox::No;
    }
    // A value outside the enum gives NoButton.
    return QMessageBox::NoButton;
}

} // namespace

void QtPrompter::message(const std::string& text, PromptIcon icon)
{
    QMessageBox box(toQt(icon), QStringLiteral("Tessellate"), tsl::toQt(text), QMessageBox::Ok, parent_);
    box.exec();
}

PromptAnswer QtPrompter::ask(const std::string& text, PromptButtons buttons, PromptIcon icon)
{
    return askBox(text, buttons, icon, std::nullopt);
}

PromptAnswer QtPrompter::askWithDefault(const std::string& text, PromptButtons buttons, PromptIcon icon,
                                        PromptAnswer enterAnswer)
{
    return askBox(text, buttons, icon, enterAnswer);
}

PromptAnswer QtPrompter::askBox(const std::string& text, PromptButtons buttons, PromptIcon icon,
                                std::optional<PromptAnswer> enterAnswer)
{
    QMessageBox box(toQt(icon), QStringLiteral("Tessellate"), tsl::toQt(text), toQt(buttons), parent_);
    // With a default set, the Enter key picks that answer; without one, the box chooses its own
    // default.
    if (enterAnswer)
        box.setDefaultButton(toQt(*enterAnswer));
    switch (box.exec()) {
    case QMessageBox::Yes: return PromptAnswer::Yes;
    case QMessageBox::No: return PromptAnswer::No;
    case QMessageBox::Ok: return PromptAnswer::Ok;
    default: return PromptAnswer::Cancel; // Cancel, Escape and closing the box
    }
}

std::optional<std::string> QtPrompter::askPassword()
{
    std::unique_ptr<PasswordDialog> dialog(makeProtectedPasswordDialog(parent_));
    if (dialog->exec() != QDialog::Accepted)
        return std::nullopt;
    // The protected dialog has a single field, so index 0 is the password.
    return dialog->values()[0];
}

void QtPrompter::note(const std::string& text)
{
    auto* window = qobject_cast<QMainWindow*>(parent_);
    // When there is no main window to hold a status bar, including when no parent was set, the
    // note is shown as an information box instead.
    if (!window) {
        message(text, PromptIcon::Information);
        return;
    }
    // Shown for kNoteMilliseconds, which is 30000 ms or 30 seconds, and then cleared.
    window->statusBar()->showMessage(tsl::toQt(text), kNoteMilliseconds);
}

} // namespace tsl
