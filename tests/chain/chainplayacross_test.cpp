// A chain demodulates straight across its members' boundary: two
// recordings cut from one tone, chained by the builder and demodulated to
// file with the main window's Demod button through the real libsolkat (the
// chain chosen, its waterfall not loaded), give the tone with
// no gap or click at the boundary, sample for sample what the uncut
// recording gives over the same span.
#include "chain/chainbuilder.h"
#include "chain/filechainclass.h"
#include "dsp/solkatcalls.h"
#include "mainwindow/mainwindow.h"
#include "platform/gui/inputmodifiers.h"
#include "recording/recordingfileclass.h"
#include "solkat_playback/playbackfixture.h"
#include "support/fakedialogs.h"
#include "testgen/formatwriter.h"
#include "testgen/recordingrun.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

namespace fs = std::filesystem;
using playbacktest::measureTone;
using playbacktest::readWav;
using playbacktest::Tone;
using playbacktest::Wav;

constexpr uint32_t kRate = 48000;
constexpr double kFirstCut = 2.37;  // [s]: the boundary falls between blocks, not on a second
constexpr double kSecondCut = 2.63;

class ChainAcrossBoundary : public ::testing::Test {
protected:
    FakeDialogs dialogs;
    QTemporaryDir tmp;
    fs::path root{tmp.path().toStdString()};
    std::unique_ptr<MainWindow> w;

    // The windows here are never opened, so none quits libsolkat's playback
    // as a closing main window does: its last run's thread ends here.
    void TearDown() override { dsp::QuitOstrelThread(); }

    // A 1013 Hz tone on the upper sideband of a carrier 10 kHz above the
    // centre: no whole number of samples per cycle, so a lost or repeated
    // stretch of samples cannot pass for the tone's own continuation.
    static testgen::RecordingParams toneParams()
    {
        testgen::RecordingParams p;
        p.format = "elad";
        p.sampleRate = kRate;
        p.signal.modulation = testgen::Modulation::USB;
        p.signal.offsetHz = 10000;
        p.signal.audioHz = 1013;
        p.signal.amplitude = 0.3;
        return p;
    }

    // Demodulates seconds 1 to 4 of `recording` with a click on Demod, its
    // waterfall never loaded (as a chain chosen in Chain Files is left when
    // the window closes), and keeps the output as "<name>" in `root`.
    Wav demodulate(const std::shared_ptr<RecordingFileClass>& recording, const char* name)
    {
        w = std::make_unique<MainWindow>();
        w->build();
        w->demodDirectory = FolderItem(root);
        w->currentRecordingFile = recording;
        w->TextFieldSecStart().setText("1");
        w->TextFieldSecEnd().setText("4");
        w->TextFieldDemodStart().setText("7110");
        w->TextFieldDemodEnd().setText("7113");
        w->TextFieldPBT().setText("0");
        w->PopupMenuMode().setListIndex(4);  // USB
        InputModifiers::record(Qt::NoModifier, false);
        if (!w->BevelButtonDemod_MouseDown(5, 5))
            w->BevelButtonDemod_Action();
        w.reset();
        std::error_code ec;
        fs::rename(root / "Demod.wav", root / name, ec);
        return readWav((root / name).string());
    }
};

TEST_F(ChainAcrossBoundary, DemodulationGivesTheUncutTone)
{
    const testgen::RecordingParams p = toneParams();
    fs::create_directories(root / "run");
    const std::vector<testgen::GeneratedRecording> cuts =
        testgen::writeRecordingRun([&] {
            testgen::RecordingParams c = p;
            c.fileName = "cut.wav";
            return c;
        }(), {kFirstCut, kSecondCut}, root / "run");
    const ChainBuilder::Result chain = ChainBuilder::build({cuts[1].path, cuts[0].path});
    ASSERT_TRUE(chain.recording);
    ASSERT_EQ(chain.recording->chain->files.size(), 2u);
    ASSERT_TRUE(chain.messages.isEmpty()) << chain.messages.join("\n").toStdString();

    fs::create_directories(root / "whole");
    testgen::RecordingParams wholeParams = p;
    wholeParams.seconds = kFirstCut + kSecondCut;
    wholeParams.fileName = "whole.wav";
    auto whole = std::make_shared<RecordingFileClass>();
    whole->silent = true;
    whole->OpenFile(testgen::writeRecording(wholeParams, root / "whole").path);
    ASSERT_EQ(whole->samples_per_sec, kRate);

    const Wav chained = demodulate(chain.recording, "chain.wav");
    const Wav uncut = demodulate(whole, "whole-demod.wav");
    ASSERT_TRUE(chained.ok);
    ASSERT_TRUE(uncut.ok);
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join("\n").toStdString();

    // Three seconds of audio, with the boundary 1.37 s in.
    const auto rate = static_cast<size_t>(chained.rate);
    ASSERT_NEAR(static_cast<double>(chained.samples.size()), 3.0 * chained.rate, 0.01 * chained.rate);
    const size_t boundary = static_cast<size_t>((kFirstCut - 1.0) * static_cast<double>(rate));

    // The tone on both sides of the boundary, then right across it: 1013 Hz
    // at one level, clean over a 60 ms window (a lost or repeated block would be
    // a phase step there, a click a burst of noise).
    const Tone before = measureTone(chained.samples, chained.rate, boundary - rate / 2, boundary - rate / 10);
    const Tone after = measureTone(chained.samples, chained.rate, boundary + rate / 10, boundary + rate / 2);
    const Tone across = measureTone(chained.samples, chained.rate, boundary - 3 * rate / 100, boundary + 3 * rate / 100);
    for (const Tone& t : {before, after, across}) {
        EXPECT_NEAR(t.frequency, 1013.0, 2.0);
        EXPECT_GE(t.snrDb, 45.0);  // about 64 dB across the boundary, 33 dB with 1 ms lost
    }
    EXPECT_NEAR(20.0 * std::log10(after.amplitude / before.amplitude), 0.0, 0.5);
    EXPECT_NEAR(20.0 * std::log10(across.amplitude / before.amplitude), 0.0, 0.5);

    // Sample for sample the uncut recording's output.
    ASSERT_EQ(chained.samples.size(), uncut.samples.size());
    size_t differ = 0;
    for (size_t i = 0; i < uncut.samples.size(); ++i)
        differ += chained.samples[i] != uncut.samples[i];
    EXPECT_EQ(differ, 0u);
}

}  // namespace
