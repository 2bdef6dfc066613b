#pragma once
// Texts in level, tileset and configuration files are 8-bit bytes; the UI
// converts with Latin-1 both ways so every byte survives.
#include <QString>

#include <string>

namespace tsl {

inline QString toQt(const std::string& text)
{
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

inline std::string fromQt(const QString& text)
{
    return text.toLatin1().toStdString();
}

} // namespace tsl
