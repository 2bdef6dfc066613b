// Painting of the frame that every canvas view draws itself: caption strip
// with title and controls, borders, scrollbars, and the open drop-down list.
#include "views/CanvasView.h"

#include "views/CaptionIcons.h"
#include "views/ViewResources.h"

#include <QPaintEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>

namespace tsl {

namespace {

// Palette of the frame. The caption takes the second background while the view is hot. The lit
// yellow also marks a gliding scroll arrow, a toggle that is on and the selected row of an open
// drop-down list.
const QColor kCaptionBackground(46, 52, 84);
const QColor kCaptionBackgroundHot(64, 76, 132);
const QColor kTitleColour(255, 240, 255);
const QColor kBorderColour(92, 96, 112);
const QColor kTrackColour(58, 60, 68);
const QColor kThumbColour(136, 140, 156);
const QColor kArrowFace(96, 100, 116);
const QColor kArrowGlyph(220, 222, 230);
const QColor kArrowLit(255, 214, 64);
const QColor kControlHover(96, 110, 176);
const QColor kControlPressed(30, 34, 60);
const QColor kCanvasBackground(24, 24, 28);

// A ViewRect becomes Qt's left, top, width, height form through its own width() and height().
QRect toQRect(const ViewRect& r)
{
    return QRect(r.left, r.top, r.width(), r.height());
}

enum class ArrowDirection { Up, Down, Left, Right };

// An empty rect, an arrow the frame does not show, paints nothing. The outline is one pixel
// smaller on the right and bottom because a 1-pixel pen in drawRect reaches one past them. The
// triangle sits on the centre: for Up its base runs from 4 left to 4 right, 2 below, and its tip
// is 3 above. The brush is reset afterwards so later drawRect calls stay hollow.
void paintArrow(QPainter& painter, const QRect& rect, ArrowDirection direction, bool lit)
{
    if (rect.isEmpty())
        return;
    painter.fillRect(rect, kArrowFace);
    painter.setPen(kBorderColour.lighter(130));
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    const QPoint c = rect.center();
    QPolygon triangle;
    switch (direction) {
    case ArrowDirection::Up: triangle << c + QPoint(-4, 2) << c + QPoint(4, 2) << c + QPoint(0, -3); break;
    case ArrowDirection::Down: triangle << c + QPoint(-4, -2) << c + QPoint(4, -2) << c + QPoint(0, 3); break;
    case ArrowDirection::Left: triangle << c + QPoint(2, -4) << c + QPoint(2, 4) << c + QPoint(-3, 0); break;
    case ArrowDirection::Right: triangle << c + QPoint(-2, -4) << c + QPoint(-2, 4) << c + QPoint(3, 0); break;
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(lit ? kArrowLit : kArrowGlyph);
    painter.drawPolygon(triangle);
    painter.setBrush(Qt::NoBrush);
}

} // namespace

void CanvasView::drawCaptionText(QPainter&, const QRect&)
{
}

// With no controls the title may reach the right edge; otherwise it stops kTitleGap short of the
// control row's left edge, clamped at zero width. For example, a 300-pixel view whose controls
// start at 200 gives a title 194 wide. The height leaves out the caption's last row, where
// paintCaption draws its line.
QRect CanvasView::captionTitleRect() const
{
    const int controlsLeft = caption_.controls().empty() ? width() : caption_.rect(width()).left;
    return QRect(0, 0, std::max(controlsLeft - kTitleGap, 0), ViewFrame::kCaptionHeight - 1);
}

void CanvasView::drawCaptionTitle(QPainter& painter, const QRect& rect, const QString& title)
{
    constexpr int kIndent = 6;
    // The text is indented 6 from the left and 2 from the top; with no width left, nothing is
    // drawn.
    const QRect room = rect.adjusted(kIndent, 2, 0, 0);
    if (room.width() <= 0)
        return;
    const QFontMetrics metrics(painter.font());
    const QString shown = metrics.elidedText(title, Qt::ElideRight, room.width());
    // "Til..." says nothing: a title is shortened only while its first word
    // stays whole, else it goes before the controls do.
    const int firstWord = title.indexOf(QLatin1Char(' '));
    // With the ellipsis counted as one character, for "Tile map" the text "Til…" keeps 3
    // characters against a first word of 4 and is dropped, while "Tile…" keeps 4 and is drawn.
    if (shown != title && shown.size() - 1 < (firstWord < 0 ? title.size() : firstWord))
        return;
    painter.drawText(room, Qt::AlignLeft | Qt::AlignTop, shown);
}

void CanvasView::paintCanvas(QPainter& painter, const QRect& client)
{
    painter.fillRect(client, kCanvasBackground);
}

// The canvas is painted only when the dirty region touches the client, clipped to their overlap;
// save and restore keep that clip off the frame. The frame follows, and the open drop-down list
// comes last so it lies over both canvas and frame.
void CanvasView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect client = clientRect();
    if (event->rect().intersects(client)) {
        painter.save();
        painter.setClipRect(client.intersected(event->rect()));
        paintCanvas(painter, client);
        painter.restore();
    }
    paintFrame(painter);
    if (caption_.listOpen())
        paintDropDownList(painter);
}

void CanvasView::paintFrame(QPainter& painter)
{
    const int w = width();
    const int h = height();
    const int b = ViewFrame::kBorder;
    // The side borders run from the caption's bottom to the view's bottom, and the bottom border
    // spans the full width; the caption and scrollbars are painted after them.
    painter.fillRect(0, ViewFrame::kCaptionHeight, b, h - ViewFrame::kCaptionHeight, kBorderColour);
    painter.fillRect(w - b, ViewFrame::kCaptionHeight, b, h - ViewFrame::kCaptionHeight, kBorderColour);
    painter.fillRect(0, h - b, w, b, kBorderColour);
    paintCaption(painter);
    paintScrollbars(painter);
}

void CanvasView::paintCaption(QPainter& painter)
{
    const int w = width();
    const QRect strip(0, 0, w, ViewFrame::kCaptionHeight);
    painter.fillRect(strip, hot_ ? kCaptionBackgroundHot : kCaptionBackground);
    // The strip's last row carries a lighter line that parts it from the client.
    painter.setPen(kBorderColour.lighter(140));
    painter.drawLine(0, ViewFrame::kCaptionHeight - 1, w - 1, ViewFrame::kCaptionHeight - 1);

    const QRect titleRect = captionTitleRect();
    painter.save();
    // The title is clipped to captionTitleRect and set in bold while the view is hot; save and
    // restore keep the clip and font from reaching the controls.
    painter.setClipRect(titleRect);
    painter.setPen(kTitleColour);
    painter.setFont(hot_ ? ViewResources::get().captionBold : ViewResources::get().caption);
    drawCaptionText(painter, titleRect);
    painter.restore();

    const auto& list = caption_.controls();
    for (int i = 0; i < int(list.size()); ++i) {
        const CaptionControl& c = list[i];
        // Each control's box is inset 1 on each side, 2 at the top and 3 at the bottom, clear of
        // the strip's lower line.
        const QRect r = toQRect(caption_.controlRect(i, w)).adjusted(1, 2, -1, -3);
        if (c.kind == CaptionControlKind::Separator) {
            painter.setPen(kBorderColour.lighter(120));
            painter.drawLine(r.center().x(), r.top() + 2, r.center().x(), r.bottom() - 2);
            continue;
        }
        // A toggle is on only when it has a flag pointer and the flag is set; an icon button is on
        // when the view's captionButtonChosen says so.
        const bool on = (c.kind == CaptionControlKind::Toggle && c.flag && *c.flag) ||
                        (c.kind == CaptionControlKind::IconButton && captionButtonChosen(c.id));
        // Pressed or on draws dark, hover draws light, and a normal control that is off keeps the
        // strip background. Any control that is not normal-and-off also gets an outline.
        if (c.state == CaptionControlState::Pressed || on)
            painter.fillRect(r, kControlPressed);
        else if (c.state == CaptionControlState::Hover)
            painter.fillRect(r, kControlHover);
        if (c.state != CaptionControlState::Normal || on) {
            painter.setPen(kBorderColour.lighter(160));
            painter.drawRect(r.adjusted(0, 0, -1, -1));
        }
        switch (c.kind) {
        case CaptionControlKind::IconButton:
            drawCaptionIcon(painter, c.id, r, kTitleColour);
            break;
        case CaptionControlKind::Toggle:
            painter.setFont(ViewResources::get().smallItalic);
            painter.setPen(on ? kArrowLit : kTitleColour);
            painter.drawText(r, Qt::AlignCenter, QString::fromLatin1(c.label.c_str()));
            break;
        case CaptionControlKind::DropDown: {
            // A drop-down always fills and outlines its own box over the fill above, so it reads
            // as a field even when idle.
            painter.fillRect(r, c.state == CaptionControlState::Hover ? kControlHover : kControlPressed);
            painter.setPen(kBorderColour.lighter(160));
            painter.drawRect(r.adjusted(0, 0, -1, -1));
            QString text;
            // The chosen entry is shown only when both pointers are set and the index lies inside
            // the list; otherwise the field stays blank.
            if (c.list && c.selection && *c.selection >= 0 && *c.selection < int(c.list->size()))
                text = QString::fromLatin1((*c.list)[*c.selection].c_str());
            painter.setFont(ViewResources::get().small);
            painter.setPen(kTitleColour);
            // The text leaves 7 pixels on the right for the down-pointing triangle, whose tip is 3
            // in from the box's right edge and 2 below its middle.
            painter.drawText(r.adjusted(2, 0, -7, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
            const QPoint tip(r.right() - 3, r.center().y() + 2);
            QPolygon triangle;
            triangle << tip + QPoint(-2, -2) << tip + QPoint(2, -2) << tip;
            painter.setPen(Qt::NoPen);
            painter.setBrush(kArrowGlyph);
            painter.drawPolygon(triangle);
            painter.setBrush(Qt::NoBrush);
            break;
        }
        case CaptionControlKind::Separator:
            break;
        }
    }
}

void CanvasView::paintScrollbars(QPainter& painter)
{
    // An arrow lights while its axis is still gliding toward it: a target above the position
    // lights up, one below lights down. Thumbs come from the frame's geometry for position,
    // content size and client extent, inset 2 across the bar and 1 along it.
    const ScrollModel::Point pos = scroll_.position();
    const ScrollModel::Point target = scroll_.target();
    const ScrollModel::Point content = scroll_.contentSize();
    const ViewRect client = frame_.client();
    if (frame_.verticalShown()) {
        painter.fillRect(toQRect(frame_.verticalBar()), kTrackColour);
        const bool gliding = scroll_.moving(Axis::Y);
        paintArrow(painter, toQRect(frame_.upArrow()), ArrowDirection::Up, gliding && target.y < pos.y);
        paintArrow(painter, toQRect(frame_.downArrow()), ArrowDirection::Down, gliding && target.y > pos.y);
        painter.fillRect(toQRect(frame_.verticalThumb(pos.y, content.y, client.height())).adjusted(2, 1, -2, -1),
                         kThumbColour);
    }
    if (frame_.horizontalShown()) {
        painter.fillRect(toQRect(frame_.horizontalBar()), kTrackColour);
        const bool gliding = scroll_.moving(Axis::X);
        paintArrow(painter, toQRect(frame_.leftArrow()), ArrowDirection::Left, gliding && target.x < pos.x);
        paintArrow(painter, toQRect(frame_.rightArrow()), ArrowDirection::Right, gliding && target.x > pos.x);
        painter.fillRect(toQRect(frame_.horizontalThumb(pos.x, content.x, client.width())).adjusted(1, 2, -1, -2),
                         kThumbColour);
    }
    // Where both bars are shown, the square where they meet is filled with the border colour.
    if (frame_.verticalShown() && frame_.horizontalShown()) {
        const ViewRect v = frame_.verticalBar();
        const ViewRect hb = frame_.horizontalBar();
        painter.fillRect(QRect(v.left, hb.top, v.width(), hb.height()), kBorderColour);
    }
}

void CanvasView::paintDropDownList(QPainter& painter)
{
    // This is reached only while a list is open, so openList() names the control whose list is
    // shown.
    const CaptionControl& c = caption_.controls()[caption_.openList()];
    const QRect list = toQRect(caption_.listRect(width()));
    painter.fillRect(list, QColor(32, 34, 48));
    painter.setPen(kBorderColour.lighter(160));
    painter.drawRect(list.adjusted(0, 0, -1, -1));
    const int count = c.list ? int(c.list->size()) : 0;
    const int stripWidth = caption_.listHasScrollStrip() ? CaptionStrip::kScrollStripWidth : 0;
    painter.setFont(ViewResources::get().small);
    // Only visibleRows rows from firstRow are drawn, each kListRowHeight tall and narrowed by the
    // scroll strip when there is one. The hovered row gets the hover fill, and the row matching
    // the selection gets the lit text.
    for (int row = 0; row < caption_.visibleRows(); ++row) {
        const int index = caption_.firstRow() + row;
        const QRect r(list.left() + 1, list.top() + row * CaptionStrip::kListRowHeight,
                      list.width() - 2 - stripWidth, CaptionStrip::kListRowHeight);
        const bool selected = c.selection && *c.selection == index;
        if (index == caption_.highlightedRow())
            painter.fillRect(r, kControlHover);
        painter.setPen(selected ? kArrowLit : kTitleColour);
        painter.drawText(r.adjusted(3, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft,
                         QString::fromLatin1((*c.list)[index].c_str()));
    }
    // The count guard keeps both divisions off zero. The thumb covers kListRows out of count
    // entries, at least 6 pixels long, and its offset is firstRow's share of the strip: a
    // 120-pixel strip, 40 entries and firstRow 10 put it 30 pixels down.
    if (stripWidth > 0 && count > 0) {
        const QRect strip(list.right() - stripWidth + 1, list.top() + 1, stripWidth - 1, list.height() - 2);
        painter.fillRect(strip, kTrackColour);
        const int length = std::max(strip.height() * CaptionStrip::kListRows / count, 6);
        const int offset = strip.height() * caption_.firstRow() / count;
        painter.fillRect(QRect(strip.left() + 2, strip.top() + offset, strip.width() - 4, length), kThumbColour);
    }
}

} // namespace tsl
