#pragma once
// Helpers of the playback tests: small synthetic I/Q recordings written at
// test time, runs driven through the C entries, and measurement of the audio
// that comes out (frequency and SNR of a test tone).
#include <fftw3.h>
#include <gtest/gtest.h>
#include <fcntl.h>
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

#include "playback/testhooks.h"
#include "solkat.h"
#include "wavtone/tonemeasure.h"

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

// The program quits the playback thread when its main window closes; the
// test program does the same, so no run outlives it (registered after the
// folder's removal, so it ends first).
class QuitAtEnd : public ::testing::Environment {
public:
    void TearDown() override { QuitOstrelThread(); }
};
inline ::testing::Environment* const kQuitAtEnd = ::testing::AddGlobalTestEnvironment(new QuitAtEnd);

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
    // by descriptor: libsndfile's own open takes no path of 1,024 bytes or more
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    SNDFILE* f = fd >= 0 ? sf_open_fd(fd, SFM_READ, &info, SF_FALSE) : nullptr;
    if (!f) {
        if (fd >= 0)
            ::close(fd);
        return w;
    }
    w.rate = info.samplerate;
    w.samples.resize(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
    sf_read_float(f, w.samples.data(), static_cast<sf_count_t>(w.samples.size()));
    w.ok = info.channels == 1 && (info.format & SF_FORMAT_SUBMASK) == SF_FORMAT_PCM_16;
    sf_close(f);
    ::close(fd);
    return w;
}

struct Demod {
    double lowKHz = 0, highKHz = 0, pbtKHz = 0;
    int64_t mode = 0;
    double centreHz = 0;
    int64_t startSecond = 0, endSecond = 1000;
};

// Waits until `done` holds: false when it still does not after `patience`,
// which only keeps a fault from hanging the suite (far beyond what a loaded
// machine takes).
inline bool waitUntil(const std::function<bool()>& done, std::chrono::seconds patience = std::chrono::minutes(5))
{
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// Waits (bounded, so a fault fails instead of hanging) for the file output to finish.
inline bool waitForFileOutput()
{
    uint8_t status[8];
    return waitUntil([&] { return GetOstrelFileOutputStatus(status) <= 0; });
}

// Waits (bounded) until the playback clock reaches `second` or the run ends.
// A busy machine plays late, never early, so tests wait for the clock
// rather than sleep a fixed time.
inline void waitForPlaybackSecond(int64_t second)
{
    waitUntil([&] { return GetPlaybackSeconds() >= second || GetPlaybackOK() == 0; });
}

// Waits (bounded) until the playback run has ended; false if it has not.
inline bool waitForPlaybackEnd()
{
    return waitUntil([] { return GetPlaybackOK() == 0; });
}

// The whole seconds that begin in the recording: the most a caller may ask
// for, as the program asks for its numberSeconds (a span past them is a
// recording cut short).
inline int64_t secondsBegun(const Recording& rec)
{
    const auto bytes = static_cast<double>(std::filesystem::file_size(rec.path)) - static_cast<double>(rec.dataStart);
    return static_cast<int64_t>(std::ceil(std::max(0.0, bytes) / (rec.bits / 4) / rec.rate));
}

// Runs a file output to completion through the entries; returns the WAV.
// An end past the recording (1000 by default) means its end.
inline Wav demodToFile(const Recording& rec, const Demod& d, const std::string& outName)
{
    const std::string out = tempPath(outName);
    const int64_t end = std::min(d.endSecond, secondsBegun(rec));
    SetPlaybackFile(rec.path.c_str(), out.c_str(), rec.bits, rec.dataStart, d.startSecond, end, d.lowKHz,
                    d.highKHz, d.pbtKHz, d.centreHz, rec.rate, d.mode);
    if (!waitForFileOutput())
        return {};
    return readWav(out);
}

// Tone measurement is the one kavlor-wavtone uses on demodulated WAVs.
using wavtone::measureTone;
using wavtone::Tone;

// The samples of x that are not exact zeros: a sound without the silence a
// real-time output takes before, between (where a loaded machine kept the
// playback late) and after what it was given. No tone holds a run of them.
inline std::vector<float> withoutSilence(const std::vector<float>& x)
{
    std::vector<float> out;
    for (const float v : x)
        if (v != 0.0f)
            out.push_back(v);
    return out;
}

// What the sound run put into the sound output's queue from its start (a
// seek's start not included) since captureQueuedSound(true), the keeping
// then stopped: the audio the run made, however late the machine let a
// real-time output take it.
inline std::vector<float> takeQueuedStart()
{
    std::vector<std::vector<float>> q = solkat::testing::queuedSound();
    solkat::testing::captureQueuedSound(false);
    return q.empty() ? std::vector<float>() : std::move(q[0]);
}

inline double rms(const std::vector<float>& x, size_t from, size_t to)
{
    double s = 0.0;
    for (size_t i = from; i < to; ++i)
        s += static_cast<double>(x[i]) * x[i];
    return to > from ? std::sqrt(s / static_cast<double>(to - from)) : 0.0;
}

// A fourth-order Butterworth filter at `hz` (two biquads), low- or
// high-pass, over all of x.
inline std::vector<float> butterworth(const std::vector<float>& x, int rate, double hz, bool high)
{
    std::vector<double> y(x.begin(), x.end());
    for (const double q : {0.54119610, 1.30656296}) {
        const double w = 2 * M_PI * hz / rate, alpha = std::sin(w) / (2 * q), c = std::cos(w);
        const double b0 = high ? (1 + c) / 2 : (1 - c) / 2, b1 = high ? -(1 + c) : 1 - c, a0 = 1 + alpha;
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (double& v : y) {
            const double out = (b0 * v + b1 * x1 + b0 * x2 - (-2 * c) * y1 - (1 - alpha) * y2) / a0;
            x2 = x1;
            x1 = v;
            y2 = y1;
            y1 = out;
            v = out;
        }
    }
    return {y.begin(), y.end()};
}

// The AGC set used by the tone tests: on, no hang, threshold -130 dBm, slope 0.
inline void agcForTones()
{
    SetAgcParameters(1, 0, -130, 0, 0, 100);
}

}
