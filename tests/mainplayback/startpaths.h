#pragma once
// The four ways the main window starts reading its current recording: a
// click on Play, a Loop restart at the end of a run, and clicks on Demod and
// Timestamped (their mouse-down, then their action unless it was consumed),
// with libsolkat's entries recorded instead of called.
#include "mainwindow/mainwindow.h"
#include "platform/gui/inputmodifiers.h"
#include "support/fileoutputrecorder.h"
#include "support/playbackcallrecorder.h"

#include <gtest/gtest.h>

enum class StartPath { PlayClick, LoopRestart, Demod, Timestamped };

inline const char* startPathName(StartPath s)
{
    switch (s) {
    case StartPath::PlayClick: return "Play";
    case StartPath::LoopRestart: return "loop restart";
    case StartPath::Demod: return "Demod";
    case StartPath::Timestamped: return "Timestamped";
    }
    return "";
}

struct StartOutcome {
    bool sent = false;   // libsolkat was asked for a run (or its AGC set for one)
    bool chain = false;  // the run asked for was a chain's
    int64_t endSecond = -1;  // the run's end second as sent; -1 without a run
    double sampleRate = 0;   // the run's sample rate as sent; 0 without a run
};

// Starts `w`'s current recording the way `how` does. Play stays down only
// for a run; a demodulation leaves it up.
inline StartOutcome startAs(MainWindow& w, StartPath how)
{
    StartOutcome result;
    if (how == StartPath::Demod || how == StartPath::Timestamped) {
        FileOutputRecorder out;
        out.finishWith(dsp::FileOutcome::Complete);
        InputModifiers::record(Qt::NoModifier, false);
        if (how == StartPath::Demod) {
            if (!w.BevelButtonDemod_MouseDown(5, 5))
                w.BevelButtonDemod_Action();
        } else if (!w.BevelButtonTimestampedDemod_MouseDown(5, 5)) {
            w.BevelButtonTimestampedDemod_Action();
        }
        EXPECT_FALSE(w.BevelButtonPlay().value());
        result.sent = !out.starts.empty() || !out.agcCalls.empty();
        result.chain = result.sent && !out.starts.empty() && out.starts[0].chain;
        result.endSecond = out.starts.empty() ? -1 : out.starts[0].endSecond;
        result.sampleRate = out.starts.empty() ? 0 : out.starts[0].sampleRate;
        return result;
    }
    PlaybackCallRecorder play;
    play.devices = {{"Speakers", 0, 2}};
    w.BevelButtonPlay().setValue(true);
    if (how == StartPath::PlayClick) {
        w.BevelButtonPlay_Action();
    } else {
        w.BevelButtonLoop().setValue(true);
        play.playbackOk = 0;  // the run has ended: Loop plays the span again
        w.CheckIfDonePlaying();
    }
    result.sent = !play.starts.empty() || !play.agc.empty() || !play.encodings.empty();
    result.chain = !play.starts.empty() && play.starts[0].chain;
    result.endSecond = play.starts.empty() ? -1 : play.starts[0].endSecond;
    result.sampleRate = play.starts.empty() ? 0 : play.starts[0].sampleRate;
    EXPECT_EQ(w.BevelButtonPlay().value(), result.sent) << "Play stays down only for a run";
    return result;
}
