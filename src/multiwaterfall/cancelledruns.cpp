#include "multiwaterfall/cancelledruns.h"

#include "app/app.h"
#include "dsp/solkatcalls.h"
#include "dsp/waterfallowner.h"
#include "multiwaterfall/multiwaterfallrun.h"

#include <QCoreApplication>

#include <algorithm>

namespace multiwaterfall {

CancelledRuns& CancelledRuns::instance()
{
    // A child of the application, so that what is left is joined when it goes.
    static QPointer<CancelledRuns> keeper;
    if (!keeper)
        keeper = new CancelledRuns(QCoreApplication::instance());
    return *keeper;
}

CancelledRuns::CancelledRuns(QObject* parent) : QObject(parent)
{
    timer_.setInterval(100);
    connect(&timer_, &QTimer::timeout, this, &CancelledRuns::settle);
}

CancelledRuns::~CancelledRuns()
{
    endAll();
}

void CancelledRuns::keep(std::unique_ptr<MultiWaterfallRun> run)
{
    if (!run || run->settled())
        return;
    runs_.push_back(std::move(run));
    keepStopperWhileNeeded();
}

bool CancelledRuns::feeding() const
{
    return std::any_of(runs_.begin(), runs_.end(), [](const auto& r) { return r->feeding(); });
}

void CancelledRuns::settle()
{
    // While a kept run holds the claim, every report is a multi-file run's;
    // the window of a running one may take them as well.
    if (!runs_.empty() && dsp::WaterfallOwner::instance().holder() == dsp::WaterfallUser::MultiFileRun)
        dsp::GetFftBackgroundTaskDone();
    runs_.erase(std::remove_if(runs_.begin(), runs_.end(), [](const auto& r) { return r->settled(); }), runs_.end());
    keepStopperWhileNeeded();
}

void CancelledRuns::endAll()
{
    // Destroyed one by one: each destructor joins its feeder.
    while (!runs_.empty())
        runs_.pop_back();
    keepStopperWhileNeeded();
}

// The timer ticks and the application holds a stopper only while a run is kept.
void CancelledRuns::keepStopperWhileNeeded()
{
    if (runs_.empty()) {
        timer_.stop();
        if (stopperApp_ && stopperKey_)
            stopperApp_->removeThreadStopper(stopperKey_);
        stopperApp_ = nullptr;
        stopperKey_ = 0;
        return;
    }
    if (!timer_.isActive())
        timer_.start();
    App* app = App::instance();
    if (app && stopperApp_ != app) {
        if (stopperApp_ && stopperKey_)
            stopperApp_->removeThreadStopper(stopperKey_);
        stopperApp_ = app;
        stopperKey_ = app->addThreadStopper([this] { endAll(); });
    }
}

}  // namespace multiwaterfall
