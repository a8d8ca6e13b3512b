#pragma once
// The main window's title while a waterfall loads and once it is complete.
#include <QString>
#include <cstdint>

namespace WaterfallTitles {

// part × 100 / whole, rounded to the nearest whole number; 0 when whole is 0.
int64_t percent(uint64_t part, uint64_t whole);

// "<name> <p>% loaded", p the share of the seconds queued.
QString plainLoading(const QString& name, uint64_t secondsQueued, uint64_t numberSeconds);

// "File <i> of <n> <member name> <p>% loaded": i counts from 1 and never
// passes n; p is how far the member's stream stands in its file.
QString chainLoading(uint64_t memberIndex, uint64_t memberCount, const QString& memberName, uint64_t bytesRead,
                     uint64_t memberLength);

// "<name> - Center: 7.100 MHz  - Rate: 192.0 kHz - 3600 seconds - Format: <format>".
QString completed(const QString& name, uint64_t centreHz, uint64_t samplesPerSec, uint64_t numberSeconds,
                  const QString& formatName);

}
