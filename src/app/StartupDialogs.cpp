/*
 * Builds the two start-up dialogs. The display dialog shows the explanation, the advice and the
 * current screen values with one OK button. The read-only dialog offers to make the configuration
 * file writable or to quit. makeConfigWritable makes the change and reports any failure through
 * the Prompter.
 */
#include "app/StartupDialogs.h"

#include "app/DialogPicture.h"
#include "app/QtText.h"
#include "platform/Files.h"
#include "platform/Prompter.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tsl {

namespace {
// The label is created without a parent; adding it to a layout puts it under the dialog.
QLabel* wrapped(const QString& text)
{
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    return label;
}
} // namespace

DisplayDialog::DisplayDialog(const ScreenInfo& screen, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Tessellate"));
    setObjectName(QStringLiteral("dialog235"));
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(makeDialogPicture(this), 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->addWidget(wrapped(QString::fromLatin1(kDisplayExplanation)));
    column->addWidget(wrapped(QString::fromLatin1(kDisplayAdvice)));
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Current resolution:")), 0, 0);
    grid->addWidget(new QLabel(toQt(displayResolutionText(screen))), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Amount of colors:")), 1, 0);
    grid->addWidget(new QLabel(toQt(displayColoursText(screen))), 1, 1);
    column->addLayout(grid);
    auto* ok = new QPushButton(QStringLiteral("OK"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    column->addWidget(ok, 0, Qt::AlignRight);
    layout->addLayout(column);
    // A fixed width makes the wrapped labels grow downwards instead of widening the dialog.
    setFixedWidth(520);
}

bool makeConfigWritable(const std::string& path, Prompter& prompter)
{
    const std::string error = makeWritable(path);
    // makeWritable returns an empty text on success and the error text otherwise.
    if (error.empty())
        return true;
    // The Stop message names the path and the error, as readOnlyFlagFailure formats them.
    prompter.message(readOnlyFlagFailure(path, error), PromptIcon::Stop);
    return false;
}

ReadOnlyDialog::ReadOnlyDialog(std::string path, Prompter& prompter, QWidget* parent)
    : QDialog(parent), path_(std::move(path)), prompter_(prompter)
{
    setWindowTitle(QStringLiteral("Tessellate"));
    setObjectName(QStringLiteral("dialog227"));
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(makeDialogPicture(this), 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->addWidget(wrapped(QString::fromLatin1(kConfigReadOnlyText)));
    auto* buttons = new QHBoxLayout;
    auto* writable = new QPushButton(QStringLiteral("Make writable"));
    writable->setObjectName(QStringLiteral("makeWritable"));
    auto* quit = new QPushButton(QStringLiteral("Quit Now"));
    quit->setObjectName(QStringLiteral("quitNow"));
    buttons->addStretch();
    buttons->addWidget(writable);
    buttons->addWidget(quit);
    column->addLayout(buttons);
    layout->addLayout(column);
    connect(writable, &QPushButton::clicked, this, [this] {
        // The dialog accepts only once the file is writable. After a failure it stays open, so the
        // user can try again or quit.
        if (makeConfigWritable(path_, prompter_))
            accept();
    });
    // Quit Now rejects the dialog, as closing it with Escape does.
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
    setFixedWidth(480);
}

} // namespace tsl
