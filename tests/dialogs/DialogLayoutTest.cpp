// Every dialog at its first size, with the application's font and with a
// 12-point one (ctest runs the same cases again at QT_SCALE_FACTOR=2): each
// control that shows lies inside the dialog, overlaps none of its
// neighbours, is at least as large as its text needs, Tab goes through the
// controls in reading order, and the dialog fits a small screen.
#include "app/PasswordDialogsQt.h"
#include "app/RecoveryDialog.h"
#include "dialogs/AnimPropertiesDialog.h"
#include "dialogs/EventPickerDialog.h"
#include "dialogs/LayerPropertiesDialog.h"
#include "dialogs/LevelPropertiesDialog.h"
#include "dialogs/SearchReplaceEventsDialog.h"
#include "dialogs/TileTypeDialog.h"
#include "dialogs/TilesetCompilerDialog.h"
#include "dialogs/TilesetEntryDialog.h"
#include "dialogs/TilesetOrganizerDialog.h"
#include "level/AnimTile.h"
#include "level/LevelDocument.h"
#include "level/RecoveryFiles.h"
#include "level/TileTypeNames.h"
#include "platform/StatusSink.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"
#include "tileset/TilesetList.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

namespace tsl {
namespace {

// The smallest screen the editor supports, less room for a panel; one who
// chose a 12-point font has at least 1024 x 768.
constexpr QSize SmallScreen(800, 560);
constexpr QSize ScreenForLargeFonts(1024, 720);

struct NoStatus : StatusSink {
    void setStatus(const std::string&) override {}
};

// What the dialogs need to open: a document with event and texture
// definitions, a tileset list, a recovery folder with one copy.
struct DialogWorld {
    test::TempDir dir;
    test::ScriptedPrompter prompter;
    NoStatus status;
    LevelDocument doc{prompter, status};
    SearchReplaceProfiles profiles;
    TilesetList tilesets;
    TileTypeNames tileTypes;
    AnimTile anim;
    RecoveryFolder recoveryFolder{dir.file("recovery")};

    DialogWorld()
    {
        const std::string config = std::string(TESSELLATE_SOURCE_DIR) + "/data/QMP.ini";
        std::filesystem::copy_file(config, dir.file("QMP.ini"));
        std::filesystem::create_directory(dir.file("Tiles"));
        doc.eventDefinitions.load(dir.file("QMP.ini"), prompter);
        doc.textureTypes.load(dir.file("QMP.ini"));
        tilesets.load(dir.file("QMP.ini"), dir.path());
        tileTypes = TileTypeNames::read(dir.file("QMP.ini"));
    }

    std::vector<RecoveryEntry> recoveryEntries() const
    {
        RecoveryEntry entry;
        entry.levelPath = dir.file("recovery/level.qmp");
        entry.levelName = "A level with a rather long name.qmp";
        entry.readable = true;
        return {entry};
    }
};

struct DialogCase {
    const char* name;
    std::function<std::unique_ptr<QDialog>(DialogWorld&)> open;
};

const DialogCase Dialogs[] = {
    {"Set event",
     [](DialogWorld& w) {
         auto d = std::make_unique<EventPickerDialog>(
             EventPickerSetup{w.doc.eventDefinitions, w.dir.file("QMP.ini"), w.prompter, false, {}});
         d->setEventWord(8 | (3u << 12)); // Warp Source: three parameters show
         return std::unique_ptr<QDialog>(std::move(d));
     }},
    {"Layer properties",
     [](DialogWorld& w) {
         w.doc.layer(5).textureMode = true;
         w.doc.layer(5).textureType = 3; // Ripple: three parameters show
         return std::unique_ptr<QDialog>(std::make_unique<LayerPropertiesDialog>(w.doc, 5, nullptr));
     }},
    {"Level properties",
     [](DialogWorld& w) { return std::unique_ptr<QDialog>(std::make_unique<LevelPropertiesDialog>(w.doc, nullptr)); }},
    {"Set tile type",
     [](DialogWorld& w) { return std::unique_ptr<QDialog>(std::make_unique<TileTypeDialog>(1, w.tileTypes)); }},
    {"Select Tile Set",
     [](DialogWorld& w) {
         return std::unique_ptr<QDialog>(std::make_unique<TilesetEntryDialog>(
             TilesetEntryDialogSetup{w.tilesets, nullptr, w.dir.file("Tiles/"), w.prompter, {}}));
     }},
    {"Tile Set organizer",
     [](DialogWorld& w) {
         return std::unique_ptr<QDialog>(std::make_unique<TilesetOrganizerDialog>(
             TilesetOrganizerSetup{w.tilesets, w.dir.path(), w.dir.file("Tiles/"), w.prompter, {}, {}}));
     }},
    {"Building Tile Set",
     [](DialogWorld& w) {
         return std::unique_ptr<QDialog>(std::make_unique<TilesetCompilerDialog>(
             std::vector<TilesetEntry>{}, w.dir.file("Tiles/"), w.dir.path()));
     }},
    {"Search and Replace Events",
     [](DialogWorld& w) {
         return std::unique_ptr<QDialog>(std::make_unique<SearchReplaceEventsDialog>(
             SearchReplaceSetup{w.doc, w.profiles, w.dir.file("QMP.ini"), {}}));
     }},
    {"Animation properties",
     [](DialogWorld& w) { return std::unique_ptr<QDialog>(std::make_unique<AnimPropertiesDialog>(w.anim, nullptr)); }},
    {"Recovery",
     [](DialogWorld& w) {
         return std::unique_ptr<QDialog>(std::make_unique<RecoveryDialog>(
             w.recoveryFolder, w.recoveryEntries(), [](const RecoveryEntry&) { return false; }));
     }},
    {"Set Level Password",
     [](DialogWorld&) { return std::unique_ptr<QDialog>(makeSetPasswordDialog(nullptr)); }},
    {"Change Level Password",
     [](DialogWorld&) { return std::unique_ptr<QDialog>(makeChangePasswordDialog(nullptr)); }},
    {"Protected Level Password",
     [](DialogWorld&) { return std::unique_ptr<QDialog>(makeProtectedPasswordDialog(nullptr)); }},
};

// Widgets whose insides are their own business: their parts are not checked.
bool isContainer(const QWidget* widget)
{
    if (qobject_cast<const QGroupBox*>(widget))
        return true;
    const char* type = widget->metaObject()->className();
    return qstrcmp(type, "QWidget") == 0 || qstrcmp(type, "QFrame") == 0;
}

// The size the control's text needs.
QSize neededSize(const QWidget* control)
{
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return label->wordWrap() || label->text().isEmpty() ? label->minimumSizeHint() : label->sizeHint();
    if (qobject_cast<const QAbstractButton*>(control))
        return control->sizeHint();
    return control->minimumSizeHint();
}

QString describe(const QWidget* widget)
{
    QString text = QString::fromLatin1(widget->metaObject()->className());
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        text += " \"" + label->text() + "\"";
    else if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        text += " \"" + button->text() + "\"";
    else if (const auto* group = qobject_cast<const QGroupBox*>(widget))
        text += " \"" + group->title() + "\"";
    return text;
}

void checkControls(const QWidget* container, const QDialog& dialog, QStringList& faults)
{
    std::vector<const QWidget*> shown;
    for (const QObject* child : container->children()) {
        const auto* widget = qobject_cast<const QWidget*>(child);
        if (widget && !widget->isWindow() && widget->isVisible())
            shown.push_back(widget);
    }
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const QWidget* control = shown[i];
        const QRect onDialog(control->mapTo(&dialog, QPoint(0, 0)), control->size());
        if (!dialog.rect().contains(onDialog))
            faults << describe(control) + " lies outside the dialog";
        for (std::size_t j = i + 1; j < shown.size(); ++j)
            if (control->geometry().intersects(shown[j]->geometry()))
                faults << describe(control) + " overlaps " + describe(shown[j]);
        const QSize needed = neededSize(control);
        if (control->width() < needed.width() || control->height() < needed.height())
            faults << QStringLiteral("%1 is %2x%3, its text needs %4x%5")
                          .arg(describe(control))
                          .arg(control->width())
                          .arg(control->height())
                          .arg(needed.width())
                          .arg(needed.height());
        if (isContainer(control))
            checkControls(control, dialog, faults);
    }
}

// Tab goes through the controls as they are read: along a row and down a
// column, then on to the next column to the right; back up only once, from
// the last control to the first.
void checkTabOrder(QDialog& dialog, QStringList& faults)
{
    auto tabStop = [](const QWidget* w) {
        return w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy();
    };
    auto place = [&dialog](const QWidget* w) { return QRect(w->mapTo(&dialog, QPoint(0, 0)), w->size()); };
    std::vector<QWidget*> order;
    QWidget* start = dialog.nextInFocusChain();
    for (QWidget* w = start; order.size() < 1000; w = w->nextInFocusChain()) {
        if (w != &dialog && dialog.isAncestorOf(w) && tabStop(w))
            order.push_back(w);
        if (w->nextInFocusChain() == start)
            break;
    }
    // The chain is a ring: it goes back up once, from the last control to the first.
    QStringList backUp;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const QWidget* next = order[(i + 1) % order.size()];
        const QRect from = place(order[i]), to = place(next);
        const bool sameRowOrBelow = to.top() >= from.top() - from.height() / 2;
        const bool nextColumn = to.left() >= from.right();
        if (!sameRowOrBelow && !nextColumn)
            backUp << "Tab goes back up from " + describe(order[i]) + " to " + describe(next);
    }
    if (backUp.size() > 1)
        faults << backUp;
}

class DialogLayoutTest : public ::testing::Test {
protected:
    void TearDown() override { QApplication::setFont(applicationFont_); }
    const QFont applicationFont_ = QApplication::font();
};

// With TESSELLATE_DIALOG_PICTURES set to a folder, each dialog's picture is
// saved there, to look at what the checks pass.
void savePicture(QDialog& dialog, const char* name, const char* condition)
{
    const QByteArray folder = qgetenv("TESSELLATE_DIALOG_PICTURES");
    if (!folder.isEmpty())
        dialog.grab().save(QStringLiteral("%1/%2 (%3).png").arg(QString::fromLocal8Bit(folder), name, condition));
}

void checkEveryDialog(QSize screen, const char* condition)
{
    for (const DialogCase& c : Dialogs) {
        SCOPED_TRACE(c.name);
        DialogWorld world;
        std::unique_ptr<QDialog> dialog = c.open(world);
        dialog->show();
        QApplication::processEvents();
        QStringList faults;
        checkControls(dialog.get(), *dialog, faults);
        checkTabOrder(*dialog, faults);
        EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
        EXPECT_LE(dialog->width(), screen.width());
        EXPECT_LE(dialog->height(), screen.height());
        savePicture(*dialog, c.name, condition);
        dialog->hide();
    }
}

TEST_F(DialogLayoutTest, EveryControlShowsWholeWithTheApplicationsFont)
{
    checkEveryDialog(SmallScreen, qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? "scaled" : "default font");
}

TEST_F(DialogLayoutTest, EveryControlShowsWholeWithATwelvePointFont)
{
    QFont large = QApplication::font();
    large.setPointSize(12);
    QApplication::setFont(large);
    checkEveryDialog(ScreenForLargeFonts, "12 points");
}

} // namespace
} // namespace tsl
