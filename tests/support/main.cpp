// Test entry point shared by every test program: a QApplication exists for
// the whole run (offscreen in CI), so widget tests can build windows.
#include <QApplication>
#include <gtest/gtest.h>

// The environment tests/CMakeLists.txt asks for does not reach the tests (the
// discovered tests keep only its first variable), so the programs set it
// themselves: no sound hardware, and no leak report at exit (library
// threads and caches live until the process ends).
extern "C" const char* __asan_default_options()
{
    return "detect_leaks=0";
}

int main(int argc, char** argv)
{
    if (qgetenv("KAVLOR_SOUND").isEmpty())
        qputenv("KAVLOR_SOUND", "null");
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
