// FFT plans: a length's first plan is made at once (estimated, unless the
// wisdom kept in the user's cache folder holds it), the measured plan follows
// from a thread of the planner's own and is kept as FFTW wisdom, written
// whole; a damaged file there is replaced rather than trusted.
#include "common/fftplanner.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "fftwhooks.h"
#include "iqblocks.h"
#include "waterfall/fftworker.h"
#include "waterfall/powerbins.h"
#include "waterfall/waterfallview.h"

namespace {

std::string firstLine(const std::filesystem::path& p)
{
    std::ifstream in(p);
    std::string line;
    std::getline(in, line);
    return line;
}

class FftWisdom : public ::testing::Test {
protected:
    QTemporaryDir cache;
    std::string before;
    bool hadBefore = false;

    // Lifts FFTW's time limit, so each measurement here ends measured however
    // slow the machine is, and can hold one under way (fftwhooks.h).
    std::optional<wftest::FftwHooks> fftw;

    void SetUp() override
    {
        // Measurements earlier tests queued read the environment changed here.
        solkat::fftPlanAwaitIdle();
        fftw.emplace();
        if (const char* v = std::getenv("XDG_CACHE_HOME")) {
            before = v;
            hadBefore = true;
        }
        setenv("XDG_CACHE_HOME", cache.path().toLocal8Bit().constData(), 1);
        // Wisdom read from another folder before (the whole program run at
        // once) must not plan this test's lengths.
        solkat::fftPlanForgetWisdom();
    }
    void TearDown() override
    {
        fftw->open();
        solkat::fftPlanHoldMeasurements(false);
        solkat::fftPlanAwaitIdle();
        fftw.reset();
        if (hadBefore)
            setenv("XDG_CACHE_HOME", before.c_str(), 1);
        else
            unsetenv("XDG_CACHE_HOME");
    }
    std::filesystem::path wisdom() const
    {
        return std::filesystem::path(cache.path().toStdString()) / "kavlor" / "fftw-wisdom";
    }
};

// Lengths no other test of this program plans, so each is measured here.
TEST_F(FftWisdom, AMeasuredPlanIsKeptAndADamagedFileReplaced)
{
    ASSERT_TRUE(solkat::fftPlanForward(3000));
    ASSERT_EQ(solkat::fftPlanAwaitMeasurement(3000), solkat::FftPlanState::Measured);
    EXPECT_EQ(firstLine(wisdom()).rfind("(fftw-", 0), 0u) << firstLine(wisdom());

    std::ofstream(wisdom(), std::ios::trunc) << "not wisdom at all\n";
    ASSERT_TRUE(solkat::fftPlanForward(3010));
    ASSERT_EQ(solkat::fftPlanAwaitMeasurement(3010), solkat::FftPlanState::Measured);
    EXPECT_EQ(firstLine(wisdom()).rfind("(fftw-", 0), 0u) << firstLine(wisdom());
    // Written under a temporary name and renamed: nothing else is left.
    size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(wisdom().parent_path()))
        files += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1u);
}

// The powers of one block of a tone in noise, through `q` as it plans now.
std::vector<float> powersOf(solkat_powerbins q, const std::vector<uint8_t>& block)
{
    std::vector<float> power(static_cast<size_t>(solkat_powerbins_length(q)));
    solkat_powerbins_execute(q, solkat::SampleWord::S16, block.data(), power.data());
    return power;
}

std::vector<uint8_t> toneBlock(int n)
{
    return wftest::encode(wftest::toneGrid(n, 1234.5, 48000.0, 0.5), 16);
}

// A transform made before its length's measurement runs the estimated plan;
// the same object runs the measured plan once it is ready, and both give the
// same powers (to float rounding of the strongest bin). Lengths of several
// factorings that nothing else here plans.
TEST_F(FftWisdom, TheMeasuredPlanReplacesTheEstimateAndAgreesWithIt)
{
    solkat::fftPlanHoldMeasurements(true);
    struct Row {
        int n;
        solkat_powerbins q;
        fftwf_plan estimated;
        std::vector<float> before;
    };
    std::vector<Row> rows;
    for (int n : {4000, 5103, 12288, 32805}) {
        SCOPED_TRACE(n);
        solkat_powerbins q = solkat_powerbins_create(n);
        ASSERT_TRUE(q);
        EXPECT_EQ(solkat::fftPlanState(n), solkat::FftPlanState::Pending);
        rows.push_back({n, q, solkat::fftPlanForward(n), powersOf(q, toneBlock(n))});
    }
    solkat::fftPlanHoldMeasurements(false);
    for (Row& r : rows) {
        SCOPED_TRACE(r.n);
        ASSERT_EQ(solkat::fftPlanAwaitMeasurement(r.n), solkat::FftPlanState::Measured);
        EXPECT_NE(solkat::fftPlanForward(r.n), r.estimated) << "the object still runs the estimate";
        const std::vector<float> after = powersOf(r.q, toneBlock(r.n));
        const float peak = *std::max_element(r.before.begin(), r.before.end());
        EXPECT_GT(peak, 0.01f);
        size_t differing = 0;
        for (size_t k = 0; k < after.size(); ++k)
            differing += std::abs(after[k] - r.before[k]) > 1e-5f * peak;
        EXPECT_EQ(differing, 0u);
        solkat_powerbins_destroy(r.q);
    }
}

int paintedRows(const std::vector<uint32_t>& bitmap, int width)
{
    int painted = 0;
    for (size_t r = 0; r * width < bitmap.size(); ++r)
        painted += std::any_of(bitmap.begin() + r * width, bitmap.begin() + (r + 1) * width,
                               [](uint32_t p) { return (p & 0xFFFFFF) != 0; });
    return painted;
}

// Waits for the worker's next completion (a run's end painted); false after a minute.
bool awaitCompletion(solkat_fftworker worker)
{
    for (int i = 0; i < 60000; ++i) {
        if (solkat_fftworker_take_completion(worker))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// Waits until the worker has painted every block queued; false after a minute.
bool awaitPainted(solkat_fftworker worker)
{
    for (int i = 0; i < 60000; ++i) {
        if (solkat_fftworker_num_waiting(worker) == 0)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// A load at a length never measured (an empty cache folder) paints all its
// rows while the measurement has not even started: it waits for the run to
// end. Destroying the worker then does not wait for the measurement (were it
// to, this test would never end); the wisdom file is written once it is done.
TEST_F(FftWisdom, AFirstLoadPaintsBeforeTheMeasurementWhichADestroyDoesNotWaitFor)
{
    constexpr int kLength = 7000, kWidth = 64, kRows = 6;
    std::vector<uint32_t> bitmap(kWidth * kRows, 0);
    solkat_wfview view = solkat_wfview_create();
    solkat_wfview_set_bitmap(view, bitmap.data(), kWidth * 4, 4, kWidth, kRows, 0, -150, 10);
    solkat_wfview_set_display(view, kLength, 48000);
    solkat_fftworker worker = solkat_fftworker_create(view, 2);
    const std::vector<uint8_t> block = toneBlock(kLength);
    solkat_fftworker_run_begin(worker);
    for (int r = 0; r < kRows; ++r)
        ASSERT_EQ(solkat_fftworker_process(worker, kLength, block.data(), r, 16, false), 0);
    ASSERT_TRUE(awaitPainted(worker));
    EXPECT_EQ(solkat::fftPlanState(kLength), solkat::FftPlanState::Pending);
    solkat_fftworker_run_end(worker);
    ASSERT_TRUE(awaitCompletion(worker));
    EXPECT_EQ(paintedRows(bitmap, kWidth), kRows);
    EXPECT_EQ(solkat::fftPlanBusyRuns(), 0);

    solkat_fftworker_destroy(worker);
    solkat_wfview_destroy(view);
    ASSERT_EQ(solkat::fftPlanAwaitMeasurement(kLength), solkat::FftPlanState::Measured);
    EXPECT_EQ(firstLine(wisdom()).rfind("(fftw-", 0), 0u) << firstLine(wisdom());
}

// A measurement does not start while a run is busy (its rows painted, its end
// not yet: the user may still be loading), and starts once the run is over,
// whether it ended or its worker was destroyed before its end.
TEST_F(FftWisdom, AMeasurementWaitsUntilNoRunIsBusy)
{
    struct Case {
        const char* name;
        int length;
        bool endRun; // else the worker is destroyed during the run
    };
    for (const Case& c : {Case{"ended", 9000, true}, Case{"destroyed", 9010, false}}) {
        SCOPED_TRACE(c.name);
        solkat_wfview view = solkat_wfview_create(); // no bitmap: rows are transformed, then dropped
        solkat_fftworker worker = solkat_fftworker_create(view, 2);
        const std::vector<uint8_t> block = toneBlock(c.length);
        solkat_fftworker_run_begin(worker);
        EXPECT_EQ(solkat::fftPlanBusyRuns(), 1);
        ASSERT_EQ(solkat_fftworker_process(worker, c.length, block.data(), 0, 16, false), 0);
        ASSERT_TRUE(awaitPainted(worker));
        // The measurer had time enough to start (it used to at once): it must not have.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_EQ(solkat::fftPlanState(c.length), solkat::FftPlanState::Pending);
        if (c.endRun) {
            solkat_fftworker_run_end(worker);
            ASSERT_TRUE(awaitCompletion(worker));
            EXPECT_EQ(solkat::fftPlanBusyRuns(), 0);
        }
        solkat_fftworker_destroy(worker);
        solkat_wfview_destroy(view);
        EXPECT_EQ(solkat::fftPlanBusyRuns(), 0);
        ASSERT_EQ(solkat::fftPlanAwaitMeasurement(c.length), solkat::FftPlanState::Measured);
    }
}

// A run begun while FFTW measures its length does not wait for the
// measurement: it paints with the estimate. A worker destroyed meanwhile
// returns at once; the measurement ends by itself and is kept. The
// measurement is held inside FFTW's planner (holding libsolkat's) until the
// runs and the destroy are over, so they fall within it whatever the pace of
// the machine; a run or a destroy that waited for it would be let through
// only by the hooks' patience, and counted.
TEST_F(FftWisdom, ARunAndADestroyDuringTheMeasurementDoNotWaitForIt)
{
    constexpr int kLength = 5 << 12;
    solkat_wfview view = solkat_wfview_create(); // no bitmap: rows are transformed, then dropped
    solkat_fftworker worker = solkat_fftworker_create(view, 2);
    const std::vector<uint8_t> block = toneBlock(kLength);
    // The first run plans the length (on the worker's threads) and queues its
    // measurement, which starts once the gate holds other threads' planning.
    solkat::fftPlanHoldMeasurements(true);
    solkat_fftworker_run_begin(worker);
    ASSERT_EQ(solkat_fftworker_process(worker, kLength, block.data(), 0, 16, false), 0);
    solkat_fftworker_run_end(worker);
    ASSERT_TRUE(awaitCompletion(worker));
    EXPECT_EQ(solkat::fftPlanState(kLength), solkat::FftPlanState::Pending);
    fftw->close();
    solkat::fftPlanHoldMeasurements(false);
    ASSERT_TRUE(fftw->awaitHeldCall()) << "the measurement never reached FFTW's planner";
    EXPECT_EQ(solkat::fftPlanState(kLength), solkat::FftPlanState::Measuring);

    solkat_fftworker_run_begin(worker);
    ASSERT_EQ(solkat_fftworker_process(worker, kLength, block.data(), 1, 16, false), 0);
    solkat_fftworker_run_end(worker);
    ASSERT_TRUE(awaitCompletion(worker));
    solkat_fftworker_run_begin(worker);
    ASSERT_EQ(solkat_fftworker_process(worker, kLength, block.data(), 2, 16, false), 0);
    solkat_fftworker_destroy(worker);
    solkat_wfview_destroy(view);
    EXPECT_EQ(solkat::fftPlanBusyRuns(), 0);
    EXPECT_EQ(solkat::fftPlanState(kLength), solkat::FftPlanState::Measuring);
    EXPECT_EQ(fftw->callsLetThroughByPatience(), 0) << "a run or the destroy waited for the measurement";

    fftw->open();
    ASSERT_EQ(solkat::fftPlanAwaitMeasurement(kLength), solkat::FftPlanState::Measured);
    EXPECT_EQ(firstLine(wisdom()).rfind("(fftw-", 0), 0u) << firstLine(wisdom());
}

}  // namespace
