// Names are outside input: every reader meets names made of the characters
// its schemes use, mixed at random, and of mutations of its real names. None
// may crash or read outside the name, and whatever a reader accepts must be a
// real date with consistent start, end and data start.
#include <cstdint>
#include <functional>
#include <random>

#include "readerfixture.h"

namespace namereaders {
namespace {

using Open = std::function<bool(RecordingFileClass&, const RecordingFileClass::Block&, const std::string&)>;

struct ReaderRow {
    const char* reader;
    const char* realName;
    Open open;
};

bool accepted(const RecordingFileClass& r)
{
    return !r.formatName.empty();
}

const ReaderRow kReaders[] = {
    {"SDR#", "SDRSharp_20230101_123456Z_7100000Hz_IQ.wav",
     [](RecordingFileClass& r, const auto& b, const std::string& n) { r.OpenSdrSharpFile(b, n); return accepted(r); }},
    {"Gqrx", "gqrx_20230101_123456_7100000_100_fc.raw",
     [](RecordingFileClass& r, const auto& b, const std::string& n) { r.OpenGqrxFile(b, n); return accepted(r); }},
    {"SDR++", "baseband_7100000Hz_21-05-30_14-03-2024.wav",
     [](RecordingFileClass& r, const auto& b, const std::string& n) { r.OpenSdrppFile(b, n); return accepted(r); }},
    {"KiwiSDR File Browser", "KiwiSDR_2023-06-01T14_05_33Z_7074.00_iq.wav",
     [](RecordingFileClass& r, const auto& b, const std::string& n) { return r.OpenKiwiSdrFileBrowser(b, n); }},
    {"KiwiSDR KiwiRecorder", "20231015T143000Z_7100000_iq.wav",
     [](RecordingFileClass& r, const auto& b, const std::string& n) { return r.OpenKiwiSdrFileKiwiRecorder(b, n); }},
    {"SDRconnect", "SDRconnect_IQ_20240131_235959_7100000HZ.wav",
     [](RecordingFileClass& r, const auto& b, const std::string& n) { r.OpenSDRconnectFile(b, n, r.theFile); return accepted(r); }},
    {"SDR# Baseband Recorder", "21-30-00_7100000Hz.wav",
     [](RecordingFileClass& r, const auto& b, const std::string& n) { r.OpenSdrSharpBasebandRecorderFile(b, n, r.theFile); return accepted(r); }},
};

std::string randomName(std::mt19937& rng, const std::string& real)
{
    static const std::string kAlphabet = "0123456789_-T.ZHzk\xc3\xa9 /";
    std::uniform_int_distribution<int> pick(0, 9);
    std::string n = real;
    if (pick(rng) < 3) {  // made from scratch
        n.clear();
        const size_t length = std::uniform_int_distribution<size_t>(0, 60)(rng);
        for (size_t i = 0; i < length; ++i)
            n += kAlphabet[std::uniform_int_distribution<size_t>(0, kAlphabet.size() - 1)(rng)];
        return n;
    }
    const int edits = 1 + pick(rng) % 4;  // a real name with a few edits
    for (int e = 0; e < edits && !n.empty(); ++e) {
        const size_t at = std::uniform_int_distribution<size_t>(0, n.size() - 1)(rng);
        const char c = kAlphabet[std::uniform_int_distribution<size_t>(0, kAlphabet.size() - 1)(rng)];
        switch (pick(rng) % 3) {
        case 0: n[at] = c; break;
        case 1: n.erase(at, 1); break;
        default: n.insert(at, 1, c); break;
        }
    }
    return n;
}

class RandomNames : public ReaderTest {};

TEST_F(RandomNames, NoReaderAcceptsAnImpossibleName)
{
    std::mt19937 rng(20240131);
    RecordingFileClass first;
    const auto block = prepare(first, folder, "f.wav", wavFile(4000, 100).bytes);
    const std::filesystem::path path = *first.theFile;
    for (const ReaderRow& row : kReaders) {
        SCOPED_TRACE(row.reader);
        int taken = 0;
        for (int i = 0; i < 4000; ++i) {
            const std::string name = randomName(rng, row.realName);
            RecordingFileClass r;
            r.file = r.theFile = path;
            r.ReadStream = BinaryStream::openReadOnly(path);
            r.ReadStream->setPosition(3000);
            if (!row.open(r, block, name))
                continue;
            ++taken;
            SCOPED_TRACE(name);
            ASSERT_EQ(r.formatName, row.reader);
            const int year = r.dt1.year();
            ASSERT_TRUE(year >= 1970 && year <= 9999);
            ASSERT_TRUE(PlatformDate::fromComponents(year, r.dt1.month(), r.dt1.day(), r.dt1.hour(), r.dt1.minute(), r.dt1.second()));
            expectConsistentTimes(r, std::string(row.reader) == "Gqrx" || std::string(row.reader) == "SDR++"
                                         ? recordingSettings().prefsUtcOffset.load() : 0);
        }
        EXPECT_GT(taken, 0);  // the mutations keep some names valid
    }
}

}  // namespace
}  // namespace namereaders
