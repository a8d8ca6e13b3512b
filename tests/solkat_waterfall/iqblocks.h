#pragma once
// Small generated I/Q blocks for the waterfall tests: a complex tone on an
// 8-bit grid (values q / 128, q in -127..127), written in every sample word
// the library reads, so that all encodings carry exactly the same samples.
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "solkat.h"

namespace wftest {

// I and Q of `n` samples of a tone at `offsetHz` from the centre, amplitude
// `amplitude` of full scale, plus deterministic low-level noise.
inline std::vector<int> toneGrid(int n, double offsetHz, double rateHz, double amplitude, int phaseStart = 0)
{
    std::vector<int> q(2 * static_cast<size_t>(n));
    uint32_t seed = 12345u + static_cast<uint32_t>(phaseStart);
    for (int i = 0; i < n; ++i) {
        const double ph = 2.0 * M_PI * offsetHz * (i + phaseStart) / rateHz;
        seed = seed * 1664525u + 1013904223u;
        const int noise = static_cast<int>((seed >> 29) & 3u) - 1; // -1..2
        q[2 * i] = static_cast<int>(std::lround(127.0 * amplitude * std::cos(ph))) + noise / 2;
        q[2 * i + 1] = static_cast<int>(std::lround(127.0 * amplitude * std::sin(ph))) + (noise > 1 ? 1 : 0);
    }
    return q;
}

// Encodes grid values in the word of `bits` (32: float when `asFloat`).
inline std::vector<uint8_t> encode(const std::vector<int>& q, int bits, bool asFloat = false)
{
    std::vector<uint8_t> out;
    out.reserve(q.size() * static_cast<size_t>(bits / 8));
    for (int v : q) {
        switch (bits) {
        case 8: out.push_back(static_cast<uint8_t>(v + 128)); break;
        case 16: {
            const int16_t s = static_cast<int16_t>(v * 256);
            uint8_t b[2];
            std::memcpy(b, &s, 2);
            out.insert(out.end(), b, b + 2);
            break;
        }
        case 24: {
            const int32_t s = v * 65536;
            out.push_back(static_cast<uint8_t>(s & 0xff));
            out.push_back(static_cast<uint8_t>((s >> 8) & 0xff));
            out.push_back(static_cast<uint8_t>((s >> 16) & 0xff));
            break;
        }
        case 32: {
            uint8_t b[4];
            if (asFloat) {
                const float f = static_cast<float>(v) / 128.0f;
                std::memcpy(b, &f, 4);
            } else {
                const int32_t s = v * (1 << 24);
                std::memcpy(b, &s, 4);
            }
            out.insert(out.end(), b, b + 4);
            break;
        }
        default: break;
        }
    }
    return out;
}

// Takes completion reports until `expected` arrived (gives up after a minute
// so a lost report fails the test instead of hanging it). Returns the count.
inline int awaitCompletions(int expected)
{
    int got = 0;
    for (int i = 0; i < 60000 && got < expected; ++i) {
        if (GetFftBackgroundTaskDone() > 0)
            ++got;
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return got;
}

// Column of the strongest level of one row.
inline int peakColumn(const float* row, int width)
{
    int best = 0;
    for (int c = 1; c < width; ++c)
        if (row[c] > row[best])
            best = c;
    return best;
}

// `n` pseudo-random bin powers (full scale 1.0) whose levels are whole
// multiples of `stepDb` below full scale, 0 to 4095 steps.
inline std::vector<float> randomPowers(size_t n, uint32_t seed, float stepDb)
{
    std::vector<float> power(n);
    for (auto& p : power) {
        seed = seed * 1664525u + 1013904223u;
        p = std::pow(10.0f, -static_cast<float>(seed >> 20) * stepDb / 10.0f);
    }
    return power;
}

}
