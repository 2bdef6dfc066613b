/*
 * Implements the build dialog as its own CompilerHost. The compiler is created around the entries
 * with this object as host, and during build() it calls back pumpMessages, progressChanged and
 * logLineAdded. The build starts once, from showEvent through a zero-delay timer, and runs inside
 * startBuild. It ends either by completing, which enables OK, or through reject setting
 * stopRequested_, which the next pumpMessages turns into CompileAborted.
 */
#include "dialogs/TilesetCompilerDialog.h"

#include "dialogs/BuildProgressBar.h"
#include "dialogs/CompilerLogView.h"
#include "dialogs/DialogText.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace tsl {

TilesetCompilerDialog::TilesetCompilerDialog(std::vector<TilesetEntry> entries, const std::string& sourceFolder,
                                             const std::string& outputFolder, QWidget* parent)
    : QDialog(parent)
{
    // Taken here because CompilerHost is a private base; the conversion is allowed inside the
    // class.
    CompilerHost& host = *this;
    // The count and first description are captured before the entries are moved into the compiler.
    const std::size_t entryCount = entries.size();
    const std::string firstDescription = entries.empty() ? std::string() : entries.front().description;
    compiler_ = std::make_unique<TilesetCompiler>(std::move(entries), host);
    compiler_->setSourceFolder(sourceFolder);
    compiler_->setOutputFolder(outputFolder);

    setWindowTitle(QStringLiteral("Building Tile Set"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto* progress = new QGroupBox(QStringLiteral("Progress"), this);
    tilesetBar_ = new BuildProgressBar(progress);
    totalBar_ = new BuildProgressBar(progress);
    auto* grid = new QGridLayout(progress);
    grid->addWidget(new QLabel(QStringLiteral("Tileset"), progress), 0, 0);
    grid->addWidget(tilesetBar_, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Total Progress"), progress), 1, 0);
    grid->addWidget(totalBar_, 1, 1);

    log_ = new QPlainTextEdit(this);
    log_->setReadOnly(true);
    log_->setLineWrapMode(QPlainTextEdit::NoWrap);
    log_->setMinimumHeight(140);

    okButton_ = new QPushButton(QStringLiteral("OK"), this);
    okButton_->setEnabled(false);
    stopButton_ = new QPushButton(QStringLiteral("&Stop"), this);
    stopButton_->setDefault(true);
    connect(okButton_, &QPushButton::clicked, this, &TilesetCompilerDialog::accept);
    connect(stopButton_, &QPushButton::clicked, this, &TilesetCompilerDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton_);
    buttons->addWidget(stopButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(progress);
    layout->addWidget(log_);
    layout->addLayout(buttons);
    setMinimumWidth(420);

    // Until the build starts the bars already name the first entry and the count.
    CompilerProgress waiting;
    waiting.entryCount = unsigned(entryCount);
    waiting.description = firstDescription;
    // Goes through progressChanged itself, so progressShown is already emitted during
    // construction.
    progressChanged(waiting);
}

TilesetCompilerDialog::~TilesetCompilerDialog() = default;

void TilesetCompilerDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The build starts once the dialog is on the screen, from its own event loop.
    if (!started_) {
        // started_ keeps a second show from starting a second build.
        started_ = true;
        QTimer::singleShot(0, this, &TilesetCompilerDialog::startBuild);
    }
}

void TilesetCompilerDialog::startBuild()
{
    // A reject before the timer fired has already ended the dialog, so no build runs.
    if (stopRequested_)
        return;
    // True only while build() runs, which is when pumpMessages can dispatch events re-entrantly.
    building_ = true;
    const bool completed = compiler_->build();
    building_ = false;
    if (!completed)
        return; // Stop has already ended the dialog
    finished_ = true;
    stopButton_->setEnabled(false);
    stopButton_->setDefault(false);
    okButton_->setEnabled(true);
    // The default button moves from Stop to OK, so Enter now closes the finished dialog.
    okButton_->setDefault(true);
    okButton_->setFocus();
    Q_EMIT buildFinished();
}

void TilesetCompilerDialog::reject()
{
    // Stop, Escape and closing the window end the dialog at once, whatever
    // state the build is in.
    stopRequested_ = true;
    // When this runs from inside pumpMessages, the dialog ends first and the flag makes the build
    // unwind right after.
    done(Stopped);
}

void TilesetCompilerDialog::pumpMessages()
{
    // Clicks on Stop are dispatched here, inside build(), so reject runs before the flag is
    // checked.
    QCoreApplication::processEvents();
    if (stopRequested_)
        throw TilesetCompiler::CompileAborted{};
}

void TilesetCompilerDialog::progressChanged(const CompilerProgress& progress)
{
    tilesetBar_->setProgress(progress.tilesetValue(), dialogText(progress.tilesetText()));
    totalBar_->setProgress(progress.totalValue(), dialogText(progress.totalText()));
    // Emitted only after both bars hold the new state.
    Q_EMIT progressShown(progress.step);
}

void TilesetCompilerDialog::logLineAdded(const std::string&, const std::string& logText)
{
    showCompilerLog(*log_, logText);
}

} // namespace tsl
