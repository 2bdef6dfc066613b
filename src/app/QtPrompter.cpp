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
    return QMessageBox::Ok;
}

} // namespace

void QtPrompter::message(const std::string& text, PromptIcon icon)
{
    QMessageBox box(toQt(icon), QStringLiteral("Tessellate"), tsl::toQt(text), QMessageBox::Ok, parent_);
    box.exec();
}

PromptAnswer QtPrompter::ask(const std::string& text, PromptButtons buttons, PromptIcon icon)
{
    QMessageBox box(toQt(icon), QStringLiteral("Tessellate"), tsl::toQt(text), toQt(buttons), parent_);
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
    return dialog->values()[0];
}

void QtPrompter::note(const std::string& text)
{
    auto* window = qobject_cast<QMainWindow*>(parent_);
    if (!window) {
        message(text, PromptIcon::Information);
        return;
    }
    window->statusBar()->showMessage(tsl::toQt(text), kNoteMilliseconds);
}

} // namespace tsl
