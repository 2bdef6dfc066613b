/*
 * Builds the modal password dialogs with Qt and turns their answers into the entry structs that
 * the password flows read. One PasswordDialog class serves every dialog: the factories differ only
 * in resource id, title, explanation and field labels, and values() returns the fields' texts in
 * label order. QtPasswordDialogs creates a dialog for each question, runs it modally and deletes
 * it on return, so nothing is kept between questions.
 */
#include "app/PasswordDialogsQt.h"

#include "app/QtText.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <memory>

namespace tsl {

PasswordDialog::PasswordDialog(QWidget* parent, int resourceId, const QString& title, const QString& text,
                               const std::vector<QString>& labels)
    : QDialog(parent), resourceId_(resourceId)
{
    setWindowTitle(title);
    // The object name carries the resource id, such as "dialog258", so the dialog can be found by
    // it.
    setObjectName(QStringLiteral("dialog%1").arg(resourceId));
    auto* layout = new QVBoxLayout(this);
    auto* explanation = new QLabel(text);
    explanation->setWordWrap(true);
    layout->addWidget(explanation);
    auto* form = new QFormLayout;
    for (const QString& label : labels) {
        auto* field = new QLineEdit;
        field->setEchoMode(QLineEdit::Password);
        auto* caption = new QLabel(label);
        // The buddy makes the label's "&" mnemonic, such as Alt+P for "&Password", move the focus
        // to this field.
        caption->setBuddy(field);
        form->addRow(caption, field);
        // fields_ keeps the order of labels, and both values() and field(index) rely on that
        // order.
        fields_.push_back(field);
    }
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    setMinimumWidth(380);
}

std::vector<std::string> PasswordDialog::values() const
{
    std::vector<std::string> result;
    for (const QLineEdit* field : fields_)
        result.push_back(fromQt(field->text()));
    return result;
}

PasswordDialog* makeSetPasswordDialog(QWidget* parent)
{
    return new PasswordDialog(parent, 258, QStringLiteral("Set Level Password"),
                              QStringLiteral("Please enter the password for your level. Don't forget your "
                                             "password - there is no recovery option."),
                              {QStringLiteral("&Password"), QStringLiteral("&Confirm password")});
}

PasswordDialog* makeChangePasswordDialog(QWidget* parent)
{
    return new PasswordDialog(parent, 261, QStringLiteral("Change Level Password"),
                              QStringLiteral("Please enter the old and the new password for your level. Don't "
                                             "forget your password - there is no recovery."),
                              {QStringLiteral("&Old password"), QStringLiteral("&New password"),
                               QStringLiteral("&Confirm new password")});
}

PasswordDialog* makeProtectedPasswordDialog(QWidget* parent)
{
    return new PasswordDialog(parent, 260, QStringLiteral("Protected Level Password"),
                              QStringLiteral("Please enter the password that is required to edit this level. If "
                                             "you do not know the password, press 'Cancel'."),
                              {QStringLiteral("&Password")});
}

std::optional<NewPasswordEntry> QtPasswordDialogs::askNewPassword()
{
    std::unique_ptr<PasswordDialog> dialog(makeSetPasswordDialog(parent_));
    if (dialog->exec() != QDialog::Accepted)
        return std::nullopt;
    const std::vector<std::string> v = dialog->values();
    // The set dialog has exactly two fields, so v[0] is the password and v[1] its confirmation.
    return NewPasswordEntry{v[0], v[1]};
}

std::optional<ChangePasswordEntry> QtPasswordDialogs::askChangePassword()
{
    std::unique_ptr<PasswordDialog> dialog(makeChangePasswordDialog(parent_));
    if (dialog->exec() != QDialog::Accepted)
        return std::nullopt;
    const std::vector<std::string> v = dialog->values();
    // Three fields in label order: the old password, the new one, then its confirmation.
    return ChangePasswordEntry{v[0], v[1], v[2]};
}

} // namespace tsl
