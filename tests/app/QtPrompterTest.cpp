#include "app/QtPrompter.h"

#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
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

// Enter in a question chooses its default button: the first one for ask(),
// the named one for askWithDefault() (a question whose first button throws
// data away).
TEST(QtPrompterTest, EnterChoosesTheDefaultButton)
{
    QtPrompter prompter;
    const auto pressEnterInTheBox = [] {
        QTimer::singleShot(0, [] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            QTest::keyClick(box, Qt::Key_Return);
        });
    };
    pressEnterInTheBox();
    EXPECT_EQ(prompter.ask("Remove?", PromptButtons::YesNoCancel, PromptIcon::Question), PromptAnswer::Yes);
    pressEnterInTheBox();
    EXPECT_EQ(prompter.askWithDefault("Remove?", PromptButtons::YesNoCancel, PromptIcon::Question, PromptAnswer::No),
              PromptAnswer::No);
}

} // namespace
} // namespace tsl
