#pragma once
// The labels the views write on tile cells (event names, tile type names).
// Laying out and drawing
// text costs far more than the rest of a cell, and a zoomed-out view shows a
// thousand labels, so each label - its one or two lines, with their shadow,
// in one colour - is drawn once into a 32 x 32 overlay, and a cell then
// takes the overlay in one pass over its pixels.
#include <QFont>
#include <QRgb>
#include <QString>

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tsl {

class DibSurface;

// The colour of an event's label, by its difficulty (bits 8 and 9): white,
// yellow, red, magenta.
QRgb eventLabelColour(std::uint32_t eventWord);

// A label line as it is drawn in a cell: the label font (Arial, 14 pixels)
// when the line fits; else the font made smaller, down to 9 pixels, until
// it fits; a line that does not fit even then loses its end to an
// ellipsis. So a name stays readable and never reaches a neighbour cell.
struct FittedLabelLine {
    QString text;
    QFont font;
};
FittedLabelLine fitLabelLine(const QString& line);

// A name as the lines of a label: one line when it fits the cell at the full
// label size, else, when it has several words, two lines split at the blank
// nearest its middle (each then fitted on its own).
std::pair<std::string, std::string> labelLinesOf(const std::string& name);

class EventLabelCache {
public:
    // Puts the label of event `id` (its lines as the event table gives them)
    // in `colour` over a 32 x 32 x 32-bit cell: each line centred on x = 16,
    // the first at y = 2 (two lines) or 9 (one line), 14 pixels apart, with
    // a black shadow one pixel right and down.
    void draw(DibSurface& cell, std::uint32_t id, const std::string& line1, const std::string& line2, QRgb colour);
    // Makes sure the label of `id` in `colour` has these lines (drawing it
    // again when the event's definition has changed).
    void refresh(std::uint32_t id, const std::string& line1, const std::string& line2, QRgb colour);
    // Changes whenever a label that had been drawn is drawn again with other
    // lines: cells composed with the old label are out of date.
    std::uint64_t revision() const { return revision_; }

    void clear();

private:
    // A label covers a few hundred of the cell's 1,024 pixels: only those
    // are kept, the opaque ones apart from those that are blended.
    struct LabelPixel {
        std::uint32_t at;    // y * 32 + x
        std::uint32_t pixel; // premultiplied ARGB
    };
    struct Overlay {
        std::string line1, line2;
        QRgb colour = 0;
        bool drawn = false;
        std::vector<LabelPixel> opaque;
        std::vector<LabelPixel> blended;
    };
    static void render(Overlay& overlay);
    Overlay& overlayFor(std::uint32_t id, const std::string& line1, const std::string& line2, QRgb colour);

    // One entry for each event id and text colour: a definition reloaded
    // with other texts is drawn again.
    std::array<Overlay, 256 * 4> overlays_;
    std::uint64_t revision_ = 0;
};

} // namespace tsl
