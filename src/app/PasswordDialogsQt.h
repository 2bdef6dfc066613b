#pragma once
// The three password dialogs: "Set Level Password" (258), "Change Level
// Password" (261) and "Protected Level Password" (260, asked by the level
// reader).
#include "app/PasswordCommand.h"

#include <QDialog>

#include <optional>
#include <string>
#include <vector>

class QLineEdit;

namespace tsl {

// One modal dialog with an explanation and a few password fields.
class PasswordDialog : public QDialog {
    Q_OBJECT
public:
    PasswordDialog(QWidget* parent, int resourceId, const QString& title, const QString& text,
                   const std::vector<QString>& labels);
    std::vector<std::string> values() const;
    QLineEdit* field(int index) const { return fields_[index]; }
    int resourceId() const { return resourceId_; }

private:
    int resourceId_;
    std::vector<QLineEdit*> fields_;
};

PasswordDialog* makeSetPasswordDialog(QWidget* parent);       // 258
PasswordDialog* makeChangePasswordDialog(QWidget* parent);    // 261
PasswordDialog* makeProtectedPasswordDialog(QWidget* parent); // 260

class QtPasswordDialogs : public PasswordDialogs {
public:
    explicit QtPasswordDialogs(QWidget* parent) : parent_(parent) {}
    std::optional<NewPasswordEntry> askNewPassword() override;
    std::optional<ChangePasswordEntry> askChangePassword() override;

private:
    QWidget* parent_;
};

} // namespace tsl
