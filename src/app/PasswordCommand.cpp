/*
 * Runs the level password command against the hash stored in the document, through injected
 * dialogs and a prompter. With no password set, it asks for a new password and its confirmation
 * until they match or the dialog is cancelled. Otherwise it asks for the old, new and confirmed
 * passwords and hashes the old one to check it. Returns true only when a new hash was stored.
 */
#include "app/PasswordCommand.h"

#include "app/FrameDocument.h"
#include "level/PasswordHash.h"
#include "platform/Prompter.h"

namespace tsl {

const char* const kPasswordNotConfirmed =
    "The password you entered is not the same as your \"confirmed\" password.\n\nPlease make sure you typed "
    "everything correctly and retry.";
const char* const kPasswordNotOld =
    "The password you entered is not the old password.\n\nPlease make sure you type your old password correctly.";

bool runPasswordCommand(FrameDocument& document, PasswordDialogs& dialogs, Prompter& prompter)
{
    if (document.passwordHash() == NoPassword) {
        for (;;) {
            const std::optional<NewPasswordEntry> entry = dialogs.askNewPassword();
            if (!entry)
                return false;
            if (entry->password == entry->confirmation) {
                document.setPasswordHash(passwordHashOf(entry->password));
                return true;
            }
            prompter.message(kPasswordNotConfirmed, PromptIcon::Warning);
        }
    }
    for (;;) {
        const std::optional<ChangePasswordEntry> entry = dialogs.askChangePassword();
        if (!entry)
            return false;
        // Only the hash is stored, so the old password is checked by hashing it. A mismatch shows
        // a Stop message and asks again before the confirmation is looked at.
        if (passwordHashOf(entry->oldPassword) != document.passwordHash()) {
            prompter.message(kPasswordNotOld, PromptIcon::Stop);
            continue;
        }
        if (entry->newPassword != entry->confirmation) {
            prompter.message(kPasswordNotConfirmed, PromptIcon::Warning);
            continue;
        }
        document.setPasswordHash(passwordHashOf(entry->newPassword));
        return true;
    }
}

} // namespace tsl
