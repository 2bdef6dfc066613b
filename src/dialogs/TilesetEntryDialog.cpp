/*
 * Builds the tile set entry form and fills its two picture lists from the tiles folder. It then
 * shows the edited entry, or blanks for a new one, and primes the auto-naming state with the
 * starting file name and description. The two text-change hooks are connected only after that, so
 * later typing in the description can rewrite the file name through naming_. On OK, input()
 * gathers the controls into a TilesetEntryInput and checkTilesetEntry validates it. The dialog
 * then either stores the entry and closes, or shows the check's message and focuses the offending
 * field.
 */
#include "dialogs/TilesetEntryDialog.h"

#include "dialogs/DialogText.h"
#include "platform/AsciiCase.h"
#include "platform/Prompter.h"
#include "tileset/TilesetList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace tsl {

namespace {

// The item of a source file: its exact name, else one that differs only in
// case (lists made on other systems); -1 when the folder has neither.
int findSource(const QComboBox& list, const std::string& name)
{
    // An exact match returns at once, even after a case-only match was seen. With items
    // "Grass.bmp" and "grass.bmp", the name "grass.bmp" gives 1. With only "GRASS.BMP", it gives
    // 0. Only the first case-only match is remembered.
    int folded = -1;
    for (int i = 0; i < list.count(); ++i) {
        const std::string item = fromDialogText(list.itemData(i).toString());
        if (item == name)
            return i;
        if (folded < 0 && equalsIgnoringCase(item, name))
            folded = i;
    }
    return folded;
}

} // namespace

TilesetEntryDialog::TilesetEntryDialog(TilesetEntryDialogSetup setup, QWidget* parent)
    : QDialog(parent), setup_(std::move(setup))
{
    setWindowTitle(QStringLiteral("Select Tile Set"));
    // Drops the title bar's "?" button; help comes from the Help button instead.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    description_ = new QLineEdit(this);
    description_->setObjectName(QStringLiteral("description"));
    fileName_ = new QLineEdit(this);
    fileName_->setObjectName(QStringLiteral("filename"));
    // Both go into QMP.ini and the tileset's header as 8-bit text.
    description_->setValidator(new Latin1Validator(description_));
    fileName_->setValidator(new Latin1Validator(fileName_));
    source_ = new QComboBox(this);
    source_->setObjectName(QStringLiteral("tileset"));
    mask_ = new QComboBox(this);
    mask_->setObjectName(QStringLiteral("mask"));
    remap_ = new QCheckBox(QStringLiteral("Remap tile set palette"), this);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Description"), description_);
    form->addRow(QStringLiteral("Filename"), fileName_);
    form->addRow(QStringLiteral("Tileset"), source_);
    form->addRow(QStringLiteral("Mask"), mask_);
    form->addRow(remap_);

    auto* buttons = new QDialogButtonBox(this);
    okButton_ = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    okButton_->setDefault(true);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    helpButton_ = buttons->addButton(QStringLiteral("&Help..."), QDialogButtonBox::HelpRole);
    // Not auto-default, so pressing Enter while Help has focus still goes to OK.
    helpButton_->setAutoDefault(false);
    connect(buttons, &QDialogButtonBox::accepted, this, &TilesetEntryDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TilesetEntryDialog::reject);
    // showHelp may be empty, and then Help does nothing.
    connect(helpButton_, &QPushButton::clicked, this, [this] {
        if (setup_.showHelp)
            setup_.showHelp("tsProperties");
    });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    setMinimumWidth(360);

    // The lists must be filled before showEntry looks up the entry's files in them. The text
    // signals are connected last because setText emits textChanged, which would otherwise feed the
    // entry's own texts to naming_ as if typed.
    fillSourceLists();
    showEntry();
    connect(description_, &QLineEdit::textChanged, this, &TilesetEntryDialog::descriptionChanged);
    connect(fileName_, &QLineEdit::textChanged, this, &TilesetEntryDialog::fileNameChanged);
}

void TilesetEntryDialog::fillSourceLists()
{
    // Item 0 of the mask list is the automatic choice, with empty data. The source list has no
    // such item, so its indexes match the files only.
    mask_->addItem(QStringLiteral("(auto mask)"), QString());
    for (const std::string& name : listTilesetSourceFiles(setup_.tilesFolder)) {
        // The list shows the friendly form of a name; the entry keeps the
        // name as it is on disk, which is what the compiler opens.
        const QString shown = dialogText(displayedSourceFileName(name));
        source_->addItem(shown, dialogText(name));
        mask_->addItem(shown, dialogText(name));
    }
}

void TilesetEntryDialog::showEntry()
{
    const TilesetEntry* entry = setup_.editing;
    // New entry: no source picture is selected and the mask is automatic. naming_ starts from two
    // empty texts.
    if (!entry) {
        source_->setCurrentIndex(-1);
        mask_->setCurrentIndex(0);
        naming_.start("", "");
        return;
    }
    description_->setText(dialogText(entry->description));
    fileName_->setText(dialogText(entry->fileName));
    remap_->setChecked(entry->remap);
    // findSource gives -1 when the file is no longer in the folder. The list then shows no
    // selection, which input() treats differently for sources and masks.
    source_->setCurrentIndex(findSource(*source_, entry->sourceImage));
    mask_->setCurrentIndex(entry->sourceMasks.empty() ? 0 : findSource(*mask_, entry->sourceMasks));
    naming_.start(entry->fileName, entry->description);
}

void TilesetEntryDialog::descriptionChanged()
{
    // naming_ returns a name only while the file name still follows the description. Setting it
    // emits textChanged, so fileNameChanged also runs and tells naming_ about the new name.
    if (std::optional<std::string> name =
            naming_.descriptionChanged(fromDialogText(description_->text()), setup_.list, setup_.editing))
        fileName_->setText(dialogText(*name));
}

void TilesetEntryDialog::fileNameChanged()
{
    // Both texts are passed so naming_ can decide whether the typed name still matches what the
    // description would give.
    naming_.fileNameChanged(fromDialogText(fileName_->text()), fromDialogText(description_->text()));
}

TilesetEntryInput TilesetEntryDialog::input() const
{
    TilesetEntryInput input;
    input.description = fromDialogText(description_->text());
    input.fileName = fromDialogText(fileName_->text());
    if (source_->currentIndex() >= 0)
        input.sourceImage = fromDialogText(source_->currentData().toString());
    // There are three cases. An index above 0 is a real file from the folder. An index of -1 only
    // arises when an edited entry's mask was not found, and its old value is kept. Index 0, the
    // auto item, stores AutoMask.
    if (mask_->currentIndex() > 0)
        input.sourceMasks = fromDialogText(mask_->currentData().toString());
    else if (mask_->currentIndex() < 0 && setup_.editing)
        input.sourceMasks = setup_.editing->sourceMasks; // not in the folder now: kept, not dropped
    else
        input.sourceMasks = AutoMask;
    input.remap = remap_->isChecked();
    return input;
}

QWidget* TilesetEntryDialog::control(TilesetEntryField field) const
{
    switch (field) {
    case TilesetEntryField::Tileset: return source_;
    case TilesetEntryField::Description: return description_;
    case TilesetEntryField::Filename: return fileName_;
    // None, and any other value, gives null, so accept() moves the focus nowhere.
    case TilesetEntryField::None: break;
    }
    return nullptr;
}

void TilesetEntryDialog::accept()
{
    const TilesetEntryInput values = input();
    const TilesetEntryCheck check = checkTilesetEntry(values, setup_.list, setup_.editing);
    // On a failed check the dialog stays open and nothing is stored.
    if (!check.ok) {
        setup_.prompter.message(check.message, PromptIcon::Information);
        if (QWidget* field = control(check.focus))
            field->setFocus();
        return;
    }
    // The file name passed is the one the check returned, not the typed one. stored_ points at the
    // entry inside the list, for storedEntry() after OK.
    stored_ = &storeTilesetEntry(setup_.list, setup_.editing, values, check.fileName);
    QDialog::accept();
}

} // namespace tsl
