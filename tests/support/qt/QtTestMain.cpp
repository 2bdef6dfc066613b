// Entry point of the UI test binaries: one QApplication for the whole run, on
// the offscreen platform unless the caller chose another.
#include <QApplication>
#include <gtest/gtest.h>
#include <cstdlib>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The editor keeps autosave copies in the user's data folder: the tests
    // get a folder of their own, never the real user's.
    char dataHome[] = "/tmp/tessellate-data-XXXXXX";
    if (::mkdtemp(dataHome))
        setenv("XDG_DATA_HOME", dataHome, 1);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
