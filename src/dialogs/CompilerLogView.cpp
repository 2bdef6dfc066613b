/*
 * Shows the compiler log's whole text again in a plain text box, with each CR CR LF made a line
 * break. It then restores the caret and scrolls one line past the line that was on top.
 */
#include "dialogs/CompilerLogView.h"

#include "dialogs/DialogText.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>

#include <algorithm>

namespace tsl {

QString compilerLogDisplayText(const std::string& logText)
{
    QString text = dialogText(logText);
    text.replace(QStringLiteral("\r\r\n"), QStringLiteral("\n"));
    return text;
}

void showCompilerLog(QPlainTextEdit& box, const std::string& logText)
{
    QScrollBar& scroll = *box.verticalScrollBar();
    const int previousTop = scroll.value();
    const int caret = box.textCursor().position();

    // Painting is held off until the caret and scroll position are restored, so the new text shows
    // only in its final place.
    box.setUpdatesEnabled(false);
    box.setPlainText(compilerLogDisplayText(logText));
    QTextCursor cursor = box.textCursor();
    // The old caret is clamped to the new text's last position in case the text is shorter.
    cursor.setPosition(std::min(caret, box.document()->characterCount() - 1));
    box.setTextCursor(cursor);
    // Without wrapping the scroll bar counts lines.
    scroll.setValue(previousTop + 1);
    box.setUpdatesEnabled(true);
    box.viewport()->update();
}

} // namespace tsl
