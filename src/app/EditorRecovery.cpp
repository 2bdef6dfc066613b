// The editor's side of autosave: starting it with the user's setting, the
// Edit menu's interval, and the start-up offer of recovery files.
#include "app/EditorApplication.h"

#include "app/AutosaveDriver.h"
#include "app/MainWindow.h"
#include "app/QtText.h"
#include "app/RecoveryDialog.h"
#include "app/RecoveryLocation.h"
#include "commands/CommandIds.h"
#include "level/LevelDocument.h"

#include <QInputDialog>

namespace tsl {

void EditorApplication::startAutosave()
{
    autosave_ = std::make_unique<AutosaveDriver>(*document_, appRecoveryFolder(), *env_.clock, *env_.settings,
                                                 [this](const std::string& text) { frame_->setStatus(text); });
    frame_->setCommandHandler(cmd::AutosaveInterval, [this] {
        bool ok = false;
        const int seconds = QInputDialog::getInt(frame_.get(), QStringLiteral("Autosave"),
                                                 QStringLiteral("Save a recovery copy of a changed level every "
                                                                "(seconds, 0 = never):"),
                                                 autosave_->intervalSeconds(), 0, 24 * 60 * 60, 30, &ok);
        if (ok)
            autosave_->setIntervalSeconds(seconds);
    });
}

void EditorApplication::offerRecovery()
{
    Autosaver& autosaver = autosave_->autosaver();
    std::vector<RecoveryEntry> entries = autosaver.folder().abandonedEntries();
    if (entries.empty())
        return;
    // Opens the copy as the level it was made from, and counts it as changed.
    // The note naming the original file is a file anyone could have written:
    // Save writes there only when the user agrees to the path shown.
    auto recover = [this, &autosaver](const RecoveryEntry& entry) {
        if (!document_->openLevel(entry.levelPath))
            return false;
        const std::string original = entry.note ? entry.note->originalPath : std::string();
        // A path that is not an ordinary file of the user's (a link, a file
        // that may not be written, ...) is kept only by a deliberate Yes:
        // Enter answers No there.
        const PromptAnswer enter = originalPathRemark(original).empty() ? PromptAnswer::Yes : PromptAnswer::No;
        const bool keep = !original.empty()
            && env_.prompter->askWithDefault(confirmOriginalPathText(original), PromptButtons::YesNo,
                                             PromptIcon::Question, enter)
                   == PromptAnswer::Yes;
        document_->setPathName(keep ? original : std::string());
        document_->setModified(true);
        autosaver.adopt(entry);
        frame_->refreshAllViews();
        frame_->levelShown();
        frame_->updateTitle();
        return true;
    };
    RecoveryDialog dialog(autosaver.folder(), std::move(entries), recover, frame_.get());
    if (env_.recoveryDialog)
        env_.recoveryDialog(dialog);
    else
        dialog.exec();
}

} // namespace tsl
