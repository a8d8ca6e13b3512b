#include "common/fftplanner.h"

#include <map>
#include <mutex>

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

fftwf_plan makeForward(int n)
{
    fftwf_complex* in = fftwf_alloc_complex(static_cast<size_t>(n));
    fftwf_complex* out = fftwf_alloc_complex(static_cast<size_t>(n));
    if (!in || !out) {
        fftwf_free(in);
        fftwf_free(out);
        return nullptr;
    }
    const unsigned flags = (n <= kMeasureUpTo ? FFTW_MEASURE : FFTW_ESTIMATE);
    fftwf_plan p = fftwf_plan_dft_1d(n, in, out, FFTW_FORWARD, flags);
    fftwf_free(in);
    fftwf_free(out);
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
