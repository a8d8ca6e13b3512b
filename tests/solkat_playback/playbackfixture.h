#pragma once
// Helpers of the playback tests: small synthetic I/Q recordings written at
// test time, runs driven through the C entries, and measurement of the audio
// that comes out (frequency and SNR of a test tone).
#include <fftw3.h>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "solkat.h"

namespace playbacktest {

using Signal = std::function<std::complex<double>(double t)>;

struct Recording {
    std::string path;
    double rate = 0.0;
    int64_t dataStart = 0;
    int bits = 16;
};

// The folder of this test process's recordings and WAVs.
inline std::filesystem::path tempFolder()
{
    return std::filesystem::temp_directory_path() / ("kavlor-playback-" + std::to_string(::getpid()));
}

inline std::string tempPath(const std::string& name)
{
    const auto dir = tempFolder();
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

// Removes the folder when the process's tests have ended (after the
// environments registered before it, so no run still writes there).
class TempFolderRemoval : public ::testing::Environment {
public:
    void TearDown() override
    {
        std::error_code ec;
        std::filesystem::remove_all(tempFolder(), ec);
    }
};
inline ::testing::Environment* const kTempFolderRemoval = ::testing::AddGlobalTestEnvironment(new TempFolderRemoval);

inline void putSample(std::vector<uint8_t>& out, double v, int bits)
{
    v = std::clamp(v, -1.0, 1.0);
    if (bits == 8) {
        out.push_back(static_cast<uint8_t>(std::lround(v * 127.0) + 128));
        return;
    }
    const double full = std::ldexp(1.0, bits - 1) - 1.0;
    const int64_t q = std::llround(v * full);
    for (int i = 0; i < bits / 8; ++i)
        out.push_back(static_cast<uint8_t>(static_cast<uint64_t>(q) >> (8 * i)));
}

// Writes `seconds` of `signal` (|x| <= 1) as interleaved little-endian I/Q of
// `bits` bits after `dataStart` bytes of filler.
inline Recording writeRecording(const std::string& name, double rate, double seconds, const Signal& signal,
                                int64_t dataStart = 100, int bits = 16)
{
    Recording r{tempPath(name), rate, dataStart, bits};
    std::vector<uint8_t> bytes(static_cast<size_t>(dataStart), 0x5A);
    const auto n = static_cast<int64_t>(std::llround(seconds * rate));
    bytes.reserve(bytes.size() + static_cast<size_t>(n) * bits / 4);
    for (int64_t i = 0; i < n; ++i) {
        const std::complex<double> x = signal(static_cast<double>(i) / rate);
        putSample(bytes, x.real(), bits);
        putSample(bytes, x.imag(), bits);
    }
    FILE* f = std::fopen(r.path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return r;
}

struct Wav {
    int rate = 0;
    std::vector<float> samples;
    bool ok = false;
};
inline Wav readWav(const std::string& path)
{
    Wav w;
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (!f)
        return w;
    w.rate = info.samplerate;
    w.samples.resize(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
    sf_read_float(f, w.samples.data(), static_cast<sf_count_t>(w.samples.size()));
    w.ok = info.channels == 1 && (info.format & SF_FORMAT_SUBMASK) == SF_FORMAT_PCM_16;
    sf_close(f);
    return w;
}

struct Demod {
    double lowKHz = 0, highKHz = 0, pbtKHz = 0;
    int64_t mode = 0;
    double centreHz = 0;
    int64_t startSecond = 0, endSecond = 1000;
};

// Waits (bounded, so a fault fails instead of hanging) for the file output to finish.
inline bool waitForFileOutput()
{
    uint8_t status[8];
    for (int i = 0; i < 6000; ++i) {
        if (GetOstrelFileOutputStatus(status) <= 0)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Waits (bounded) until the playback clock reaches `second` or the run ends.
// A busy machine plays late, never early, so tests wait for the clock
// rather than sleep a fixed time.
inline void waitForPlaybackSecond(int64_t second)
{
    for (int i = 0; i < 2000 && GetPlaybackSeconds() < second && GetPlaybackOK() != 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

// Runs a file output to completion through the entries; returns the WAV.
inline Wav demodToFile(const Recording& rec, const Demod& d, const std::string& outName)
{
    const std::string out = tempPath(outName);
    SetPlaybackFile(rec.path.c_str(), out.c_str(), rec.bits, rec.dataStart, d.startSecond, d.endSecond, d.lowKHz,
                    d.highKHz, d.pbtKHz, d.centreHz, rec.rate, d.mode);
    if (!waitForFileOutput())
        return {};
    return readWav(out);
}

struct Tone {
    double frequency = 0.0; // Hz
    double amplitude = 0.0;
    double snrDb = 0.0;     // tone against everything else in 100 Hz .. rate/2 (DC excluded)
};
struct Fit {
    double a = 0, b = 0, sum = 0;
    double power() const { return a * a + b * b; }
};

// Least-squares a cos + b sin at `cycles` per sample over x[from, from + n).
inline Fit fitSine(const std::vector<float>& x, size_t from, size_t n, double cycles)
{
    double sc = 0, ss = 0, scs = 0, sxc = 0, sxs = 0, sx = 0;
    const double w = 2.0 * M_PI * cycles;
    for (size_t i = 0; i < n; ++i) {
        const double cs = std::cos(w * static_cast<double>(i)), sn = std::sin(w * static_cast<double>(i));
        const double v = x[from + i];
        sc += cs * cs;
        ss += sn * sn;
        scs += cs * sn;
        sxc += v * cs;
        sxs += v * sn;
        sx += v;
    }
    const double det = sc * ss - scs * scs;
    Fit f;
    if (det != 0.0) {
        f.a = (sxc * ss - sxs * scs) / det;
        f.b = (sxs * sc - sxc * scs) / det;
    }
    f.sum = sx;
    return f;
}

inline double rms(const std::vector<float>& x, size_t from, size_t to)
{
    double s = 0.0;
    for (size_t i = from; i < to; ++i)
        s += static_cast<double>(x[i]) * x[i];
    return to > from ? std::sqrt(s / static_cast<double>(to - from)) : 0.0;
}

// Measures the strongest tone of x[from, to): its frequency from the peak of a
// Hann-windowed spectrum (parabolic interpolation), then a least-squares fit
// of a sine at that frequency; whatever the fit leaves (DC and the band below
// 100 Hz excluded) is noise and distortion.
inline Tone measureTone(const std::vector<float>& x, int rate, size_t from, size_t to)
{
    Tone t;
    if (to > x.size() || to <= from + 16 || rate <= 0)
        return t;
    const size_t n = to - from;
    std::vector<float> in(n);
    fftwf_complex* out = fftwf_alloc_complex(n / 2 + 1);
    for (size_t i = 0; i < n; ++i)
        in[i] = x[from + i] * static_cast<float>(0.5 - 0.5 * std::cos(2.0 * M_PI * static_cast<double>(i) / static_cast<double>(n)));
    fftwf_plan p = fftwf_plan_dft_r2c_1d(static_cast<int>(n), in.data(), out, FFTW_ESTIMATE);
    fftwf_execute(p);
    const double binHz = static_cast<double>(rate) / static_cast<double>(n);
    std::vector<double> mag(n / 2 + 1);
    for (size_t k = 0; k < mag.size(); ++k)
        mag[k] = std::hypot(out[k][0], out[k][1]);
    fftwf_destroy_plan(p);
    fftwf_free(out);
    const size_t lowBin = static_cast<size_t>(100.0 / binHz) + 1;
    size_t peak = lowBin;
    for (size_t k = lowBin; k + 1 < mag.size(); ++k)
        if (mag[k] > mag[peak])
            peak = k;
    const double a = std::log(mag[peak - 1] + 1e-30), b = std::log(mag[peak] + 1e-30), c = std::log(mag[peak + 1] + 1e-30);
    const double den = a - 2.0 * b + c;
    const double delta = den != 0.0 ? 0.5 * (a - c) / den : 0.0;
    t.frequency = (static_cast<double>(peak) + delta) * binHz;
    // refine the frequency: the one whose fitted sine is strongest
    double lo = t.frequency - binHz, hi = t.frequency + binHz;
    const double phi = 0.5 * (std::sqrt(5.0) - 1.0);
    for (int it = 0; it < 40; ++it) {
        const double f1 = hi - phi * (hi - lo), f2 = lo + phi * (hi - lo);
        if (fitSine(x, from, n, f1 / rate).power() > fitSine(x, from, n, f2 / rate).power())
            hi = f2;
        else
            lo = f1;
    }
    t.frequency = 0.5 * (lo + hi);
    const Fit fit = fitSine(x, from, n, t.frequency / rate);
    const double A = fit.a, B = fit.b, w = 2.0 * M_PI * t.frequency / rate;
    const double sx = fit.sum;
    const double mean = sx / static_cast<double>(n);
    // residual, high-passed at 100 Hz by removing a moving average of 10 ms
    double tone = 0, rest = 0;
    const size_t win = static_cast<size_t>(rate / 100);
    std::vector<double> r(n);
    for (size_t i = 0; i < n; ++i) {
        const double fit = A * std::cos(w * static_cast<double>(i)) + B * std::sin(w * static_cast<double>(i));
        r[i] = x[from + i] - mean - fit;
        tone += fit * fit;
    }
    double run = 0;
    for (size_t i = 0; i < n; ++i) {
        run += r[i];
        if (i >= win)
            run -= r[i - win];
        const double avg = run / static_cast<double>(std::min(i + 1, win));
        rest += (r[i] - avg) * (r[i] - avg);
    }
    t.amplitude = std::hypot(A, B);
    t.snrDb = 10.0 * std::log10(tone / std::max(rest, 1e-30));
    return t;
}

// The AGC set used by the tone tests: on, no hang, threshold -130 dBm, slope 0.
inline void agcForTones()
{
    SetAgcParameters(1, 0, -130, 0, 0, 100);
}

}
