// "Building Tile Set": its buttons through a build, Stop and Escape during
// compression, the two bars and the log box.
#include "dialogs/BuildProgressBar.h"
#include "dialogs/CompilerLogView.h"
#include "dialogs/TilesetCompilerDialog.h"
#include "support/ImageEncoders.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QImage>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace tsl {
namespace {

// Reads the whole file in binary mode, so the bytes compare with no newline conversion.
std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct CompilerDialogFixture {
    test::TempDir dir;

    // Sources go in the Tiles subfolder, and built tilesets go in the folder itself, as the two
    // paths passed to the dialog show.
    CompilerDialogFixture() { std::filesystem::create_directory(dir.file("Tiles")); }

    // Writes a 320-pixel-wide PCX of the given height, with seed 3, into Tiles and returns an
    // entry that names it with sources on.
    TilesetEntry entry(const std::string& description, const std::string& fileName, int sourceHeight)
    {
        const std::string source = fileName + ".pcx";
        imagewrite::writeBytes(dir.file("Tiles/") + source, test::encodePcx(test::makePicture(320, sourceHeight, 3)));
        TilesetEntry e;
        e.description = description;
        e.fileName = fileName;
        e.sourceImage = source;
        e.hasSources = true;
        return e;
    }

    std::unique_ptr<TilesetCompilerDialog> dialog(std::vector<TilesetEntry> entries)
    {
        return std::make_unique<TilesetCompilerDialog>(std::move(entries), dir.file("Tiles/"), dir.path());
    }
};

TEST(TilesetCompilerDialog, StopIsTheDefaultUntilTheBuildEndsThenOkCloses)
{
    CompilerDialogFixture f;
    auto dialog = f.dialog({f.entry("Rocks", "rocks.qmt", 64)});
    EXPECT_EQ(dialog->windowTitle(), "Building Tile Set");
    // While the build runs, OK is disabled and Stop is the default button.
    EXPECT_FALSE(dialog->okButton()->isEnabled());
    EXPECT_TRUE(dialog->stopButton()->isDefault());
    EXPECT_EQ(dialog->stopButton()->text(), "&Stop");
    EXPECT_EQ(dialog->tilesetBar()->text(), "Rocks");
    EXPECT_EQ(dialog->totalBar()->text(), "Compiling tileset [1/1]");

    std::vector<int> steps;
    // Records every progress step in the order shown.
    QObject::connect(dialog.get(), &TilesetCompilerDialog::progressShown, [&](int step) { steps.push_back(step); });
    // Runs inside the dialog's own loop when the build ends: it checks the finished state, then
    // clicks OK, which ends exec with Accepted.
    QObject::connect(dialog.get(), &TilesetCompilerDialog::buildFinished, [&] {
        EXPECT_TRUE(dialog->okButton()->isEnabled());
        EXPECT_TRUE(dialog->okButton()->isDefault());
        EXPECT_FALSE(dialog->stopButton()->isEnabled());
        EXPECT_EQ(dialog->totalBar()->text(), "Done");
        dialog->okButton()->click();
    });
    EXPECT_EQ(dialog->exec(), QDialog::Accepted);
    EXPECT_TRUE(dialog->finished());
    EXPECT_TRUE(std::filesystem::exists(f.dir.file("rocks.qmt")));
    // The bars followed the steps, compression included.
    EXPECT_NE(std::find(steps.begin(), steps.end(), int(CompilerProgress::CompressingImages)), steps.end());
    EXPECT_EQ(steps.back(), int(CompilerProgress::Done));
}

TEST(TilesetCompilerDialog, StopOrEscapeDuringCompressionEndsAtOnceAndKeepsTheOldTileset)
{
    enum class How { StopButton, EscapeKey, CloseWindow };
    for (How how : {How::StopButton, How::EscapeKey, How::CloseWindow}) {
        SCOPED_TRACE(int(how));
        CompilerDialogFixture f;
        // The "Big" entry builds into old.qmt, so this content shows whether a stopped build
        // overwrote it.
        std::ofstream(f.dir.file("old.qmt"), std::ios::binary) << "the tileset that was there";
        std::vector<TilesetEntry> entries{f.entry("Early", "early.qmt", 64), f.entry("Big", "old.qmt", 640),
                                          f.entry("Later", "later.qmt", 64)};
        auto dialog = f.dialog(entries);

        int stepsAfterStop = 0;
        bool stopped = false;
        // Stops once, at the compression step of entry 1, "Big". Any step after that is counted
        // and must not occur.
        QObject::connect(dialog.get(), &TilesetCompilerDialog::progressShown, [&](int step) {
            if (stopped) {
                ++stepsAfterStop;
                return;
            }
            if (step != CompilerProgress::CompressingImages || dialog->compiler().progressState().entryIndex != 1)
                return;
            stopped = true;
            if (how == How::StopButton)
                dialog->stopButton()->click();
            else if (how == How::EscapeKey)
                QTest::keyClick(dialog.get(), Qt::Key_Escape);
            else
                dialog->close();
        });
        // All three ways of stopping end exec with Stopped and hide the dialog.
        EXPECT_EQ(dialog->exec(), TilesetCompilerDialog::Stopped);
        EXPECT_TRUE(stopped);
        EXPECT_EQ(stepsAfterStop, 0);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_FALSE(dialog->finished());
        EXPECT_EQ(slurp(f.dir.file("old.qmt")), "the tileset that was there");
        // Entry 0 finished before the stop and keeps its file. Entry 2 never starts.
        EXPECT_TRUE(std::filesystem::exists(f.dir.file("early.qmt")));
        EXPECT_FALSE(std::filesystem::exists(f.dir.file("later.qmt")));
        EXPECT_EQ(dialog->compiler().logText().find("Done"), std::string::npos);
        // rfind with position 0 tests whether a name starts with ".tsl-", and no file left in the
        // output folder may.
        for (const auto& file : std::filesystem::directory_iterator(f.dir.path()))
            EXPECT_NE(file.path().filename().string().rfind(".tsl-", 0), 0u) << "temporary left behind";
    }
}

TEST(TilesetCompilerDialog, BarsFillBlackWithWhiteTextUpToTheirValue)
{
    BuildProgressBar bar;
    bar.resize(200, 24);
    // Half progress fills the left half of the inner rectangle.
    bar.setProgress(0.5, "Compiling tileset [1/2]");
    const QImage image = bar.grab().toImage();
    const QRect inner = bar.innerRect();
    const int bottom = inner.bottom();
    // The bottom row is sampled one pixel either side of the midpoint: black on the left, the
    // palette's button color on the right.
    EXPECT_EQ(image.pixelColor(inner.left() + 1, bottom), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(inner.left() + inner.width() / 2 - 1, bottom), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(inner.left() + inner.width() / 2 + 1, bottom), bar.palette().color(QPalette::Button));
    EXPECT_EQ(image.pixelColor(inner.right(), bottom), bar.palette().color(QPalette::Button));

    // White text inside the black part, starting 4 pixels in and 3 down.
    int whiteLeft = inner.right(), whiteTop = inner.bottom();
    for (int y = inner.top(); y <= inner.bottom(); ++y)
        for (int x = inner.left(); x < inner.left() + inner.width() / 2; ++x)
            if (image.pixelColor(x, y) == QColor(Qt::white)) {
                whiteLeft = std::min(whiteLeft, x);
                whiteTop = std::min(whiteTop, y);
            }
    // The first white column must fall within 2 pixels past TextLeft.
    EXPECT_GE(whiteLeft, inner.left() + BuildProgressBar::TextLeft);
    EXPECT_LE(whiteLeft, inner.left() + BuildProgressBar::TextLeft + 2);
    EXPECT_GE(whiteTop, inner.top() + BuildProgressBar::TextTop);

    // Progress above 1 is clamped to 1.0.
    bar.setProgress(1.7, "Done");
    EXPECT_EQ(bar.value(), 1.0);
}

TEST(TilesetCompilerDialog, TheLogShowsLinesAndKeepsTheNewestInView)
{
    QPlainTextEdit box;
    box.setReadOnly(true);
    box.setLineWrapMode(QPlainTextEdit::NoWrap);
    // The box is kept small so 40 lines overflow it and it has to scroll.
    box.resize(300, 100);
    box.show();
    QApplication::processEvents();

    std::string log;
    for (int i = 1; i <= 40; ++i) {
        // Each line ends in "\r\r\n". The view shows a plain "\n", and no '\r' is left.
        log += "line " + std::to_string(i) + "\r\r\n";
        showCompilerLog(box, log);
        QApplication::processEvents();
        QScrollBar& scroll = *box.verticalScrollBar();
        // After every append the view is scrolled to the bottom.
        ASSERT_EQ(scroll.value(), scroll.maximum()) << i;
    }
    EXPECT_EQ(box.toPlainText().left(14), "line 1\nline 2\n");
    EXPECT_FALSE(box.toPlainText().contains('\r'));
    // The cursor stays at the start with no selection while the view scrolls, so following the
    // newest line does not move the cursor.
    EXPECT_EQ(box.textCursor().position(), 0);
    EXPECT_FALSE(box.textCursor().hasSelection());
    EXPECT_GT(box.verticalScrollBar()->value(), 0);
}

} // namespace
} // namespace tsl
