/*
 * Asks the user for a level file to open, or a name to save under, through the standard file
 * dialogs filtered by the session's level filter.
 */
#include "app/QtFileChooser.h"

#include "app/QtText.h"

#include <QFileDialog>

namespace tsl {

std::optional<std::string> QtFileChooser::chooseLevelToOpen()
{
    const QString path = QFileDialog::getOpenFileName(parent_, QStringLiteral("Open"), QString(),
                                                      QString::fromLatin1(DocumentSession::kFileFilter));
    // The dialog returns an empty path on Cancel, which becomes no answer.
    if (path.isEmpty())
        return std::nullopt;
    return fromQt(path);
}

std::optional<std::string> QtFileChooser::chooseLevelToSave(const std::string& suggestedName)
{
    // The suggested name is where the save dialog starts.
    const QString path = QFileDialog::getSaveFileName(parent_, QStringLiteral("Save As"), toQt(suggestedName),
                                                      QString::fromLatin1(DocumentSession::kFileFilter));
    if (path.isEmpty())
        return std::nullopt;
    return fromQt(path);
}

} // namespace tsl
