#pragma once
// Setting or changing the level password (command 32963): the flows around
// the "Set Level Password" (258) and "Change Level Password" (261) dialogs,
// with their messages. The dialogs themselves are behind PasswordDialogs so
// the flows can be tested without windows.
#include <cstdint>
#include <optional>
#include <string>

namespace tsl {

class FrameDocument;
class Prompter;

struct NewPasswordEntry {
    std::string password;
    std::string confirmation;
};

struct ChangePasswordEntry {
    std::string oldPassword;
    std::string newPassword;
    std::string confirmation;
};

class PasswordDialogs {
public:
    virtual ~PasswordDialogs() = default;
    // Dialog 258; nothing on Cancel.
    virtual std::optional<NewPasswordEntry> askNewPassword() = 0;
    // Dialog 261; nothing on Cancel.
    virtual std::optional<ChangePasswordEntry> askChangePassword() = 0;
};

extern const char* const kPasswordNotConfirmed;
extern const char* const kPasswordNotOld;

// Runs the command on the document; returns true when the hash was set.
bool runPasswordCommand(FrameDocument& document, PasswordDialogs& dialogs, Prompter& prompter);

} // namespace tsl
