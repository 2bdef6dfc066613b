#include "app/QtPrompter.h"

#include <QMainWindow>
#include <QStatusBar>
#include <gtest/gtest.h>

namespace tsl {
namespace {

// A note needs no answer: it goes to the window's status bar, not into a box
// that would stop the user.
TEST(QtPrompterTest, ANoteShowsInTheStatusBarOfItsWindow)
{
    QMainWindow window;
    QtPrompter prompter;
    prompter.setParent(&window);
    prompter.note("The file \"odd.qmp\" holds 1 cell whose tile word this editor cannot use; it was read as an "
                  "empty cell.");
    EXPECT_EQ(window.statusBar()->currentMessage().toStdString(),
              "The file \"odd.qmp\" holds 1 cell whose tile word this editor cannot use; it was read as an empty "
              "cell.");
}

} // namespace
} // namespace tsl
