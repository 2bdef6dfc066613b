#pragma once
// The dialogs show names from tileset lists and configuration files, which
// are 8-bit bytes: Latin-1 both ways keeps every byte.
#include <QString>
#include <QValidator>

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

// A field whose text goes into a file of 8-bit bytes takes only the
// characters Latin-1 has: any other would be saved as '?'.
class Latin1Validator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        for (QChar c : input)
            if (c.unicode() > 0xFF)
                return Invalid;
        return Acceptable;
    }
};

} // namespace tsl
