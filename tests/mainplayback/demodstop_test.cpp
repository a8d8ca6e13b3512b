// A demodulation to file stopped through the progress window's close box,
// with libsolkat itself writing: the Demod.wav that was there before stays
// byte for byte, for a plain click (replace) and a contextual one (append),
// and no temporary is left beside it.
#include "demodprogress/windowdemodulatingtofile.h"
#include "dsp/fileoutputstatus.h"
#include "mainwindow/mainwindow.h"
#include "recording/recordingfileclass.h"
#include "support/fakedialogs.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class DemodStop : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("kavlor-demodstop-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "out");
        w = std::make_unique<MainWindow>();
        w->build();
        w->demodDirectory = dir / "out";
        // Ten minutes of silent 16-bit I/Q, sparse on disk: long enough that
        // the close always comes while the output is being written.
        auto r = std::make_shared<RecordingFileClass>();
        r->file = dir / "long.iq";
        std::ofstream(*r->file).close();
        fs::resize_file(*r->file, 44 + 600ull * 48000 * 4);
        r->numberSeconds = 600;
        r->bits_per_sample = 16;
        r->dataStartPositon = 44;
        r->CenterFreq = 7100000;
        r->samples_per_sec = 48000;
        w->currentRecordingFile = r;
        w->TextFieldDemodStart().setText("7100");
        w->TextFieldDemodEnd().setText("7103");
        w->TextFieldPBT().setText("0");
        w->PopupMenuMode().setListIndex(4);
    }
    void TearDown() override
    {
        w.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    static std::string bytesOf(const fs::path& p)
    {
        std::ifstream f(p, std::ios::binary);
        return f ? std::string(std::istreambuf_iterator<char>(f), {}) : std::string("<missing>");
    }
    void span(const char* start, const char* end)
    {
        w->TextFieldSecStart().setText(start);
        w->TextFieldSecEnd().setText(end);
    }
    // Runs the output and closes its progress window as a person would,
    // once some of it is written.
    void demodAndCloseMidway(bool keep)
    {
        bool closed = false;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            WindowDemodulatingToFile* p = WindowDemodulatingToFile::existing();
            const dsp::FileOutputStatus s = dsp::readFileOutputStatus();
            if (p && !closed && s.left > 0 && s.left < int64_t(s.total) - 48000) {
                closed = true;
                p->close();
            }
        });
        watch.start(5);
        w->DemodToFile("Demod.wav", keep, QString());
        watch.stop();
        EXPECT_TRUE(closed) << "the output ended before the close";
    }

    FakeDialogs dialogs;
    fs::path dir;
    std::unique_ptr<MainWindow> w;
};

TEST_F(DemodStop, AStoppedOutputLeavesTheOldFileAsItWas)
{
    // the old file: one second written whole, a WAV an append can add to
    span("0", "1");
    w->DemodToFile("Demod.wav", false, QString());
    const std::string old = bytesOf(dir / "out/Demod.wav");
    ASSERT_GT(old.size(), 48000u * 2);

    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "contextual: append" : "plain: replace");
        span("0", "600");
        demodAndCloseMidway(keep);
        EXPECT_EQ(dsp::readFileOutputStatus().outcome, dsp::FileOutcome::Stopped);
        EXPECT_TRUE(bytesOf(dir / "out/Demod.wav") == old) << "the old Demod.wav, byte for byte";
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir / "out"))
            names.push_back(e.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{"Demod.wav"}) << "no temporary left";
    }
    EXPECT_TRUE(dialogs.messages().isEmpty()) << "a stop is the user's own: no message";
}

}  // namespace
