/*
 * Checks the Qt password dialogs. Each factory builds a dialog with its resource id, title, intro
 * text and hidden fields. QtPrompter and QtPasswordDialogs each run one of these dialogs modally
 * and turn its fields into their results. answerNextDialog queues an answer for the next modal
 * PasswordDialog before the call that opens it, either filling the fields by index in order or
 * cancelling.
 */
#include "app/PasswordDialogsQt.h"
#include "app/QtPrompter.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace tsl {
namespace {

// Answers the next modal password dialog: fills its fields and presses OK,
// or presses Cancel when `values` is empty.
void answerNextDialog(std::vector<QString> values, int* shownId = nullptr, QString* shownTitle = nullptr)
{
    // Runs once the dialog's own modal loop is turning, since each asking call below blocks until
    // its dialog closes.
    QTimer::singleShot(0, [values, shownId, shownTitle] {
        auto* dialog = qobject_cast<PasswordDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        if (shownId)
            *shownId = dialog->resourceId();
        if (shownTitle)
            *shownTitle = dialog->windowTitle();
        if (values.empty()) {
            dialog->reject();
            return;
        }
        // Values go to fields 0, 1, 2 in the order the dialog numbers them.
        for (std::size_t i = 0; i < values.size(); ++i)
            dialog->field(int(i))->setText(values[i]);
        dialog->accept();
    });
}

TEST(PasswordDialogs, TheThreeDialogsCarryTheirTexts)
{
    struct Case {
        std::function<PasswordDialog*(QWidget*)> make;
        int id;
        const char* title;
        const char* text;
        std::vector<const char*> labels;
    };
    // The ids are 258 for setting a password, 261 for changing it and 260 for entering a protected
    // level's password.
    const Case cases[] = {
        {makeSetPasswordDialog, 258, "Set Level Password",
         "Please enter the password for your level. Don't forget your password - there is no recovery option.",
         {"&Password", "&Confirm password"}},
        {makeChangePasswordDialog, 261, "Change Level Password",
         "Please enter the old and the new password for your level. Don't forget your password - there is no "
         "recovery.",
         {"&Old password", "&New password", "&Confirm new password"}},
        {makeProtectedPasswordDialog, 260, "Protected Level Password",
         "Please enter the password that is required to edit this level. If you do not know the password, press "
         "'Cancel'.",
         {"&Password"}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<PasswordDialog> dialog(c.make(nullptr));
        EXPECT_EQ(dialog->resourceId(), c.id);
        EXPECT_EQ(dialog->windowTitle().toStdString(), c.title);
        std::vector<std::string> texts;
        // Collects every label's text so that the intro and each field label can be found as exact
        // strings, with the accelerator & included.
        for (QLabel* label : dialog->findChildren<QLabel*>())
            texts.push_back(label->text().toStdString());
        EXPECT_NE(std::find(texts.begin(), texts.end(), c.text), texts.end()) << c.id;
        for (const char* label : c.labels)
            EXPECT_NE(std::find(texts.begin(), texts.end(), label), texts.end()) << label;
        // Fields are numbered like their labels, one field per label.
        for (std::size_t i = 0; i < c.labels.size(); ++i)
            EXPECT_EQ(dialog->field(int(i))->echoMode(), QLineEdit::Password); // typed text stays hidden
    }
}

TEST(PasswordDialogs, LevelReaderRequestGoesToDialog260)
{
    QtPrompter prompter;
    int shown = 0;
    answerNextDialog({QStringLiteral("s\u00e9cret")}, &shown);
    // askPassword returns the typed text as Latin-1, so the é typed as U+00E9 comes back as the
    // single byte 0xE9 followed by "cret".
    EXPECT_EQ(prompter.askPassword(), std::optional<std::string>("s\xe9" "cret")); // Latin-1 bytes
    EXPECT_EQ(shown, 260);
    // An empty list cancels, and askPassword then gives std::nullopt.
    answerNextDialog({});
    EXPECT_EQ(prompter.askPassword(), std::nullopt);
}

TEST(PasswordDialogs, SetAndChangeDialogsReturnWhatWasTyped)
{
    QtPasswordDialogs dialogs(nullptr);
    int shown = 0;
    // The two differing values come back unchecked; comparing them is left to the password
    // command.
    answerNextDialog({QStringLiteral("a"), QStringLiteral("b")}, &shown);
    const std::optional<NewPasswordEntry> entry = dialogs.askNewPassword();
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->password, "a");
    EXPECT_EQ(entry->confirmation, "b");
    EXPECT_EQ(shown, 258);

    answerNextDialog({QStringLiteral("old"), QStringLiteral("new"), QStringLiteral("new2")}, &shown);
    const std::optional<ChangePasswordEntry> change = dialogs.askChangePassword();
    ASSERT_TRUE(change);
    EXPECT_EQ(change->oldPassword, "old");
    EXPECT_EQ(change->newPassword, "new");
    EXPECT_EQ(change->confirmation, "new2");
    EXPECT_EQ(shown, 261);

    // Cancelling the change dialog yields an empty optional.
    answerNextDialog({});
    EXPECT_FALSE(dialogs.askChangePassword());
}

} // namespace
} // namespace tsl
