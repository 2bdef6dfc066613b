#pragma once
// The two dialogs start-up may show before the main window: the display
// dialog (235) when the screen is too weak, and the read-only dialog (227)
// when QMP.ini cannot be written.
#include "app/StartupChecks.h"

#include <QDialog>

namespace tsl {

class Prompter;

class DisplayDialog : public QDialog {
    Q_OBJECT
public:
    DisplayDialog(const ScreenInfo& screen, QWidget* parent = nullptr);
};

// "Make writable" clears the read-only flag; on failure it shows why and the
// dialog stays. Returns true when the flag was cleared.
bool makeConfigWritable(const std::string& path, Prompter& prompter);

class ReadOnlyDialog : public QDialog {
    Q_OBJECT
public:
    // Accepted after a successful "Make writable"; rejected by "Quit Now" or closing.
    ReadOnlyDialog(std::string path, Prompter& prompter, QWidget* parent = nullptr);

private:
    std::string path_;
    Prompter& prompter_;
};

} // namespace tsl
