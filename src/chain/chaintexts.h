#pragma once
// What the Chain Files window shows of a chain: one row of six cells per
// member and the six summary labels. Dates are the platform date's UTC
// fields: the short date, a blank and "hh.mm.ss".
#include "chain/filechainclass.h"

#include <QString>
#include <QStringList>
#include <cstdint>

class RecordingFileClass;

namespace chaintexts {

// "<short date> 09.05.03" for a Unix time.
QString dateTime(int64_t unixSeconds);

// File name, start, end, whole seconds, exact seconds, data start.
QStringList row(const ChainFilesClass& member);

struct Labels {
    QString centerFreq;     // "Center: 7100 kHz"
    QString sampleRate;     // "Sample Rate: 125 kHz"
    QString wordSize;       // "Word Size: 16 bits"
    QString startTime;      // "Start: ..."
    QString endTime;        // "End: ..."
    QString lengthSeconds;  // "Length: 3600 seconds"; 0 when the end lies before the start
};
Labels labels(const RecordingFileClass& chainRecording);

}  // namespace chaintexts
