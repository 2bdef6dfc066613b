/*
 * Event labels are rendered as text into 32 by 32 overlays and copied onto tile cells.
 * labelLinesOf splits a name into two lines when one line would need a smaller font, fitLabelLine
 * shrinks and elides each line to fit, and eventLabelColour takes the colour from the event word.
 * overlayFor keeps one overlay per low id byte and colour, and renders it again only when the text
 * or colour changes. draw blends the overlay's pixels into a 32-bit cell. revision_ goes up on
 * clear and whenever an overlay that was already drawn is replaced.
 */
#include "views/EventLabelCache.h"

#include "drawing/DibSurface.h"
#include "views/ViewResources.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <cstdlib>

namespace tsl {

namespace {

// This picks one of four slots per id. Alpha is masked off, and any colour other than yellow, red
// or magenta shares slot 0 with white.
int colourIndex(QRgb colour)
{
    // The four label colours: white, yellow, red, magenta.
    switch (colour & 0xFFFFFFu) {
    case 0xFFFF00u: return 1;
    case 0xFF0000u: return 2;
    case 0xFF00FFu: return 3;
    default: return 0;
    }
}

// The shadow lies one pixel right of the text: the text may be 31 wide.
constexpr int kLabelWidth = 31;
// This is the smallest pixel size fitLabelLine shrinks to; past it, the line is elided instead.
constexpr int kSmallestLabelPixels = 9;

} // namespace

FittedLabelLine fitLabelLine(const QString& line)
{
    FittedLabelLine fitted{line, ViewResources::get().cellLabel};
    // The font starts at the cell label size and drops one pixel at a time until the line is at
    // most 31 wide or the size reaches 9. A line still too wide is elided at that size, so text
    // differs from line only then.
    while (QFontMetrics(fitted.font).horizontalAdvance(line) > kLabelWidth &&
           fitted.font.pixelSize() > kSmallestLabelPixels)
        fitted.font.setPixelSize(fitted.font.pixelSize() - 1);
    const QFontMetrics metrics(fitted.font);
    if (metrics.horizontalAdvance(line) > kLabelWidth)
        fitted.text = metrics.elidedText(line, Qt::ElideRight, kLabelWidth);
    return fitted;
}

std::pair<std::string, std::string> labelLinesOf(const std::string& name)
{
    // A name that fits without shrinking stays one line. Otherwise it splits at the blank nearest
    // the middle, scored as |2·at − size|: in "ab cd efgh" the blanks at 2 and 5 score 6 and 0,
    // giving "ab cd" and "efgh". A tie keeps the earlier blank, and a name with no blank stays one
    // line.
    if (fitLabelLine(QString::fromLatin1(name.c_str())).font.pixelSize() >= ViewResources::get().cellLabel.pixelSize())
        return {name, std::string()};
    std::size_t split = std::string::npos;
    const auto offCentre = [&name](std::size_t at) { return std::abs(2 * int(at) - int(name.size())); };
    for (std::size_t blank = name.find(' '); blank != std::string::npos; blank = name.find(' ', blank + 1))
        if (split == std::string::npos || offCentre(blank) < offCentre(split))
            split = blank;
    if (split == std::string::npos)
        return {name, std::string()};
    return {name.substr(0, split), name.substr(split + 1)};
}

QRgb eventLabelColour(std::uint32_t eventWord)
{
    // Bits 8 and 9 pick the colour, so 0x200 gives red.
    switch ((eventWord >> 8) & 3) {
    case 1: return qRgb(255, 255, 0);
    case 2: return qRgb(255, 0, 0);
    case 3: return qRgb(255, 0, 255);
    default: return qRgb(255, 255, 255);
    }
}

void EventLabelCache::clear()
{
    for (Overlay& overlay : overlays_)
        overlay = Overlay{};
    ++revision_;
}

void EventLabelCache::render(Overlay& overlay)
{
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QStringList lines{QString::fromLatin1(overlay.line1.c_str())};
    if (!overlay.line2.empty())
        lines << QString::fromLatin1(overlay.line2.c_str());
    {
        QPainter painter(&image);
        const int fullSize = ViewResources::get().cellLabel.pixelSize();
        // Two lines start at row 2, the second 14 lower; a single line starts at 9. Each line is
        // centred on column 16: the shadow box starts at 17 − w/2 one row lower, and the text is
        // drawn one up and left of it.
        int y = lines.size() == 2 ? 2 : 9;
        for (const QString& line : lines) {
            const FittedLabelLine fitted = fitLabelLine(line);
            painter.setFont(fitted.font);
            const int w = QFontMetrics(fitted.font).horizontalAdvance(fitted.text);
            // A smaller font keeps the line's middle where the full size has it.
            const int top = y + (fullSize - fitted.font.pixelSize()) / 2;
            const QRect shadow(17 - w / 2, top + 1, w + 2, 16);
            painter.setPen(Qt::black);
            painter.drawText(shadow, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, fitted.text);
            painter.setPen(QColor::fromRgb(overlay.colour));
            painter.drawText(shadow.translated(-1, -1), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, fitted.text);
            y += 14;
        }
    }
    // Pixels are split by alpha. Full alpha is stored as bare RGB, partial alpha stays
    // premultiplied with its alpha, and transparent pixels are dropped; at is the index in a
    // 32-wide cell.
    overlay.opaque.clear();
    overlay.blended.clear();
    for (int row = 0; row < 32; ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(image.constScanLine(row));
        for (int x = 0; x < 32; ++x) {
            const LabelPixel pixel{std::uint32_t(row * 32 + x), p[x]};
            if (qAlpha(p[x]) == 255)
                overlay.opaque.push_back({pixel.at, pixel.pixel & 0xFFFFFFu});
            else if (qAlpha(p[x]) != 0)
                overlay.blended.push_back(pixel);
        }
    }
    overlay.drawn = true;
}

EventLabelCache::Overlay& EventLabelCache::overlayFor(std::uint32_t id, const std::string& line1,
                                                      const std::string& line2, QRgb colour)
{
    // Ids that share their low byte share a slot: id 0x105 in yellow uses slot 5·4 + 1 = 21.
    Overlay& overlay = overlays_[(id & 0xFF) * 4 + std::uint32_t(colourIndex(colour))];
    if (!overlay.drawn || overlay.line1 != line1 || overlay.line2 != line2 || overlay.colour != colour) {
        if (overlay.drawn)
            ++revision_;
        overlay.line1 = line1;
        overlay.line2 = line2;
        overlay.colour = colour;
        render(overlay);
    }
    return overlay;
}

void EventLabelCache::refresh(std::uint32_t id, const std::string& line1, const std::string& line2, QRgb colour)
{
    // This renders the overlay ahead of time without touching any cell.
    overlayFor(id, line1, line2, colour);
}

void EventLabelCache::draw(DibSurface& cell, std::uint32_t id, const std::string& line1, const std::string& line2,
                           QRgb colour)
{
    // The cell's rows follow each other without a gap.
    if (!cell.valid() || cell.depth() != 32 || cell.width() != 32 || cell.height() < 32 || cell.stride() != 32 * 4)
        return;
    const Overlay& overlay = overlayFor(id, line1, line2, colour);
    // Source over, premultiplied: what drawing the text on the cell gives.
    auto* pixels = reinterpret_cast<std::uint32_t*>(cell.bits());
    // Each channel becomes source plus destination times (255 − alpha) / 255, with red and blue
    // done together in one multiply. Adding 0x80 and then taking (t + (t >> 8)) >> 8 divides by
    // 255 with rounding: 200 under alpha 128 gives (25528 + 99) >> 8 = 100. The result's alpha
    // byte is cleared, as in the opaque pixels.
    for (const LabelPixel& label : overlay.blended) {
        std::uint32_t& to = pixels[label.at];
        const std::uint32_t keep = 255 - (label.pixel >> 24);
        std::uint32_t redBlue = (to & 0xFF00FFu) * keep + 0x800080u;
        redBlue = ((redBlue + ((redBlue >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
        std::uint32_t green = (to & 0x00FF00u) * keep + 0x008000u;
        green = ((green + ((green >> 8) & 0x00FF00u)) >> 8) & 0x00FF00u;
        to = (label.pixel + redBlue + green) & 0xFFFFFFu;
    }
    for (const LabelPixel& label : overlay.opaque)
        pixels[label.at] = label.pixel;
}

} // namespace tsl
