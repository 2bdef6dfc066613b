#pragma once
// The dialogs are laid out in dialog units: a quarter of the font's average
// character width across, an eighth of its height down.
#include <QFont>
#include <QFontMetrics>
#include <QRect>
#include <QString>

namespace tsl {

class DialogUnits {
public:
    explicit DialogUnits(const QFont& font)
    {
        const QFontMetrics metrics(font);
        baseX_ = (metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) /
                      26 + 1) / 2;
        baseY_ = metrics.height();
    }
    int x(int units) const { return units * baseX_ / 4; }
    int y(int units) const { return units * baseY_ / 8; }
    QRect rect(int left, int top, int width, int height) const
    {
        return QRect(x(left), y(top), x(width), y(height));
    }

private:
    int baseX_ = 6;
    int baseY_ = 13;
};

} // namespace tsl
