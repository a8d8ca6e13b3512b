// The program's side of libsolkat's one file output: the status block read
// into its fields, the claim that keeps two writers apart, and the entries
// that stop an output and ask for an append.
#include <gtest/gtest.h>

#include "dsp/fileoutputclaim.h"
#include "dsp/fileoutputstatus.h"
#include "dsp/solkatcalls.h"
#include "dsp/solkattext.h"
#include "support/fileoutputrecorder.h"
#include "support/playbackcallrecorder.h"

namespace {

using dsp::FileOutcome;

TEST(FileOutputStatus, DecodesTheBlockLittleEndianAndTheOutcomeOnlyOnceEnded)
{
    struct Case {
        const char* name;
        int64_t left;
        uint8_t block[8];
        uint32_t total;
        FileOutcome outcome;
        bool complete;
    };
    const Case cases[] = {
        {"going", 100, {0x10, 0x27, 0, 0, 5, 0, 0, 0}, 10000, FileOutcome::Complete, false},
        {"complete", 0, {0x10, 0x27, 0, 0, 0, 0, 0, 0}, 10000, FileOutcome::Complete, true},
        {"stopped", 0, {1, 0, 0, 0, 1, 0, 0, 0}, 1, FileOutcome::Stopped, false},
        {"full disk, negative left", -1, {0, 0, 0, 1, 6, 0, 0, 0}, 0x01000000, FileOutcome::NoSpace, false},
        {"saturated total", 5, {0xff, 0xff, 0xff, 0xff, 0, 0, 0, 0}, 0xffffffffu, FileOutcome::Complete, false},
    };
    for (const Case& c : cases) {
        const dsp::FileOutputStatus s = dsp::decodeFileOutputStatus(c.left, c.block);
        EXPECT_EQ(s.left, c.left) << c.name;
        EXPECT_EQ(s.total, c.total) << c.name;
        EXPECT_EQ(s.outcome, c.outcome) << c.name;
        EXPECT_EQ(s.complete(), c.complete) << c.name;
        EXPECT_EQ(s.ended(), c.left <= 0) << c.name;
    }
}

TEST(FileOutputStatus, OutputFailuresAreTheOnesTheNextJobWouldMeetToo)
{
    const FileOutcome output[] = {FileOutcome::OutputNotCreated, FileOutcome::WriteFailed, FileOutcome::NoSpace};
    const FileOutcome own[] = {FileOutcome::Complete, FileOutcome::Stopped, FileOutcome::Replaced,
                               FileOutcome::RecordingUnreadable, FileOutcome::NotAppendable, FileOutcome::BadSettings};
    for (FileOutcome o : output)
        EXPECT_TRUE(dsp::isOutputFailure(o)) << static_cast<int>(o);
    for (FileOutcome o : own)
        EXPECT_FALSE(dsp::isOutputFailure(o)) << static_cast<int>(o);
    EXPECT_STREQ(dsp::fileOutcomeText(FileOutcome::NoSpace), "the disk is full");
    EXPECT_STREQ(dsp::fileOutcomeText(FileOutcome::Complete), "");
}

TEST(FileOutputStatus, ReadsTheLibrarysStatusInOneCall)
{
    FileOutputRecorder rec;
    rec.script = {{4000, 8000, FileOutcome::Complete}, {0, 8000, FileOutcome::WriteFailed}};
    const dsp::FileOutputStatus a = dsp::readFileOutputStatus();
    const dsp::FileOutputStatus b = dsp::readFileOutputStatus();
    EXPECT_EQ(a.left, 4000);
    EXPECT_EQ(a.total, 8000u);
    EXPECT_FALSE(a.ended());
    EXPECT_TRUE(b.ended());
    EXPECT_EQ(b.outcome, FileOutcome::WriteFailed);
    EXPECT_EQ(rec.calls.size(), 2u);
}

TEST(FileOutputStatus, TheStopAndAppendEntriesAreBound)
{
    // the real library: nothing being written, so the stop does nothing
    dsp::StopFileOutput();
    EXPECT_EQ(dsp::SetFileOutputAppend(0), 1);
    const dsp::FileOutputStatus s = dsp::readFileOutputStatus();
    EXPECT_TRUE(s.ended());
}

TEST(SolkatText, FailureTextsComeWholeHoweverLong)
{
    // libsolkat copies as snprintf does; the program asks again with room
    // for all of it. Lengths around the first block and the old fixed ones.
    for (const size_t n : {size_t(0), size_t(1), size_t(255), size_t(256), size_t(1023), size_t(1024),
                           size_t(4095), size_t(4096), size_t(10000)}) {
        std::string text;
        for (size_t i = 0; i < n; ++i)
            text += static_cast<char>('a' + i % 26);
        {
            FileOutputRecorder output;
            output.failureText = text;
            EXPECT_EQ(dsp::readFileOutputFailureReason(), text) << n;
        }
        {
            PlaybackCallRecorder playback;
            playback.readFailure = text;
            EXPECT_EQ(dsp::readPlaybackReadFailure(), text) << n;
        }
    }
}

TEST(FileOutputClaim, OneHolderAtATime)
{
    int batch = 0, mainWindow = 0;
    EXPECT_EQ(dsp::FileOutputClaim::holderName(), "");
    EXPECT_FALSE(dsp::FileOutputClaim::heldByOther(&batch));
    ASSERT_TRUE(dsp::FileOutputClaim::take(&batch, "Demodulate Multiple Files"));
    EXPECT_TRUE(dsp::FileOutputClaim::take(&batch, "Demodulate Multiple Files")) << "the holder again";
    EXPECT_FALSE(dsp::FileOutputClaim::take(&mainWindow, "Demod")) << "held by another";
    EXPECT_TRUE(dsp::FileOutputClaim::heldByOther(&mainWindow));
    EXPECT_TRUE(dsp::FileOutputClaim::heldByOther(nullptr));
    EXPECT_TRUE(dsp::FileOutputClaim::heldBy(&batch));
    EXPECT_EQ(dsp::FileOutputClaim::holderName(), "Demodulate Multiple Files");
    dsp::FileOutputClaim::release(&mainWindow); // not its claim: nothing happens
    EXPECT_TRUE(dsp::FileOutputClaim::heldBy(&batch));
    dsp::FileOutputClaim::release(&batch);
    EXPECT_FALSE(dsp::FileOutputClaim::heldByOther(nullptr));
    EXPECT_TRUE(dsp::FileOutputClaim::take(&mainWindow, "Demod"));
    dsp::FileOutputClaim::release(&mainWindow);
    EXPECT_FALSE(dsp::FileOutputClaim::take(nullptr, "nobody"));
}

}
