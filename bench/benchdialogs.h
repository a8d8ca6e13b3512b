#pragma once
// The dialogs of a benchmark program: nothing waits for a click. A message
// box or an alert is printed and kept; the benchmark that caused it ends
// with it as its error (endOnMessage), since a refused or failed step would
// otherwise be timed as if it had run. Alerts answer Cancel; file and
// folder dialogs answer as cancelled.
#include "platform/services/dialogs.h"

#include <benchmark/benchmark.h>

#include <QMutex>
#include <QMutexLocker>

#include <cstdio>
#include <string>

class BenchDialogs : public Dialogs {
public:
    Button alert(const Alert& a) override
    {
        keep(QStringLiteral("alert: ") + a.message);
        return Button::Cancel;
    }
    std::optional<QString> chooseFolder() override { return std::nullopt; }
    QStringList openFiles(const QString&) override { return {}; }
    std::optional<QString> saveFile(const QString&, const QString&) override { return std::nullopt; }
    std::optional<QString> openFile(const QString&) override { return std::nullopt; }

    // The first message shown since the last call, and forgets them all; "" for none.
    QString take()
    {
        QMutexLocker lock(&mutex_);
        const QString first = first_;
        first_.clear();
        return first;
    }

protected:
    void showMessage(const QString& text) override { keep(QStringLiteral("message: ") + text); }

private:
    void keep(const QString& text)
    {
        std::fprintf(stderr, "%s\n", qPrintable(text));
        QMutexLocker lock(&mutex_);
        if (first_.isEmpty())
            first_ = text;
    }
    QMutex mutex_;
    QString first_;
};

// The program's one instance, installed as Dialogs::current() at its first use.
inline BenchDialogs& benchDialogs()
{
    static BenchDialogs* const dialogs = [] {
        auto* d = new BenchDialogs;  // never destroyed: windows may outlive main's locals
        Dialogs::install(d);
        return d;
    }();
    return *dialogs;
}

// Call inside the benchmark loop after a step that may show a message: true
// (and the benchmark marked failed with the message) when one was shown;
// then leave the loop.
inline bool endOnMessage(benchmark::State& state)
{
    const QString text = benchDialogs().take();
    if (text.isEmpty())
        return false;
    const std::string why = text.toStdString();
    state.SkipWithError(why.c_str());  // copied by the call
    return true;
}
