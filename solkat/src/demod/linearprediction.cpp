#include "demod/linearprediction.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "common/lanes.h"

namespace solkat {

namespace {

// How far past the stretch's largest magnitude a prediction may go before
// it is taken as running away: a sum of tones peaks higher over a longer
// time than over a short stretch.
constexpr double kMostOver = 4.0;
// The loads tried on each order's normal equations: a stretch of a few
// tones is foretold best with next to none, one with noise with more.
constexpr double kLoads[] = {1e-12, 1e-9, 1e-6};

// The normal equations of the forward-backward least-squares predictor
// (the modified covariance method) of `order` over x: r a' = c for the
// a' = (a[1] .. a[order]) that keep the errors of foretelling each sample
// from the `order` after it and from the `order` before it least.
struct NormalEquations {
    size_t p = 0;
    std::vector<double> r, c;
};

NormalEquations normalEquations(const double* x, size_t n, size_t p)
{
    // s(i, j), the sum over k from p to n - 1 of x[k - i] x[k - j]: its
    // first row summed, each diagonal on from it by what a shift of one
    // takes in and leaves out
    const size_t w = p + 1;
    std::vector<double> s(w * w);
    for (size_t j = 0; j <= p; ++j) {
        double sum = 0.0;
        for (size_t k = p; k < n; ++k)
            sum += x[k] * x[k - j];
        s[j] = sum;
    }
    for (size_t i = 1; i <= p; ++i)
        for (size_t j = i; j <= p; ++j)
            s[i * w + j] = s[(i - 1) * w + j - 1] + x[p - i] * x[p - j] - x[n - i] * x[n - j];
    const auto at = [&](size_t i, size_t j) { return i <= j ? s[i * w + j] : s[j * w + i]; };
    NormalEquations e;
    e.p = p;
    e.r.assign(p * p, 0.0);
    e.c.assign(p, 0.0);
    for (size_t i = 1; i <= p; ++i) {
        for (size_t j = 1; j <= p; ++j)
            e.r[(i - 1) * p + (j - 1)] = at(i, j) + at(p - i, p - j);
        e.c[i - 1] = -(at(0, i) + at(p, p - i));
    }
    return e;
}

// Their solution, r's diagonal loaded by `load` of its mean (what keeps a
// stretch foretold exactly from a model with poles to spare that it
// cannot pin down): a with a[0] = 1; empty where there is none.
std::vector<double> solve(const NormalEquations& e, double load)
{
    const size_t p = e.p;
    double trace = 0.0;
    for (size_t i = 0; i < p; ++i)
        trace += e.r[i * p + i];
    if (!(trace > 0.0) || !std::isfinite(trace))
        return {};
    // Cholesky: r = l l'
    std::vector<double> l(p * p, 0.0);
    for (size_t i = 0; i < p; ++i)
        for (size_t j = 0; j <= i; ++j) {
            double s = e.r[i * p + j] + (i == j ? load * trace / static_cast<double>(p) : 0.0);
            for (size_t k = 0; k < j; ++k)
                s -= l[i * p + k] * l[j * p + k];
            if (i != j) {
                l[i * p + j] = s / l[j * p + j];
            } else if (s > 0.0) {
                l[i * p + i] = std::sqrt(s);
            } else {
                return {};
            }
        }
    std::vector<double> y(p), a(p + 1);
    for (size_t i = 0; i < p; ++i) {
        double s = e.c[i];
        for (size_t k = 0; k < i; ++k)
            s -= l[i * p + k] * y[k];
        y[i] = s / l[i * p + i];
    }
    for (size_t i = p; i-- > 0;) {
        double s = y[i];
        for (size_t k = i + 1; k < p; ++k)
            s -= l[k * p + i] * a[k + 1];
        a[i + 1] = s / l[i * p + i];
    }
    a[0] = 1.0;
    return a;
}

// The `count` samples before x[0] by the model a, into out (time order):
// false where they run past `most` (a pole outside the unit circle, set
// off by rounding alone), and from there on held within it.
bool runBackward(const std::vector<double>& a, const double* x, size_t count, double most, double* out)
{
    const size_t m = a.size() - 1;
    const std::unique_ptr<double[]> y(new double[count + m]);
    std::copy(x, x + m, y.get() + count);
    bool bounded = true;
    for (size_t j = count; j-- > 0;) {
        const double s = -splitDot<4>(a.data() + 1, y.get() + j + 1, m);
        bounded = bounded && std::fabs(s) <= most;
        y[j] = std::clamp(s, -most, most);
    }
    std::copy(y.get(), y.get() + count, out);
    return bounded;
}


}

std::vector<float> predictBefore(const float* x, size_t n, int order, size_t count)
{
    std::vector<float> out(count, 0.0f);
    if (n < 8 || count == 0 || order < 1)
        return out;
    std::vector<double> v(x, x + n);
    double most = 0.0;
    for (const double s : v)
        most = std::max(most, std::fabs(s));
    if (!(most > 0.0) || !std::isfinite(most))
        return out;
    // Each model, fitted to the stretch's later two thirds, foretells its
    // first third; the one that does so best, of those that do better than
    // silence and stay bounded, foretells what came before.
    const size_t h = n / 3;
    double power = 0.0;
    for (size_t j = 0; j < h; ++j)
        power += v[j] * v[j];
    std::vector<std::pair<double, std::vector<double>>> models;
    std::vector<double> guess(h);
    for (size_t p = 2; p <= static_cast<size_t>(order) && 2 * p < n - h; p *= 2) {
        const NormalEquations equations = normalEquations(v.data() + h, n - h, p);
        for (const double load : kLoads) {
            std::vector<double> a = solve(equations, load);
            if (a.empty())
                continue;
            runBackward(a, v.data() + h, h, kMostOver * most, guess.data());
            double missed = 0.0;
            for (size_t j = 0; j < h; ++j)
                missed += (guess[j] - v[j]) * (guess[j] - v[j]);
            if (missed < power)
                models.emplace_back(missed, std::move(a));
        }
    }
    std::sort(models.begin(), models.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<double> y(count);
    for (const auto& [missed, model] : models) {
        if (!runBackward(model, v.data(), count, kMostOver * most, y.data()))
            continue;
        // what the model foretells no better than that is left out in proportion
        const double keep = 1.0 - missed / power;
        for (size_t j = 0; j < count; ++j)
            out[j] = static_cast<float>(keep * y[j]);
        break;
    }
    return out;
}

}
