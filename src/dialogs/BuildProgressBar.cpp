/*
 * Draws a progress bar whose finished and remaining parts each paint the same text in their own
 * colours. setProgress clamps the value to 0..1 and schedules a repaint only when the value or the
 * text differs. paintEvent splits the area inside the 2-pixel sunken edge at the value's share of
 * its width.
 */
#include "dialogs/BuildProgressBar.h"

#include <QPainter>
#include <qdrawutil.h>

#include <algorithm>
#include <cmath>

namespace tsl {

namespace {
constexpr int EdgeWidth = 2;
}

BuildProgressBar::BuildProgressBar(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void BuildProgressBar::setProgress(double value, const QString& text)
{
    // Clamped before the comparison, so 1.5 after 1.0 counts as no change and causes no repaint.
    value = std::clamp(value, 0.0, 1.0);
    if (value == value_ && text == text_)
        return;
    value_ = value;
    text_ = text;
    update();
}

QRect BuildProgressBar::innerRect() const
{
    return rect().adjusted(EdgeWidth, EdgeWidth, -EdgeWidth, -EdgeWidth);
}

QSize BuildProgressBar::sizeHint() const
{
    // One text line, plus the text's top inset and the edge taken twice, so the text has the same
    // room below as above.
    return QSize(240, fontMetrics().height() + 2 * (TextTop + EdgeWidth));
}

void BuildProgressBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    qDrawShadePanel(&painter, rect(), palette(), true, EdgeWidth);
    const QRect inner = innerRect();
    // Rounded down: 0.5 of a 201-pixel inner width gives a 100-pixel done part and a 101-pixel
    // rest.
    const int split = int(std::floor(value_ * inner.width()));
    const QRect done(inner.left(), inner.top(), split, inner.height());
    const QRect rest(inner.left() + split, inner.top(), inner.width() - split, inner.height());
    const QRect textRect = inner.adjusted(TextLeft, TextTop, 0, 0);

    // Each part draws the whole text clipped to itself, so a letter the bar's
    // end crosses shows in both colours.
    auto drawPart = [&](const QRect& part, const QColor& fill, const QColor& ink) {
        if (part.isEmpty())
            return;
        painter.save();
        painter.setClipRect(part);
        painter.fillRect(part, fill);
        painter.setPen(ink);
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignTop, text_);
        painter.restore();
    };
    drawPart(done, Qt::black, Qt::white);
    drawPart(rest, palette().color(QPalette::Button), Qt::black);
}

} // namespace tsl
