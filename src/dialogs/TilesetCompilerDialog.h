#pragma once
// "Building Tile Set": builds a list of tileset entries while showing two
// progress bars and the compiler's log. Stop (or Escape, or closing the
// window) ends the dialog at once with -1; OK closes it when the build is done.
//
// The build runs on the user-interface thread and the compiler hands control
// back after every tile and every 16 KiB compression step, where the dialog
// dispatches the pending window events: that is how it repaints, how the log
// scrolls and how Stop is noticed, with no state shared between threads. Stop
// makes the next hand-back throw TilesetCompiler::CompileAborted, so no more
// work is done after it; the compiler keeps the file being built in memory
// until it is complete, so a stopped build never replaces a good tileset.
#include "tileset/TilesetCompiler.h"

#include <QDialog>

#include <memory>
#include <vector>

class QPlainTextEdit;
class QPushButton;

namespace tsl {

class BuildProgressBar;

class TilesetCompilerDialog : public QDialog, private CompilerHost {
    Q_OBJECT
public:
    static constexpr int Stopped = -1;

    // Sources are read from sourceFolder, TILE files written to outputFolder
    // (both with a trailing '/').
    TilesetCompilerDialog(std::vector<TilesetEntry> entries, const std::string& sourceFolder,
                          const std::string& outputFolder, QWidget* parent = nullptr);
    ~TilesetCompilerDialog() override;

    bool building() const { return building_; }
    bool finished() const { return finished_; }
    const TilesetCompiler& compiler() const { return *compiler_; }

    // The controls, for tests.
    QPushButton* okButton() const { return okButton_; }
    QPushButton* stopButton() const { return stopButton_; }
    BuildProgressBar* tilesetBar() const { return tilesetBar_; }
    BuildProgressBar* totalBar() const { return totalBar_; }
    QPlainTextEdit* logView() const { return log_; }

public Q_SLOTS:
    void reject() override;

Q_SIGNALS:
    // The bars were given a new state (the compiler's step, 0 to 11).
    void progressShown(int step);
    void buildFinished();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void startBuild();
    // CompilerHost
    void pumpMessages() override;
    void progressChanged(const CompilerProgress& progress) override;
    void logLineAdded(const std::string& line, const std::string& logText) override;

    std::unique_ptr<TilesetCompiler> compiler_;
    bool started_ = false;
    bool building_ = false;
    bool finished_ = false;
    bool stopRequested_ = false;

    QPushButton* okButton_ = nullptr;
    QPushButton* stopButton_ = nullptr;
    BuildProgressBar* tilesetBar_ = nullptr;
    BuildProgressBar* totalBar_ = nullptr;
    QPlainTextEdit* log_ = nullptr;
};

} // namespace tsl
