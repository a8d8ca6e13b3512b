#include "common/fftplanner.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <system_error>
#include <unistd.h>

namespace {

// Every plan of the library should come from fftPlanForward, but a plan made
// elsewhere (another lock, or none) must not corrupt the planner either:
// FFTW then serialises planning itself. Runs when the library is loaded,
// before any entry can plan.
struct PlannerGuard {
    PlannerGuard() { fftwf_make_planner_thread_safe(); }
} gPlannerGuard;

// Measuring beyond this length takes seconds; the estimated plan is within a
// few per cent there.
constexpr int kMeasureUpTo = 65536;

std::mutex& plannerMutex()
{
    static std::mutex m;
    return m;
}

std::map<int, fftwf_plan>& forwardPlans()
{
    static auto* plans = new std::map<int, fftwf_plan>(); // never destroyed: workers may outlive static teardown
    return *plans;
}

// Measured plans are kept across runs as FFTW wisdom in the user's cache
// folder, so a load's first block does not wait for a measurement made
// before. A damaged or unreadable file is ignored (and replaced at the next
// measurement); the file is written whole under a temporary name and renamed.
std::filesystem::path wisdomFile()
{
    namespace fs = std::filesystem;
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && *cache == '/')
        return fs::path(cache) / "kavlor" / "fftw-wisdom";
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        return fs::path(home) / ".cache" / "kavlor" / "fftw-wisdom";
    return {};
}

void importWisdomOnce()
{
    static bool tried = false;
    if (tried)
        return;
    tried = true;
    const std::filesystem::path file = wisdomFile();
    if (!file.empty())
        fftwf_import_wisdom_from_filename(file.c_str());  // 0 (ignored) when missing or damaged
}

void exportWisdom()
{
    namespace fs = std::filesystem;
    const fs::path file = wisdomFile();
    if (file.empty())
        return;
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    const fs::path temporary = file.parent_path() / (".fftw-wisdom." + std::to_string(::getpid()));
    if (fftwf_export_wisdom_to_filename(temporary.c_str()) && !ec)
        fs::rename(temporary, file, ec);
    std::error_code gone;
    if (fs::exists(temporary, gone))
        fs::remove(temporary, gone);
}

fftwf_plan makeForward(int n)
{
    fftwf_complex* in = fftwf_alloc_complex(static_cast<size_t>(n));
    fftwf_complex* out = fftwf_alloc_complex(static_cast<size_t>(n));
    if (!in || !out) {
        fftwf_free(in);
        fftwf_free(out);
        return nullptr;
    }
    const bool measured = n <= kMeasureUpTo;
    if (measured)
        importWisdomOnce();
    fftwf_plan p = fftwf_plan_dft_1d(n, in, out, FFTW_FORWARD, measured ? FFTW_MEASURE : FFTW_ESTIMATE);
    fftwf_free(in);
    fftwf_free(out);
    if (p && measured)
        exportWisdom();
    return p;
}

}

namespace solkat {

fftwf_plan fftPlanForward(int n)
{
    if (n < 1 || n > kMaxFftLength)
        return nullptr;
    std::lock_guard<std::mutex> lock(plannerMutex());
    auto& plans = forwardPlans();
    const auto it = plans.find(n);
    if (it != plans.end())
        return it->second;
    fftwf_plan p = makeForward(n);
    if (p)
        plans.emplace(n, p);
    return p;
}

}
