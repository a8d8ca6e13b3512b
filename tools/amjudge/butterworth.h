#pragma once
// A Butterworth low- or high-pass of even order as a cascade of biquads
// (bilinear transform, the edge prewarped): the steep filters the AM judge
// measures the audio's edges with, and the plain filters of its reference
// receiver and signals.
#include <cmath>
#include <vector>

namespace amjudge {

class Butterworth {
public:
    // order : even, >= 2; hz : -3 dB edge, 0 < hz < rate / 2
    Butterworth(int order, double hz, double rate, bool highPass)
    {
        const double w = 2.0 * M_PI * hz / rate, cw = std::cos(w), sw = std::sin(w);
        for (int k = 0; k < order / 2; ++k) {
            const double q = 1.0 / (2.0 * std::sin((2 * k + 1) * M_PI / (2.0 * order)));
            const double alpha = sw / (2.0 * q), a0 = 1.0 + alpha;
            const double b1 = highPass ? -(1.0 + cw) : 1.0 - cw;
            sections_.push_back({std::fabs(b1) / 2.0 / a0, b1 / a0, std::fabs(b1) / 2.0 / a0, -2.0 * cw / a0,
                                 (1.0 - alpha) / a0});
        }
    }

    double step(double x)
    {
        for (Section& s : sections_) {
            const double y = s.b0 * x + s.z1;
            s.z1 = s.b1 * x - s.a1 * y + s.z2;
            s.z2 = s.b2 * x - s.a2 * y;
            x = y;
        }
        return x;
    }

    // Every sample of x through a fresh copy of the filter.
    std::vector<float> filtered(const std::vector<float>& x, size_t from) const
    {
        Butterworth f = *this;
        std::vector<float> y(x.size(), 0.0f);
        for (size_t i = from; i < x.size(); ++i)
            y[i] = static_cast<float>(f.step(x[i]));
        return y;
    }

private:
    struct Section {
        double b0, b1, b2, a1, a2;
        double z1 = 0.0, z2 = 0.0;
    };
    std::vector<Section> sections_;
};

}
