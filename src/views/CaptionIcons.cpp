/*
 * Each caption icon id is drawn as a small vector picture centred on its rect, with a 1.5-pixel
 * antialiased pen in the caller's colour and no fill. drawCaptionIcon saves the painter and picks
 * the shape by id, falling back to a numeral for the layer ids and to a dot for any other id. It
 * then restores the painter so the pen, brush and render hint do not leak into the rest of the
 * caption.
 */
#include "views/CaptionIcons.h"

#include "views/ViewResources.h"

#include <QPainterPath>

namespace tsl {

namespace {

// Text icons use arialFont at a fixed pixel height, bold or normal, centred in rect.
void drawText(QPainter& painter, const QRect& rect, const QString& text, int pixelHeight, bool bold)
{
    painter.setFont(arialFont(pixelHeight, bold ? QFont::Bold : QFont::Normal));
    painter.drawText(rect, Qt::AlignCenter, text);
}

void drawMagnifier(QPainter& painter, const QRect& rect, bool plus)
{
    // The lens centre sits one up and left of the rect's centre to leave room for the handle,
    // which runs from 3 to 6 down and right. The minus bar is always drawn, and plus adds its
    // upright.
    const QPoint c = rect.center() - QPoint(1, 1);
    painter.drawEllipse(c, 4, 4);
    painter.drawLine(c + QPoint(3, 3), c + QPoint(6, 6));
    painter.drawLine(c + QPoint(-2, 0), c + QPoint(2, 0));
    if (plus)
        painter.drawLine(c + QPoint(0, -2), c + QPoint(0, 2));
}

} // namespace

void drawCaptionIcon(QPainter& painter, int iconId, const QRect& rect, const QColor& colour)
{
    painter.save();
    painter.setPen(QPen(colour, 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QPoint c = rect.center();
    switch (iconId) {
    case IconHelp:
        drawText(painter, rect, QStringLiteral("?"), 14, true);
        break;
    case IconZoomIn:
        drawMagnifier(painter, rect, true);
        break;
    case IconZoomOut:
        drawMagnifier(painter, rect, false);
        break;
    case IconLayerProperties:
        painter.drawRect(QRect(c - QPoint(5, 4), QSize(10, 8)));
        painter.drawLine(c + QPoint(-3, -1), c + QPoint(3, -1));
        painter.drawLine(c + QPoint(-3, 2), c + QPoint(1, 2));
        break;
    case IconSearchReplace: {
        // A small magnifier over a two-way arrow: find, then swap.
        const QPoint lens = c + QPoint(-1, -3);
        painter.drawEllipse(lens, 3, 3);
        painter.drawLine(lens + QPoint(2, 2), lens + QPoint(4, 4));
        const QPoint left = c + QPoint(-6, 5), right = c + QPoint(6, 5);
        painter.drawLine(left, right);
        painter.drawLine(left, left + QPoint(2, -2));
        painter.drawLine(left, left + QPoint(2, 2));
        painter.drawLine(right, right + QPoint(-2, -2));
        painter.drawLine(right, right + QPoint(-2, 2));
        break;
    }
    case IconErase: {
        QPainterPath path;
        path.moveTo(c + QPoint(-6, 3));
        path.lineTo(c + QPoint(0, -4));
        path.lineTo(c + QPoint(5, 0));
        path.lineTo(c + QPoint(0, 5));
        path.closeSubpath();
        painter.drawPath(path);
        break;
    }
    case IconTilesetManager:
        // The grid is three by two cells of 6 by 5 at steps of 8 and 7, spanning from 12 left to
        // 10 right of the centre.
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 2; ++j)
                painter.drawRect(QRect(c.x() - 12 + 8 * i, c.y() - 6 + 7 * j, 6, 5));
        break;
    case IconDelete:
        painter.drawLine(c + QPoint(-4, -4), c + QPoint(4, 4));
        painter.drawLine(c + QPoint(-4, 4), c + QPoint(4, -4));
        break;
    default:
        // Layer ids draw their layer number, so IconLayer1 + 2 draws 3.
        if (iconId >= IconLayer1 && iconId <= IconLayer8)
            drawText(painter, rect, QString::number(iconId - IconLayer1 + 1), 13, true);
        else
            painter.drawEllipse(c, 2, 2);
        break;
    }
    painter.restore();
}

} // namespace tsl
