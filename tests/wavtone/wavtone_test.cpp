// kavlor-wavtone on WAV files written here: the length lines, the tone's
// frequency, level and SNR against known values, the trim, and the exit
// status of a file it cannot read or measure.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct ToolRun {
    int status = -1;
    std::map<std::string, std::string> values;
    double number(const std::string& name) const
    {
        const auto it = values.find(name);
        return it == values.end() ? NAN : std::stod(it->second);
    }
};

ToolRun runWavtone(const std::string& args)
{
    ToolRun r;
    FILE* p = ::popen((std::string(KAVLOR_WAVTONE) + " " + args + " 2>/dev/null").c_str(), "r");
    if (!p)
        return r;
    char line[256];
    while (std::fgets(line, sizeof line, p)) {
        std::string s(line);
        if (!s.empty() && s.back() == '\n')
            s.pop_back();
        const size_t eq = s.find('=');
        if (eq != std::string::npos)
            r.values[s.substr(0, eq)] = s.substr(eq + 1);
    }
    const int st = ::pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

class WavTone : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("kavlor-wavtone-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Writes `channels` channels of `sample(i)` (the first channel; the others
    // carry a 5 kHz tone of their own) as 16-bit PCM or 32-bit float.
    std::string write(const std::string& name, int rate, size_t frames, int channels, bool pcm16,
                      const std::function<double(size_t)>& sample)
    {
        const std::string path = (dir / name).string();
        SF_INFO info{};
        info.samplerate = rate;
        info.channels = channels;
        info.format = SF_FORMAT_WAV | (pcm16 ? SF_FORMAT_PCM_16 : SF_FORMAT_FLOAT);
        SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
        EXPECT_NE(f, nullptr) << sf_strerror(nullptr);
        std::vector<float> data(frames * static_cast<size_t>(channels));
        for (size_t i = 0; i < frames; ++i)
            for (int c = 0; c < channels; ++c)
                data[i * channels + c] = static_cast<float>(
                    c == 0 ? sample(i) : 0.5 * std::sin(2 * M_PI * 5000.0 * static_cast<double>(i) / rate));
        sf_writef_float(f, data.data(), static_cast<sf_count_t>(frames));
        sf_close(f);
        return path;
    }
    fs::path dir;
};

struct ToneCase {
    const char* name;
    int rate;
    int channels;
    bool pcm16;
    double hz;
    double amplitude;
    double noiseRms;   // white noise added to the tone
    double wantSnrDb;  // from amplitude and noise; 0 = only "at least 60 dB"
};

TEST_F(WavTone, ReportsLengthToneLevelAndSnr)
{
    const ToneCase cases[] = {
        {"clean 1 kHz, -6 dBFS, 48 kHz mono", 48000, 1, true, 1000.0, 0.5, 0.0, 0.0},
        {"clean 1234.5 Hz, -20 dBFS, float", 48000, 1, false, 1234.5, 0.1, 0.0, 0.0},
        {"800 Hz at 8 kHz, first of two channels", 8000, 2, true, 800.0, 0.5, 0.0, 0.0},
        {"1500 Hz with noise at 30 dB SNR", 48000, 1, false, 1500.0, 0.5, 0.5 / std::sqrt(2.0) / std::pow(10.0, 1.5), 30.0},
        {"1200 Hz with noise at 15 dB SNR", 48000, 1, false, 1200.0, 0.3, 0.3 / std::sqrt(2.0) / std::pow(10.0, 0.75), 15.0},
    };
    for (const ToneCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::mt19937 rng(7);
        std::normal_distribution<double> noise(0.0, c.noiseRms > 0 ? c.noiseRms : 1.0);
        const size_t frames = static_cast<size_t>(c.rate) * 3;
        const std::string path = write("tone.wav", c.rate, frames, c.channels, c.pcm16, [&](size_t i) {
            const double n = c.noiseRms > 0 ? noise(rng) : 0.0;
            return c.amplitude * std::sin(2 * M_PI * c.hz * static_cast<double>(i) / c.rate + 0.3) + n;
        });
        const ToolRun r = runWavtone(path);
        ASSERT_EQ(r.status, 0);
        EXPECT_EQ(r.number("frames"), static_cast<double>(frames));
        EXPECT_EQ(r.number("rate"), c.rate);
        EXPECT_EQ(r.number("channels"), c.channels);
        EXPECT_NEAR(r.number("seconds"), 3.0, 1e-6);
        EXPECT_EQ(r.number("pcm16"), c.pcm16 ? 1 : 0);
        EXPECT_NEAR(r.number("tone_hz"), c.hz, 0.05);
        EXPECT_NEAR(r.number("tone_dbfs"), 20 * std::log10(c.amplitude), 0.1);
        if (c.wantSnrDb > 0)
            EXPECT_NEAR(r.number("snr_db"), c.wantSnrDb, 1.0);
        else
            EXPECT_GE(r.number("snr_db"), 60.0);
    }
}

// A loud 3 kHz burst in the first 0.2 s and a quiet 700 Hz tone after it: the
// whole file measures the burst's frequency poorly, the trimmed one the tone.
TEST_F(WavTone, TrimLeavesTheEndsOut)
{
    const int rate = 48000;
    const std::string path = write("burst.wav", rate, rate * 2, 1, true, [&](size_t i) {
        const double t = static_cast<double>(i) / rate;
        return t < 0.2 ? 0.9 * std::sin(2 * M_PI * 3000.0 * t) : 0.05 * std::sin(2 * M_PI * 700.0 * t);
    });
    const ToolRun whole = runWavtone(path);
    ASSERT_EQ(whole.status, 0);
    EXPECT_LT(whole.number("snr_db"), 10.0);
    const ToolRun trimmed = runWavtone("--trim 0.3 " + path);
    ASSERT_EQ(trimmed.status, 0);
    EXPECT_NEAR(trimmed.number("tone_hz"), 700.0, 0.05);
    EXPECT_NEAR(trimmed.number("tone_dbfs"), 20 * std::log10(0.05), 0.1);
    EXPECT_GE(trimmed.number("snr_db"), 60.0);
}

TEST_F(WavTone, FilesItCannotUseEndWithAStatus)
{
    const std::string text = (dir / "notes.wav").string();
    std::ofstream(text) << "these are not samples\n";
    const std::string empty = (dir / "empty.wav").string();
    std::ofstream(empty).close();
    const std::string truncated = (dir / "header-only.wav").string();
    {
        std::ifstream in(write("whole.wav", 48000, 48000, 1, true, [](size_t) { return 0.0; }), std::ios::binary);
        std::vector<char> head(20);
        in.read(head.data(), 20);
        std::ofstream(truncated, std::ios::binary).write(head.data(), 20);
    }
    const std::string shortTone = write("short.wav", 48000, 2400, 1, true, [](size_t i) {
        return 0.5 * std::sin(2 * M_PI * 1000.0 * static_cast<double>(i) / 48000);
    });
    const struct {
        std::string args;
        int status;
    } cases[] = {
        {(dir / "missing.wav").string(), 1},
        {text, 1},
        {empty, 1},
        {truncated, 1},
        {shortTone, 3},                                 // 50 ms: too short to resolve a tone
        {"--trim 0.5 " + (dir / "whole.wav").string(), 3}, // nothing left after the trim
        {"--trim -1 " + shortTone, 2},
        {"", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        EXPECT_EQ(runWavtone(c.args).status, c.status);
    }
    // The length lines come before a too-short file's status.
    EXPECT_EQ(runWavtone(shortTone).number("frames"), 2400.0);
}

}
