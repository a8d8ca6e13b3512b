// Demodulation to file as the progress window and the batch see it: the
// output has its total and bytes left as soon as the start returns, "0 left"
// means a complete, closed WAV, an output that is replaced or cut short by
// quitting stays a valid WAV, and an output that cannot be made is done at once
// with the reason in the log text. A file output and the sound playback run
// side by side.
#include <gtest/gtest.h>

#include "playback/testhooks.h"
#include "playbackfixture.h"

using namespace playbacktest;

namespace {

constexpr double kCentreHz = 14000000.0;
constexpr double kRate = 96000.0;

Recording usbRecording(const std::string& name, double seconds)
{
    return writeRecording(name, kRate, seconds, [](double t) { return std::polar(0.2, 2 * M_PI * 21000.0 * t); });
}

void startUsbFile(const Recording& rec, const std::string& out, int64_t end)
{
    SetPlaybackFile(rec.path.c_str(), out.c_str(), rec.bits, rec.dataStart, 0, end, (kCentreHz + 20000) / 1000,
                    (kCentreHz + 22800) / 1000, 0, kCentreHz, rec.rate, 4);
}

uint32_t totalOf(const uint8_t* s)
{
    return static_cast<uint32_t>(s[0]) | (static_cast<uint32_t>(s[1]) << 8) | (static_cast<uint32_t>(s[2]) << 16)
        | (static_cast<uint32_t>(s[3]) << 24);
}

std::string drainLog()
{
    std::vector<char> block(1100000);
    const int64_t n = get_syslog_text(block.data());
    return n > 0 ? std::string(block.data(), static_cast<size_t>(n)) : std::string();
}

TEST(FileOutput, StatusIsSetWhenTheStartReturnsAndZeroMeansComplete)
{
    const Recording rec = usbRecording("fo-status.iq", 4.0);
    const std::string out = tempPath("fo-status.wav");
    startUsbFile(rec, out, 4);
    uint8_t status[8] = {};
    const int64_t left = GetOstrelFileOutputStatus(status);
    EXPECT_GT(left, 0);
    EXPECT_GE(static_cast<int64_t>(totalOf(status)), left);
    EXPECT_NEAR(static_cast<double>(totalOf(status)), 44.0 + 4 * 48000 * 2, 64.0);
    ASSERT_TRUE(waitForFileOutput());
    const Wav w = readWav(out);
    ASSERT_TRUE(w.ok) << "at 0 bytes left the file is complete and its header final";
    EXPECT_NEAR(static_cast<double>(w.samples.size()), 4 * 48000.0, 48.0);
}

TEST(FileOutput, AReplacedOutputIsAValidWavOfWhatWasWritten)
{
    const Recording rec = usbRecording("fo-replace.iq", 20.0);
    const std::string first = tempPath("fo-first.wav"), second = tempPath("fo-second.wav");
    startUsbFile(rec, first, 20);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    startUsbFile(rec, second, 1);
    ASSERT_TRUE(waitForFileOutput());
    const Wav a = readWav(first), b = readWav(second);
    EXPECT_TRUE(a.ok);
    EXPECT_LE(a.samples.size(), 20u * 48000u);
    EXPECT_TRUE(b.ok);
    EXPECT_NEAR(static_cast<double>(b.samples.size()), 48000.0, 48.0);
    EXPECT_NE(drainLog().find("replaces"), std::string::npos);
}

TEST(FileOutput, QuittingLeavesAValidWav)
{
    const Recording rec = usbRecording("fo-quit.iq", 20.0);
    const std::string out = tempPath("fo-quit.wav");
    startUsbFile(rec, out, 20);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    QuitOstrelThread();
    uint8_t status[8];
    EXPECT_LE(GetOstrelFileOutputStatus(status), 0);
    EXPECT_TRUE(readWav(out).ok);
}

TEST(FileOutput, OutputsThatCannotBeMadeAreDoneAtOnceAndSayWhy)
{
    const Recording rec = usbRecording("fo-bad.iq", 1.0);
    drainLog();
    struct Case {
        const char* why;
        std::string in, out;
        int64_t bits;
        double rate;
        const char* logged;
    };
    const Case cases[] = {
        {"folder missing", rec.path, "/nonexistent-kavlor/out.wav", 16, kRate, "cannot write"},
        {"recording missing", "/nonexistent-kavlor/in.iq", tempPath("fo-bad1.wav"), 16, kRate, "cannot open"},
        {"bits 0", rec.path, tempPath("fo-bad2.wav"), 0, kRate, "bits"},
        {"rate 0", rec.path, tempPath("fo-bad3.wav"), 16, 0.0, "rate"},
    };
    for (const Case& c : cases) {
        SetPlaybackFile(c.in.c_str(), c.out.c_str(), c.bits, 100, 0, 1, 14020, 14022.8, 0, kCentreHz, c.rate, 4);
        uint8_t status[8];
        EXPECT_LE(GetOstrelFileOutputStatus(status), 0) << c.why;
        EXPECT_NE(drainLog().find(c.logged), std::string::npos) << c.why;
    }
}

TEST(FileOutput, EmptySpansGiveAnEmptyValidWav)
{
    const Recording rec = usbRecording("fo-empty.iq", 1.0);
    const int64_t spans[][2] = {{1, 1}, {2, 1}, {0, -5}, {5, 9}};
    for (const auto& s : spans) {
        const std::string out = tempPath("fo-empty.wav");
        SetPlaybackFile(rec.path.c_str(), out.c_str(), 16, 100, s[0], s[1], 14020, 14022.8, 0, kCentreHz, kRate, 4);
        ASSERT_TRUE(waitForFileOutput());
        const Wav w = readWav(out);
        EXPECT_TRUE(w.ok) << s[0] << ".." << s[1];
        EXPECT_TRUE(w.samples.empty()) << s[0] << ".." << s[1];
    }
}

TEST(FileOutput, RunsBesideTheSoundPlaybackWithoutCuttingIt)
{
    const Recording rec = usbRecording("fo-beside.iq", 1.0);
    const Recording longer = usbRecording("fo-beside-long.iq", 30.0);
    StopSoundOutput();
    SetPlaybackFile(longer.path.c_str(), "", 16, 100, 0, 30, 14020, 14022.8, 0, kCentreHz, kRate, 4);
    const std::string out = tempPath("fo-beside.wav");
    startUsbFile(rec, out, 1);
    EXPECT_NE(GetPlaybackOK(), 0) << "a file output leaves the playback going";
    ASSERT_TRUE(waitForFileOutput());
    EXPECT_NE(GetPlaybackOK(), 0);
    EXPECT_TRUE(readWav(out).ok);
    StopPlaybackFile();
    uint8_t status[8];
    EXPECT_LE(GetOstrelFileOutputStatus(status), 0) << "stopping the playback does not touch the file output";
}

}
