#pragma once
// Multi-file runs cancelled before libsolkat's FFT worker reported their
// feeder's run. A cancel must not wait for that report (a stuck worker would
// hold the GUI thread), yet no later run may take it for its own: each such
// run is kept here with its share of the waterfall claim until its feeder's
// thread has ended and the report has been taken, and is then joined and
// dropped. Kept runs outlive the window that cancelled them; at the
// application's quit they are stopped and joined. GUI thread only.
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <vector>

class App;

namespace multiwaterfall {

class MultiWaterfallRun;

class CancelledRuns : public QObject {
    Q_OBJECT
public:
    static CancelledRuns& instance();
    ~CancelledRuns() override;

    // Keeps a cancelled run until it is settled; one already settled is
    // dropped at once.
    void keep(std::unique_ptr<MultiWaterfallRun> run);
    // Whether a kept run's feeder may still hand the worker blocks: a new
    // run registers no bitmap until none does.
    bool feeding() const;
    size_t size() const { return runs_.size(); }

    // Takes a waiting worker report while the multi-file claim stands, and
    // drops the runs now settled. Every 100 ms while a run is kept.
    void settle();
    // Drops every kept run: its feeder stopped and joined (a feeder caught
    // in a full queue of a stuck worker keeps this waiting), its share of
    // the claim given back. At the application's quit, and in tests.
    void endAll();

private:
    explicit CancelledRuns(QObject* parent);
    void keepStopperWhileNeeded();

    std::vector<std::unique_ptr<MultiWaterfallRun>> runs_;
    QTimer timer_;
    QPointer<App> stopperApp_;
    int stopperKey_ = 0;
};

}  // namespace multiwaterfall
