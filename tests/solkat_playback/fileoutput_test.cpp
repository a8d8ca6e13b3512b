// Demodulation to file as the progress window and the batch see it: the
// output has its total and bytes left as soon as the start returns, "0 left"
// with outcome 0 means a complete, closed WAV under its final name; an output
// that is stopped, replaced, cut short by quitting, or fails (recording,
// folder, full disk) leaves the final name as it was and no temporary behind,
// and says how it ended in the status block and why in the log text. An
// append adds to an existing WAV of ours or refuses, touching nothing. A file
// output and the sound playback run side by side.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <sys/resource.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string_view>

#include "dsp/fileoutputstatus.h"
#include "playback/testhooks.h"
#include "playbackfixture.h"
#include "support/writerlessfifo.h"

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

// An hour of recording: 20 s of the tone, then a hole read as zeros. Its
// file output is acted on at a point on its way (once it has read
// `readSeconds`), not after a pause: a fast build writes 20 s in about the
// time of a short pause, and no build ends an hour's output between the
// look and the act, however the machine's load paces the two threads.
Recording hourRecording(const std::string& name)
{
    const Recording rec = usbRecording(name, 20.0);
    std::filesystem::resize_file(rec.path, static_cast<uintmax_t>(rec.dataStart) + 3600 * static_cast<uintmax_t>(kRate) * 4);
    return rec;
}

// Starts the file output of the hour and returns once it has read
// readSeconds of it (or ended: a fault).
void startHourFileAndRead(const Recording& rec, const std::string& out, double readSeconds)
{
    startUsbFile(rec, out, 3600);
    const auto samples = static_cast<unsigned long long>(readSeconds * rec.rate);
    uint8_t status[8];
    EXPECT_TRUE(waitUntil([&] {
        return solkat::testing::samplesRead(true) >= samples || GetOstrelFileOutputStatus(status) <= 0;
    }));
}

uint32_t u32At(const uint8_t* s)
{
    return static_cast<uint32_t>(s[0]) | (static_cast<uint32_t>(s[1]) << 8) | (static_cast<uint32_t>(s[2]) << 16)
        | (static_cast<uint32_t>(s[3]) << 24);
}

// Outcome codes of the status block's bytes 4-7.
enum Outcome : uint32_t {
    kComplete = 0,
    kStopped = 1,
    kReplaced = 2,
    kRecordingUnreadable = 3,
    kOutputNotCreated = 4,
    kWriteFailed = 5,
    kNoSpace = 6,
    kNotAppendable = 7,
    kBadSettings = 8,
};

struct Status {
    int64_t left;
    uint32_t total;
    uint32_t outcome;
};

Status outputStatus()
{
    uint8_t s[8] = {};
    const int64_t left = GetOstrelFileOutputStatus(s);
    return {left, u32At(s), u32At(s + 4)};
}

std::string contentOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return in ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string("<missing>");
}

void writeText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// Files the output left beside its final name (the temporary is hidden there).
std::vector<std::string> leftovers(const std::string& out)
{
    const std::filesystem::path p(out);
    const std::string prefix = "." + p.filename().string() + ".";
    std::vector<std::string> found;
    for (const auto& e : std::filesystem::directory_iterator(p.parent_path()))
        if (e.path().filename().string().rfind(prefix, 0) == 0)
            found.push_back(e.path().filename().string());
    return found;
}

void writeSound(const std::string& path, int rate, int channels, int format, size_t frames)
{
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    std::vector<float> x(frames * static_cast<size_t>(channels), 0.25f);
    sf_writef_float(f, x.data(), static_cast<sf_count_t>(frames));
    sf_close(f);
}

// A file-size limit on this process (writes past it fail with EFBIG, as on a
// full disk), lifted again at the end of the scope.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = signal(SIGXFSZ, SIG_IGN);
        rlimit lim = old_;
        lim.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lim);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &old_);
        signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit old_{};
    sighandler_t oldHandler_ = nullptr;
};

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
    const Status going = outputStatus();
    EXPECT_GT(going.left, 0);
    EXPECT_GE(static_cast<int64_t>(going.total), going.left);
    EXPECT_NEAR(static_cast<double>(going.total), 44.0 + 4 * 48000 * 2, 64.0);
    ASSERT_TRUE(waitForFileOutput());
    EXPECT_EQ(outputStatus().outcome, kComplete);
    EXPECT_TRUE(leftovers(out).empty());
    const Wav w = readWav(out);
    ASSERT_TRUE(w.ok) << "at 0 bytes left the file is complete and its header final";
    EXPECT_NEAR(static_cast<double>(w.samples.size()), 4 * 48000.0, 48.0);
}

TEST(FileOutput, AReplacedOutputIsAValidWavOfWhatWasWritten)
{
    // A replaced output is not written: its final name keeps what it held.
    const Recording rec = hourRecording("fo-replace.iq");
    const std::string first = tempPath("fo-first.wav"), second = tempPath("fo-second.wav");
    writeText(first, "the earlier file");
    startHourFileAndRead(rec, first, 2.0);
    startUsbFile(rec, second, 1);
    ASSERT_TRUE(waitForFileOutput());
    EXPECT_EQ(contentOf(first), "the earlier file");
    EXPECT_TRUE(leftovers(first).empty());
    const Wav b = readWav(second);
    EXPECT_TRUE(b.ok);
    EXPECT_NEAR(static_cast<double>(b.samples.size()), 48000.0, 48.0);
    EXPECT_EQ(outputStatus().outcome, kComplete);
    EXPECT_NE(drainLog().find("replaces"), std::string::npos);
}

TEST(FileOutput, QuittingLeavesAValidWav)
{
    // Quitting mid-output leaves no half file: the final name as it was
    // (absent, or the earlier file) and no temporary.
    const Recording rec = hourRecording("fo-quit.iq");
    for (const bool earlier : {false, true}) {
        const std::string out = tempPath("fo-quit.wav");
        std::filesystem::remove(out);
        if (earlier)
            writeText(out, "kept");
        startHourFileAndRead(rec, out, 2.0);
        QuitOstrelThread();
        const Status s = outputStatus();
        EXPECT_LE(s.left, 0);
        EXPECT_EQ(s.outcome, kStopped);
        EXPECT_EQ(contentOf(out), earlier ? "kept" : "<missing>");
        EXPECT_TRUE(leftovers(out).empty());
    }
}

TEST(FileOutput, StopFileOutputEndsAtOnceAndWritesNothing)
{
    const Recording rec = usbRecording("fo-stop.iq", 20.0);
    const std::string out = tempPath("fo-stop.wav");
    writeText(out, "before");
    startUsbFile(rec, out, 20);
    EXPECT_GT(outputStatus().left, 0);
    StopFileOutput();
    const Status s = outputStatus();
    EXPECT_LE(s.left, 0) << "ended when the entry returns";
    EXPECT_EQ(s.outcome, kStopped);
    EXPECT_EQ(contentOf(out), "before");
    EXPECT_TRUE(leftovers(out).empty());
    StopFileOutput(); // none going: nothing happens
    EXPECT_EQ(outputStatus().outcome, kStopped);
    // a complete output is not undone by a late stop
    startUsbFile(rec, out, 1);
    ASSERT_TRUE(waitForFileOutput());
    StopFileOutput();
    EXPECT_EQ(outputStatus().outcome, kComplete);
    EXPECT_TRUE(readWav(out).ok);
}

TEST(FileOutput, AFullDiskEndsTheOutputAndKeepsTheFinalName)
{
    // A file-size limit stands in for a full disk: the write fails with EFBIG.
    const Recording rec = usbRecording("fo-full.iq", 4.0);
    const std::string out = tempPath("fo-full.wav");
    writeText(out, "old");
    drainLog();
    {
        FileSizeLimit limit(64 * 1024);
        startUsbFile(rec, out, 4);
        ASSERT_TRUE(waitForFileOutput());
    }
    EXPECT_EQ(outputStatus().outcome, kNoSpace);
    EXPECT_EQ(contentOf(out), "old");
    EXPECT_TRUE(leftovers(out).empty());
    EXPECT_NE(drainLog().find("fo-full.wav"), std::string::npos) << "the log names the file";
}

TEST(FileOutput, ARecordingCutShortIsNotWrittenAsComplete)
{
    const Recording rec = usbRecording("fo-cut.iq", 20.0);
    const std::string out = tempPath("fo-cut.wav");
    std::filesystem::remove(out);
    startUsbFile(rec, out, 20);
    std::filesystem::resize_file(rec.path, 1000);
    ASSERT_TRUE(waitForFileOutput());
    EXPECT_EQ(outputStatus().outcome, kRecordingUnreadable);
    EXPECT_FALSE(std::filesystem::exists(out));
    EXPECT_TRUE(leftovers(out).empty());
    char text[2048];
    GetFileOutputFailureText(text, sizeof text);
    EXPECT_NE(std::string(text).find(rec.path), std::string::npos) << "the reason names the recording: " << text;
}

// A recording that holds less than the span asked for when the output
// starts (cut short after the caller measured it): nothing is committed,
// the old file stays and the reason names the recording. A last second the
// recording holds only in part is the recording's own end: written.
TEST(FileOutput, ASpanPastTheRecordingsEndIsAShortRead)
{
    const Recording rec = usbRecording("fo-short.iq", 2.5);
    const std::string out = tempPath("fo-short.wav");
    struct Case {
        const char* name;
        int64_t start, end;
        bool complete;
    };
    const Case cases[] = {
        {"its last second begins in the file", 0, 3, true},
        {"a whole second past the file's end", 0, 4, false},
        {"far past the file's end", 1, 120, false},
        {"wholly after the file's end", 5, 9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeText(out, "the old output");
        SetPlaybackFile(rec.path.c_str(), out.c_str(), rec.bits, rec.dataStart, c.start, c.end,
                        (kCentreHz + 20000) / 1000, (kCentreHz + 22800) / 1000, 0, kCentreHz, rec.rate, 4);
        ASSERT_TRUE(waitForFileOutput());
        if (c.complete) {
            EXPECT_EQ(outputStatus().outcome, kComplete);
            const Wav w = readWav(out);
            ASSERT_TRUE(w.ok);
            EXPECT_NEAR(static_cast<double>(w.samples.size()), 2.5 * w.rate, 0.05 * w.rate);
            continue;
        }
        EXPECT_EQ(outputStatus().outcome, kRecordingUnreadable);
        EXPECT_EQ(contentOf(out), "the old output");
        EXPECT_TRUE(leftovers(out).empty());
        char text[2048];
        GetFileOutputFailureText(text, sizeof text);
        EXPECT_NE(std::string(text).find(rec.path), std::string::npos) << text;
    }
}

TEST(FileOutput, AppendAddsTheSpanToAWavOfOurs)
{
    const Recording rec = usbRecording("fo-append.iq", 2.0);
    const std::string out = tempPath("fo-append.wav");
    std::filesystem::remove(out);
    SetFileOutputAppend(1); // no file yet: one is made
    startUsbFile(rec, out, 1);
    ASSERT_TRUE(waitForFileOutput());
    const Wav one = readWav(out);
    ASSERT_TRUE(one.ok);
    SetFileOutputAppend(1);
    startUsbFile(rec, out, 2);
    const Status going = outputStatus();
    EXPECT_NEAR(static_cast<double>(going.total), 44.0 + 2 * 3 * 48000.0, 64.0) << "total: the whole file";
    ASSERT_TRUE(waitForFileOutput());
    EXPECT_EQ(outputStatus().outcome, kComplete);
    const Wav both = readWav(out);
    ASSERT_TRUE(both.ok);
    ASSERT_NEAR(static_cast<double>(both.samples.size()), 3 * 48000.0, 96.0);
    EXPECT_TRUE(std::equal(one.samples.begin(), one.samples.end(), both.samples.begin())) << "old samples first";
    // the flag is read once: the next output replaces the file
    startUsbFile(rec, out, 1);
    ASSERT_TRUE(waitForFileOutput());
    EXPECT_NEAR(static_cast<double>(readWav(out).samples.size()), 48000.0, 48.0);
    EXPECT_TRUE(leftovers(out).empty());
}

TEST(FileOutput, AppendRefusesFilesNotOfOurFormatAndTouchesNothing)
{
    const Recording rec = usbRecording("fo-refuse.iq", 1.0);
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
    };
    const Case cases[] = {
        {"stereo", [](const std::string& p) { writeSound(p, 48000, 2, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 100); }},
        {"44.1 kHz", [](const std::string& p) { writeSound(p, 44100, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 100); }},
        {"float", [](const std::string& p) { writeSound(p, 48000, 1, SF_FORMAT_WAV | SF_FORMAT_FLOAT, 100); }},
        {"24-bit", [](const std::string& p) { writeSound(p, 48000, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_24, 100); }},
        {"not a sound file", [](const std::string& p) { writeText(p, "notes"); }},
    };
    for (const Case& c : cases) {
        const std::string out = tempPath("fo-refuse.wav");
        c.make(out);
        const std::string before = contentOf(out);
        SetFileOutputAppend(1);
        startUsbFile(rec, out, 1);
        ASSERT_TRUE(waitForFileOutput());
        EXPECT_EQ(outputStatus().outcome, kNotAppendable) << c.name;
        EXPECT_EQ(contentOf(out), before) << c.name;
        EXPECT_TRUE(leftovers(out).empty()) << c.name;
    }
}

TEST(FileOutput, AFailedAppendKeepsTheOldContent)
{
    const Recording rec = usbRecording("fo-append-full.iq", 4.0);
    const std::string out = tempPath("fo-append-full.wav");
    std::filesystem::remove(out);
    startUsbFile(rec, out, 1);
    ASSERT_TRUE(waitForFileOutput());
    const std::string before = contentOf(out);
    {
        FileSizeLimit limit(before.size() + 16 * 1024);
        SetFileOutputAppend(1);
        startUsbFile(rec, out, 4);
        ASSERT_TRUE(waitForFileOutput());
    }
    EXPECT_EQ(outputStatus().outcome, kNoSpace);
    EXPECT_EQ(contentOf(out), before);
    EXPECT_TRUE(leftovers(out).empty());
}

TEST(FileOutput, NamedPipesAndDevicesAreRefusedWithoutWaiting)
{
    // A pipe no one writes to holds a blocking open for ever; the pipe's
    // watcher releases such an open after a while and counts it.
    const Recording rec = usbRecording("fo-pipes.iq", 1.0);
    const std::string pipeRecording = tempPath("fo-pipe.iq");
    const std::string pipeOutput = tempPath("fo-pipe.wav");
    std::filesystem::remove(pipeRecording);
    std::filesystem::remove(pipeOutput);
    WriterlessFifo inPipe(pipeRecording);
    WriterlessFifo outPipe(pipeOutput);
    ASSERT_TRUE(inPipe.made() && outPipe.made());
    struct Case {
        const char* name;
        std::string recording;
        std::string output;
        bool append;
        Outcome outcome;
    };
    const Case cases[] = {
        {"recording is a named pipe", pipeRecording, tempPath("fo-pipes.wav"), false, kRecordingUnreadable},
        {"recording is a device", "/dev/zero", tempPath("fo-pipes.wav"), false, kRecordingUnreadable},
        {"append to a named pipe", rec.path, pipeOutput, true, kNotAppendable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drainLog();
        SetFileOutputAppend(c.append ? 1 : 0);
        SetPlaybackFile(c.recording.c_str(), c.output.c_str(), rec.bits, rec.dataStart, 0, 1, 14020, 14022.8, 0,
                        kCentreHz, kRate, 4);
        ASSERT_TRUE(waitForFileOutput());
        EXPECT_EQ(outputStatus().outcome, c.outcome);
        EXPECT_EQ(inPipe.releasedReaders() + outPipe.releasedReaders(), 0) << "an open waited on a pipe";
        EXPECT_TRUE(leftovers(c.output).empty());
    }
    EXPECT_EQ(std::filesystem::status(pipeOutput).type(), std::filesystem::file_type::fifo) << "the pipe is kept";
}

TEST(FileOutput, EmptySpansGiveAnEmptyValidWav)
{
    const Recording rec = usbRecording("fo-empty.iq", 1.0);
    const int64_t spans[][2] = {{1, 1}, {2, 1}, {0, -5}};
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

TEST(FileOutput, AStoppedAppendKeepsTheOldContent)
{
    // The append goes through a copy: a stop at any point leaves the old
    // file whole. Stopped as its start returns, and once it has read 2 s.
    const Recording rec = hourRecording("fo-append-stop.iq");
    const std::string out = tempPath("fo-append-stop.wav");
    std::filesystem::remove(out);
    startUsbFile(rec, out, 1);
    ASSERT_TRUE(waitForFileOutput());
    const std::string before = contentOf(out);
    for (const double readSeconds : {0.0, 2.0}) {
        SetFileOutputAppend(1);
        startHourFileAndRead(rec, out, readSeconds);
        StopFileOutput();
        EXPECT_EQ(outputStatus().outcome, kStopped) << readSeconds;
        EXPECT_TRUE(contentOf(out) == before) << readSeconds;
        EXPECT_TRUE(leftovers(out).empty()) << readSeconds;
    }
}

// The first bytes of a WAV file as libsndfile starts ours ("RIFF" or "RF64").
std::string wavStart(const char* kind)
{
    return std::string(kind) + std::string("\xff\xff\xff\xff", 4) + "WAVEfmt " + std::string(16, '\0');
}

// Another process's hands on a file: a child that opens it and holds an
// open-file-description write lock on it, as a writing Kavlor does, until
// release().
class LockHolder {
public:
    explicit LockHolder(const std::string& path)
    {
        int ready[2], hold[2];
        if (::pipe2(ready, O_CLOEXEC) != 0 || ::pipe2(hold, O_CLOEXEC) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            // only async-signal-safe calls in the child of a threaded process
            ::close(ready[0]);
            ::close(hold[1]);
            const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
            struct flock fl {};
            fl.l_type = F_WRLCK;
            fl.l_whence = SEEK_SET;
            const char ok = fd >= 0 && ::fcntl(fd, F_OFD_SETLK, &fl) == 0 ? 'y' : 'n';
            ssize_t ignored = ::write(ready[1], &ok, 1);
            char c;
            ignored = ::read(hold[0], &c, 1); // returns on the parent's byte (or its end's close)
            (void)ignored;
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(hold[0]);
        release_ = hold[1];
        char ok = 'n';
        locked_ = pid_ > 0 && ::read(ready[0], &ok, 1) == 1 && ok == 'y';
        ::close(ready[0]);
    }
    ~LockHolder() { release(); }
    bool locked() const { return locked_; }
    void release()
    {
        // A byte, not only the close: a holder forked later keeps a copy of
        // this end, so its close alone would never reach the child.
        if (release_ >= 0) {
            const char go = 'r';
            ssize_t ignored = ::write(release_, &go, 1);
            (void)ignored;
            ::close(release_);
        }
        release_ = -1;
        if (pid_ > 0) {
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int release_ = -1;
    bool locked_ = false;
};

// A pid no process has: a child that has ended and been reaped.
pid_t goneProcess()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

TEST(FileOutput, AnOutputRemovesOnlyItsOwnLeftoverTemporaries)
{
    // The output's folder is often the home folder. Before it writes, an
    // output removes what a killed output of the same name left (".<name>.
    // <tag>.part", a WAV of ours that no writer holds), and nothing else:
    // not a user's look-alike, not another output's, not a live one whose
    // writer runs in a process (or a PID namespace, or a machine) it cannot
    // see, not a link, not another folder's.
    const std::filesystem::path here = tempFolder() / "sweep";
    const std::filesystem::path elsewhere = tempFolder() / "sweep-other";
    // afresh, so a repeat of the test meets none of the last run's files
    std::filesystem::remove_all(here);
    std::filesystem::remove_all(elsewhere);
    std::filesystem::create_directories(here);
    std::filesystem::create_directories(elsewhere);
    const std::string gone = std::to_string(goneProcess());
    const std::string wav = wavStart("RIFF"), rf64 = wavStart("RF64");
    struct Case {
        std::string name;
        std::string content;
        bool locked; // held by another process's writer
        bool removed;
    };
    const Case cases[] = {
        {".notes.2024-01.part", "my notes", false, false},
        {".thesis.docx.31337-2.part", "chapter one", false, false},
        {".thesis.docx.31337-2.part.wav", wav, false, false},
        {".other.wav.St4le0.part", wav, false, false},               // another output's leftover
        {".Demod.wav." + gone + "-0.part", "no WAV", false, false},  // a dead pid, but not a WAV
        {".Demod.wav.N0tWav.part", "no WAV", false, false},
        {".Demod.wav.Empty0.part", "", false, false},
        {".Demod.wav.L1ve00.part", wav, true, false},                // its writer runs
        {".Demod.wav.L1ve01.part", rf64, true, false},
        {"Demod.wav.St4le0.part", wav, false, false},                // not hidden
        {".Demod.wav.St4le.part", wav, false, false},                // a tag of five
        {".Demod.wav.St4le00.part", wav, false, false},              // a tag of seven
        {".Demod.wav.St-le0.part", wav, false, false},               // not letters and digits
        {".Demod.wav.St4le0.part.keep", wav, false, false},
        {".Demod.wav.St4le0.part", wav, false, true},                // a killed output's leftover
        {".Demod.wav.St4le1.part", rf64, false, true},
    };
    for (const Case& c : cases)
        writeText((here / c.name).string(), c.content);
    std::vector<std::unique_ptr<LockHolder>> writers;
    for (const Case& c : cases)
        if (c.locked) {
            writers.push_back(std::make_unique<LockHolder>((here / c.name).string()));
            ASSERT_TRUE(writers.back()->locked()) << c.name;
        }
    writeText((elsewhere / ".Demod.wav.St4le0.part").string(), wav);
    writeText((here / "kept.wav").string(), wav);
    const std::filesystem::path link = here / ".Demod.wav.L1nk00.part";
    std::filesystem::create_symlink(here / "kept.wav", link);
    const std::filesystem::path hardLink = here / ".Demod.wav.H4rd00.part";
    std::filesystem::create_hard_link(here / "kept.wav", hardLink);

    const Recording rec = usbRecording("fo-sweep.iq", 1.0);
    startUsbFile(rec, (here / "Demod.wav").string(), 1);
    ASSERT_TRUE(waitForFileOutput());
    EXPECT_EQ(outputStatus().outcome, kComplete);
    writers.clear();

    for (const Case& c : cases) {
        EXPECT_EQ(std::filesystem::exists(here / c.name), !c.removed) << c.name;
        if (!c.removed) {
            EXPECT_EQ(contentOf((here / c.name).string()), c.content) << c.name;
        }
    }
    EXPECT_TRUE(std::filesystem::exists(elsewhere / ".Demod.wav.St4le0.part")) << "only the folder written to";
    EXPECT_TRUE(std::filesystem::is_symlink(std::filesystem::symlink_status(link))) << "a link is never followed nor removed";
    EXPECT_TRUE(std::filesystem::exists(hardLink)) << "a file with another name is not a leftover";
    EXPECT_EQ(contentOf((here / "kept.wav").string()), wav);
    EXPECT_TRUE(readWav((here / "Demod.wav").string()).ok);
}

TEST(FileOutput, AFailureTellsTheSystemsReason)
{
    // The reason alone: the program knows the path it asked for.
    const Recording rec = usbRecording("fo-why.iq", 1.0);
    char text[512];
    // a name longer than any folder takes
    const std::string tooLong = tempPath(std::string(300, 'n') + ".wav");
    startUsbFile(rec, tooLong, 1);
    ASSERT_TRUE(waitForFileOutput());
    EXPECT_EQ(outputStatus().outcome, kOutputNotCreated);
    const int64_t n = GetFileOutputFailureText(text, sizeof text);
    const std::string why(text);
    EXPECT_EQ(n, static_cast<int64_t>(why.size()));
    EXPECT_EQ(why, std::strerror(ENAMETOOLONG));
    // cut to the block, NUL-terminated, whole length returned
    char small[8];
    EXPECT_EQ(GetFileOutputFailureText(small, sizeof small), n);
    EXPECT_EQ(std::string(small), why.substr(0, 7));
    // a complete output has no failure text
    startUsbFile(rec, tempPath("fo-why.wav"), 1);
    ASSERT_TRUE(waitForFileOutput());
    EXPECT_EQ(GetFileOutputFailureText(text, sizeof text), 0);
    EXPECT_EQ(std::string(text), "");
    EXPECT_EQ(GetFileOutputFailureText(nullptr, 0), 0);
}

// A folder whose path is `bytes` long, below `base`: made one name at a time,
// since no single name may pass 255 bytes.
std::filesystem::path folderOfLength(const std::filesystem::path& base, size_t bytes)
{
    std::string path = base.string();
    while (bytes - path.size() > 250) {
        path += "/" + std::string(200, 'd');
        std::filesystem::create_directory(path);
    }
    path += "/" + std::string(bytes - path.size() - 1, 'e');
    std::filesystem::create_directories(path);
    return path;
}

TEST(FileOutput, AnOutputPathTheSystemTakesIsWrittenAndOneItCannotSaysWhyWhole)
{
    // Only the output's own path and name must fit the system's limits, not
    // its temporary's longer name; past them the reason comes whole.
    const std::string tooLong = std::strerror(ENAMETOOLONG);
    const std::filesystem::path base = tempFolder() / "limits";
    std::filesystem::create_directories(base);
    struct Case {
        const char* name;
        size_t folderBytes; // 0: `base` itself
        std::string file;
        bool written;
    };
    const Case cases[] = {
        {"a 4,076-byte folder", 4076, "Demod.wav", true},
        {"an output path of 4,095 bytes, the most there is", PATH_MAX - 11, "Demod.wav", true},
        {"an output path of 4,096 bytes", PATH_MAX - 10, "Demod.wav", false},
        {"a name of 255 bytes", 0, std::string(251, 'n') + ".wav", true},
        {"a name of 256 bytes", 0, std::string(252, 'n') + ".wav", false},
    };
    const Recording rec = usbRecording("fo-limits.iq", 1.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path folder = c.folderBytes ? folderOfLength(base, c.folderBytes) : base;
        const std::string out = (folder / c.file).string();
        if (c.folderBytes) {
            ASSERT_EQ(out.size(), c.folderBytes + 1 + c.file.size());
        }
        startUsbFile(rec, out, 1);
        ASSERT_TRUE(waitForFileOutput());
        EXPECT_EQ(outputStatus().outcome, c.written ? kComplete : kOutputNotCreated);
        const std::string why = c.written ? "" : tooLong;
        EXPECT_EQ(GetFileOutputFailureText(nullptr, 0), static_cast<int64_t>(why.size()));
        EXPECT_EQ(dsp::readFileOutputFailureReason(), why) << "the program's reading of it";
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(folder))
            if (!e.is_directory())
                names.push_back(e.path().filename().string());
        if (c.written) {
            EXPECT_TRUE(readWav(out).ok);
            EXPECT_EQ(names, std::vector<std::string>{c.file}) << "no temporary left";
            std::filesystem::remove(folder / c.file);
        } else {
            EXPECT_TRUE(names.empty()) << names.front();
        }
    }
}

// Set in the child that AKilledOutput... starts: the child writes until it is killed.
constexpr const char* kKillChildIn = "KAVLOR_KILLED_OUTPUT_IN";
constexpr const char* kKillChildOut = "KAVLOR_KILLED_OUTPUT_OUT";

TEST(FileOutput, AKilledOutputLeavesTheOldFileAndTheNextOfTheSameNameRemovesItsPart)
{
    if (const char* in = std::getenv(kKillChildIn)) {
        // the child: ten minutes to write, and no end but SIGKILL
        SetPlaybackFile(in, std::getenv(kKillChildOut), 16, 100, 0, 600, (kCentreHz + 20000) / 1000,
                        (kCentreHz + 22800) / 1000, 0, kCentreHz, kRate, 4);
        for (;;)
            ::pause();
    }
    const std::filesystem::path here = tempFolder() / "kill";
    std::filesystem::create_directories(here);
    const std::string in = tempPath("fo-kill.iq");
    {
        std::ofstream(in, std::ios::binary).close();
        std::filesystem::resize_file(in, 100 + 600ull * static_cast<uint64_t>(kRate) * 4); // sparse silence
    }
    const std::string out = (here / "Demod.wav").string();
    writeText(out, "the old Demod.wav");

    // The same test program runs the child, so it holds the library as Kavlor does.
    std::vector<std::string> env;
    // not a shard of a sharded run, where its one test may fall in another shard
    for (char** e = environ; *e; ++e)
        if (std::string_view(*e).rfind("GTEST_SHARD_", 0) != 0 && std::string_view(*e).rfind("GTEST_TOTAL_SHARDS", 0) != 0)
            env.emplace_back(*e);
    env.push_back(std::string(kKillChildIn) + "=" + in);
    env.push_back(std::string(kKillChildOut) + "=" + out);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=FileOutput.AKilledOutputLeavesTheOldFileAndTheNextOfTheSameNameRemovesItsPart";
    char* argv[] = {self.data(), filter.data(), nullptr};
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, self.c_str(), &quiet, nullptr, argv, envp.data()), 0);
    posix_spawn_file_actions_destroy(&quiet);

    // killed once its temporary holds some audio; a busy machine may take
    // long to start it, so the wait ends with the child, or after minutes
    const std::string part = ".Demod.wav.";
    std::string found;
    bool childGone = false;
    for (int i = 0; i < 30000 && found.empty() && !childGone; ++i) {
        for (const auto& e : std::filesystem::directory_iterator(here)) {
            const std::string name = e.path().filename().string();
            std::error_code ec;
            if (name.rfind(part, 0) == 0 && std::filesystem::file_size(e.path(), ec) > 100000)
                found = name;
        }
        int early = 0;
        childGone = found.empty() && ::waitpid(child, &early, WNOHANG) == child;
        ASSERT_FALSE(childGone) << "the child ended by itself, status " << early;
        if (found.empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_FALSE(found.empty()) << "the child wrote no temporary";
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(contentOf(out), "the old Demod.wav") << "the kill leaves the old file";
    EXPECT_TRUE(std::filesystem::exists(here / found)) << "and its temporary, until the next output";

    const Recording rec = usbRecording("fo-kill-next.iq", 1.0);
    startUsbFile(rec, (here / "next.wav").string(), 1);
    ASSERT_TRUE(waitForFileOutput());
    EXPECT_TRUE(std::filesystem::exists(here / found)) << "another output's leftover stays";
    EXPECT_EQ(contentOf(out), "the old Demod.wav");
    startUsbFile(rec, out, 1);
    ASSERT_TRUE(waitForFileOutput());
    EXPECT_FALSE(std::filesystem::exists(here / found)) << "the next output of that name removes it";
    EXPECT_TRUE(readWav(out).ok);
    EXPECT_TRUE(leftovers(out).empty());
}

}
