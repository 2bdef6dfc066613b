#pragma once
// The compiler's log in its read-only text box. The log text ends every line
// with CR CR LF; the box shows them as line breaks. Each time a line is added
// the box shows the whole text again and moves on by one line from the line
// that was on top, so the newest lines stay in view while the log grows one
// line at a time; the caret stays where it was, with no selection.
#include <string>

class QPlainTextEdit;
class QString;

namespace tsl {

QString compilerLogDisplayText(const std::string& logText);
void showCompilerLog(QPlainTextEdit& box, const std::string& logText);

} // namespace tsl
