// The test generator's keyed carrier, the fixture of the selection check on
// a real display: silent before the key-on second and from the key-off one.
#include "testgen/signal.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

double meanPower(const testgen::Signal& s, double rate, double fromSeconds, double seconds)
{
    const auto x = testgen::synthesize(s, rate, uint64_t(fromSeconds * rate), uint64_t(seconds * rate));
    double p = 0;
    for (const auto& v : x)
        p += std::norm(v);
    return p / double(x.size());
}

TEST(KeyedCarrier, OnOnlyBetweenItsSeconds)
{
    struct Case {
        double from;
        bool on;
    };
    const Case cases[] = {{0, false}, {1.9, false}, {2.0, true}, {3.5, true}, {4.0, false}, {5, false}};
    testgen::Signal s;
    s.amplitude = 0.5;
    s.keyOnSeconds = 2;
    s.keyOffSeconds = 4;
    for (const Case& c : cases)
        EXPECT_NEAR(meanPower(s, 1000, c.from, 0.1), c.on ? 0.25 : 0.0, 1e-6) << c.from;
    s.keyOnSeconds = s.keyOffSeconds = -1;  // always on
    EXPECT_NEAR(meanPower(s, 1000, 0, 0.1), 0.25, 1e-6);
}

}  // namespace
