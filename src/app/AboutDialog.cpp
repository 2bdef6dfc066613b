/*
 * Builds the About box: a picture on the left and, on the right, a column with the version in
 * bold, an info group, the licence notice, a group with the help and recovery-folder lines, and an
 * OK button. Every widget is made in the constructor and handed to Qt layouts, so the parent chain
 * owns them and the class keeps no members.
 */
#include "app/AboutDialog.h"

#include "app/DialogPicture.h"
#include "app/RecoveryLocation.h"
#include "app/QtText.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tsl {

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("About Fennick"));
    // A fixed object name, so code that looks widgets up by name can find this dialog.
    setObjectName(QStringLiteral("dialog100"));
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(makeDialogPicture(this), 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    auto* version = new QLabel(QStringLiteral("Fennick Version 1.00"));
    // Copies the label's own font, so only the weight changes and the family and size stay as the
    // label had them.
    QFont bold = version->font();
    bold.setBold(true);
    version->setFont(bold);
    column->addWidget(version);

    auto* info = new QGroupBox(QStringLiteral("Info"));
    auto* infoLayout = new QVBoxLayout(info);
    infoLayout->addWidget(new QLabel(QStringLiteral("Tessellate, the level editor for Bounder 2.")));
    infoLayout->addWidget(new QLabel(QStringLiteral("Levels, tilesets, animated tiles and events.")));
    column->addWidget(info);

    // What a user may do with the program, as the LICENSE file says in full.
    auto* licence = new QLabel(QStringLiteral(
        "Copyright (C) 2026 Kestrelworks. This program is free software: you can\n"
        "redistribute it and/or modify it under the terms of the GNU General Public\n"
        "License, version 3 or (at your option) any later version. It comes with\n"
        "ABSOLUTELY NO WARRANTY; see the file LICENSE for details."));
    // Named so the notice can be found by object name; selectable so the text can be copied.
    licence->setObjectName(QStringLiteral("licenceNotice"));
    licence->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(licence);

    auto* internet = new QGroupBox(QStringLiteral("Internet"));
    auto* internetLayout = new QVBoxLayout(internet);
    internetLayout->addWidget(new QLabel(QStringLiteral("Kestrelworks")));
    internetLayout->addWidget(new QLabel(QStringLiteral("Help pages: TSLHelp beside the program")));
    // Where autosave keeps its copies, for a user looking for them after a crash.
    auto* recovery = new QLabel(QStringLiteral("Recovery files: %1").arg(toQt(appRecoveryFolder())));
    recovery->setObjectName(QStringLiteral("recoveryFolder"));
    // Selectable, so a user can copy the path into a file browser.
    recovery->setTextInteractionFlags(Qt::TextSelectableByMouse);
    internetLayout->addWidget(recovery);
    column->addWidget(internet);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    // OK emits accepted, and accept closes the dialog with an accepted result.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    column->addWidget(buttons);
    // The column joins the dialog's layout only here; from then on its widgets and groups belong
    // to the dialog.
    layout->addLayout(column);
}

} // namespace tsl
