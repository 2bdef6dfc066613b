/*
 * Checks the password command against scripted dialog answers. The command picks the set dialog or
 * the change dialog from the document's current hash. It asks again after each mismatch it reports
 * through the prompter, and stores the hash of the accepted password. ScriptedPasswordDialogs
 * plays each queued answer once, cancels once its queue is empty, and counts every time a dialog
 * is asked for.
 */
#include "FakeFrameDocument.h"
#include "app/PasswordCommand.h"
#include "level/PasswordHash.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

namespace tsl {
namespace {

// Each ask counts as shown even when it cancels; an empty queue answers std::nullopt, which the
// command takes as Cancel.
class ScriptedPasswordDialogs : public PasswordDialogs {
public:
    std::deque<std::optional<NewPasswordEntry>> newEntries;
    std::deque<std::optional<ChangePasswordEntry>> changeEntries;
    int newShown = 0, changeShown = 0;

    std::optional<NewPasswordEntry> askNewPassword() override
    {
        ++newShown;
        if (newEntries.empty())
            return std::nullopt;
        auto e = newEntries.front();
        newEntries.pop_front();
        return e;
    }
    std::optional<ChangePasswordEntry> askChangePassword() override
    {
        ++changeShown;
        if (changeEntries.empty())
            return std::nullopt;
        auto e = changeEntries.front();
        changeEntries.pop_front();
        return e;
    }
};

TEST(PasswordCommand, SettingAPasswordRetriesUntilConfirmed)
{
    test::FakeFrameDocument document;
    test::ScriptedPrompter prompter;
    ScriptedPasswordDialogs dialogs;
    // The first entry's confirmation differs ("secert"), so one mismatch message is shown and the
    // dialog is asked again; the second entry matches.
    dialogs.newEntries = {NewPasswordEntry{"secret", "secert"}, NewPasswordEntry{"secret", "secret"}};
    EXPECT_TRUE(runPasswordCommand(document, dialogs, prompter));
    EXPECT_EQ(dialogs.newShown, 2);
    EXPECT_EQ(dialogs.changeShown, 0);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text,
              "The password you entered is not the same as your \"confirmed\" password.\n\nPlease make sure you "
              "typed everything correctly and retry.");
    EXPECT_EQ(document.hash, passwordHashOf("secret"));
    // The stored hash must fit in 24 bits.
    EXPECT_LE(document.hash, 0xFFFFFFu);
}

TEST(PasswordCommand, CancelLeavesTheLevelAlone)
{
    test::FakeFrameDocument document;
    test::ScriptedPrompter prompter;
    ScriptedPasswordDialogs dialogs;
    // With no queued answers the first dialog cancels at once, and the hash must stay as the fake
    // document holds it.
    EXPECT_FALSE(runPasswordCommand(document, dialogs, prompter));
    EXPECT_EQ(document.hash, 0xBABEu);

    document.hash = passwordHashOf("old");
    EXPECT_FALSE(runPasswordCommand(document, dialogs, prompter));
    // Only one change dialog was counted over both calls, so the first call, on the fake's
    // starting hash, asked for a new password instead.
    EXPECT_EQ(dialogs.changeShown, 1);
    EXPECT_EQ(document.hash, passwordHashOf("old"));
    EXPECT_TRUE(prompter.shown.empty());
}

TEST(PasswordCommand, ChangingChecksTheOldPasswordThenTheConfirmation)
{
    test::FakeFrameDocument document;
    document.hash = passwordHashOf("old");
    test::ScriptedPrompter prompter;
    ScriptedPasswordDialogs dialogs;
    // A wrong old password first (a Stop message), then a mismatched confirmation, then a valid
    // change: three dialogs and two messages.
    dialogs.changeEntries = {ChangePasswordEntry{"wrong", "new", "new"}, ChangePasswordEntry{"old", "new", "nwe"},
                             ChangePasswordEntry{"old", "new", "new"}};
    EXPECT_TRUE(runPasswordCommand(document, dialogs, prompter));
    EXPECT_EQ(dialogs.changeShown, 3);
    ASSERT_EQ(prompter.shown.size(), 2u);
    EXPECT_EQ(prompter.shown[0].text,
              "The password you entered is not the old password.\n\nPlease make sure you type your old password "
              "correctly.");
    EXPECT_EQ(prompter.shown[0].icon, PromptIcon::Stop);
    EXPECT_EQ(prompter.shown[1].text, kPasswordNotConfirmed);
    EXPECT_EQ(document.hash, passwordHashOf("new"));
}

} // namespace
} // namespace tsl
