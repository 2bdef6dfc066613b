#pragma once
// The dialogs show names from tileset lists and configuration files, which
// are 8-bit bytes: Latin-1 both ways keeps every byte.
#include <QString>

#include <string>

namespace tsl {

inline QString dialogText(const std::string& text)
{
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

inline std::string fromDialogText(const QString& text)
{
    return text.toLatin1().toStdString();
}

} // namespace tsl
