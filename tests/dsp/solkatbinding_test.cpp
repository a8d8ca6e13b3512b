// The program's run-time binding of libsolkat.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>
#include <string>
#include <vector>

#include "dsp/functionnotfound.h"
#include "dsp/solkatcalls.h"
#include "dsp/solkatlibrary.h"

namespace {

class SolkatBinding : public ::testing::Test {
protected:
    void TearDown() override { dsp::SolkatLibrary::instance().setPathForTesting(""); }
};

TEST_F(SolkatBinding, FindsTheLibraryBesideTheExecutable)
{
    const std::string path = dsp::defaultSolkatPath();
    EXPECT_TRUE(std::filesystem::exists(path)) << path;
    EXPECT_NE(path.find("lib/libsolkat.so"), std::string::npos) << path;
    EXPECT_STREQ(dsp::solkat_version(), "0.1.0");
    EXPECT_EQ(dsp::GetFftBackgroundTaskDone(), 0);
}

TEST_F(SolkatBinding, CallsReachTheLibrary)
{
    dsp::SetWaterfallBitmap(nullptr, 0, 0, 0, 0, 0, 0, 0);
    dsp::CreateOstrelFftBackgroundThread();
    dsp::QuitOstrelFftThread();
    int reports = 0;
    for (int i = 0; i < 60000 && reports == 0; ++i) {
        reports += static_cast<int>(dsp::GetFftBackgroundTaskDone());
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(reports, 1);
}

// Runs are numbered in the order they end, and a run counts as reported
// once as many reports were taken, whoever took them: the second run is not
// reported by the first run's report.
TEST_F(SolkatBinding, ReportsAreCountedAgainstTheRunsInTheirOrder)
{
    dsp::SetWaterfallBitmap(nullptr, 0, 0, 0, 0, 0, 0, 0);
    dsp::CreateOstrelFftBackgroundThread();
    const uint64_t first = dsp::endFftRun();
    dsp::CreateOstrelFftBackgroundThread();
    const uint64_t second = dsp::endFftRun();
    EXPECT_EQ(second, first + 1);
    EXPECT_TRUE(dsp::fftRunReported(0));
    EXPECT_FALSE(dsp::fftRunReported(first)); // arrived or not, not taken yet
    int reports = 0;
    for (int i = 0; i < 60000 && reports == 0; ++i) {
        reports += static_cast<int>(dsp::GetFftBackgroundTaskDone());
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(reports, 1);
    EXPECT_TRUE(dsp::fftRunReported(first));
    EXPECT_FALSE(dsp::fftRunReported(second));
    for (int i = 0; i < 60000 && reports == 1; ++i) {
        reports += static_cast<int>(dsp::GetFftBackgroundTaskDone());
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(dsp::fftRunReported(second));
}

struct MissingCase {
    const char* name;
    std::string libraryPath; // "" = the real library
    std::function<void()> call;
    std::string entry;
};

TEST_F(SolkatBinding, MissingLibraryOrEntryNamesBoth)
{
    const std::string absent = "/nonexistent/kavlor/lib/libsolkat.so";
    const std::string real = dsp::defaultSolkatPath();
    const MissingCase cases[] = {
        {"library absent", absent, [] { dsp::set_color_mode(1); }, "set_color_mode"},
        {"library absent, feeder call", absent, [] { dsp::GetNumBufsWaitingProcessing(0); },
         "GetNumBufsWaitingProcessing"},
        {"entry absent", "", [] { dsp::SolkatLibrary::instance().symbol("NoSuchSolkatEntry"); }, "NoSuchSolkatEntry"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dsp::SolkatLibrary::instance().setPathForTesting(c.libraryPath);
        const std::string library = c.libraryPath.empty() ? real : c.libraryPath;
        try {
            c.call();
            ADD_FAILURE() << "no exception";
        } catch (const dsp::FunctionNotFound& e) {
            EXPECT_EQ(e.entry(), c.entry);
            EXPECT_EQ(e.library(), library);
            const std::string what = e.what();
            EXPECT_NE(what.find(c.entry), std::string::npos) << what;
            EXPECT_NE(what.find(library), std::string::npos) << what;
        }
    }
    // Back to the real library: calls work again.
    dsp::SolkatLibrary::instance().setPathForTesting("");
    EXPECT_NO_THROW(dsp::set_color_mode(1));
}

// A replaced entry takes the calls until it is given back; other entries
// still come from the library.
TEST_F(SolkatBinding, ReplacedEntryTakesTheCallsUntilRestored)
{
    static std::vector<double> seen;
    seen.clear();
    void (*replot)(double, double) = [](double minDb, double maxDb) {
        seen.push_back(minDb);
        seen.push_back(maxDb);
    };
    dsp::SolkatLibrary& lib = dsp::SolkatLibrary::instance();
    lib.replaceForTesting("ReplotWaterfallFromData", reinterpret_cast<void*>(replot));
    dsp::ReplotWaterfallFromData(-110, -80);
    EXPECT_NO_THROW(dsp::set_color_mode(1));
    lib.replaceForTesting("ReplotWaterfallFromData", nullptr);
    dsp::ReplotWaterfallFromData(-100, -70);
    EXPECT_EQ(seen, (std::vector<double>{-110, -80}));
}

}
