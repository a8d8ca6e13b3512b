// Fuzzes the recording layer through its one entry, OpenFile, over the whole
// dispatch cascade, then reads the recording as the waterfall feeders do.
// Input: 8 control bytes, then the file's bytes.
//   0 file name (table below: each name step of the dispatcher, and plain
//     names)   1 forced format (0..12, or out of range)   2 flags: bit 0
//     silent, bit 1 pad the file to 6000 bytes, bit 2 extend it (sparse) to
//     5 GiB   3 data offset for every format (signed, x 64 bytes)
//   4 bandwidth percent - 50   5 UTC offset hours (signed)   6, 7 unused
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/sys/systemlog.h"
#include "recording/recordingfileclass.h"
#include "recording/recordingsettings.h"

namespace {

const char* const kNames[] = {
    "SDRconnect_IQ_20240131_235959_7100000HZ.wav",
    "SDRSharp_20230101_123456Z_7100000Hz_IQ.wav",
    "baseband_7100000Hz_21-05-30_14-03-2024.wav",
    "KiwiSDR_2023-06-01T14_05_33Z_7074.00_iq.wav",
    "20231015T143000Z_7100000_iq.wav",
    "x_IQ.WAV",
    "winradio.ddc",
    "WINRADIO.DDC",
    "gqrx_20230101_123456_7100000_100_fc.raw",
    "21-30-00_7100000Hz.wav",
    "SDRuno_20200904_204451Z_7100kHz.wav",
    "Studio1_20200904_204451Z_7100kHz.wav",
    "recording.wav",
    "linrad.raw",
    "a",
    "SDRConsole_20231114_221320_7.100MHz.rf64.wav",
    // Names as the recording programs really write them.
    "SDRSharp_20140728_132746Z_227360kHz_IQ.wav",
    "SDRSharp_20130101_123456_7100000Hz.wav",
    "my_kiwi_sdr_2023-06-01T14_05_33Z_7074.125_iq.wav",
    "20231015T143000Z_7100000_my_station_iq.wav",
    "SDRSharp_20190521_170204Z_137MHz_IQ.wav",
};

// The process's folder for the file of each input; gone at exit.
struct ScratchFolder {
    std::filesystem::path path = std::filesystem::temp_directory_path() / ("kavlor-fuzz-openfile-" + std::to_string(::getpid()));
    ScratchFolder() { std::filesystem::create_directories(path); }
    ~ScratchFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

const std::filesystem::path& scratchFolder()
{
    static const ScratchFolder folder;
    return folder.path;
}

void quietSinks()
{
    static const bool once = [] {
        setRecordingMessageSink([](const std::string&) {});
        systemlog::setSink([](const std::string&) {});
        return true;
    }();
    (void)once;
}

void applySettings(const uint8_t* c)
{
    RecordingSettings& s = recordingSettings();
    const int64_t forced = c[1] % 14;
    s.prefsFileType = forced == 13 ? 99 : forced;
    const int64_t offset = static_cast<int8_t>(c[3]) * 64;
    for (int i = 0; i <= kOffsetSdrConnect; ++i)
        s.setDataOffset(i, offset);
    s.prefsBandwidthPercent = static_cast<double>(c[4]) - 50.0;
    s.prefsUtcOffset = static_cast<int8_t>(c[5]);
}

// What the feeders do with an opened recording: fix the data start, then
// one seek and one short read per second, plus the interface's other calls.
void readLikeTheFeeders(RecordingFileClass& r)
{
    r.PrintFileInfo();
    const uint64_t seconds = std::min<uint64_t>(r.numberSeconds, 8);
    for (uint64_t s = 0; s <= seconds; ++s) {
        r.GoToSecond(static_cast<int64_t>(s));
        r.ReadBytes(4096);
        (void)r.GetPositionInSeconds();
    }
    r.GoToSecond(-1);
    r.GoToSecond(INT64_MAX);
    r.GoToSecond(INT64_MIN);
    r.ReadBytesAtPosition(64, r.dataStartPositon);
    (void)r.AtEndofFile();
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 8)
        return 0;
    quietSinks();
    applySettings(data);
    const uint8_t flags = data[2];
    const auto path = scratchFolder() / kNames[data[0] % std::size(kNames)];
    {
        std::ofstream f(path, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(data + 8), static_cast<std::streamsize>(size - 8));
    }
    std::error_code ec;
    if ((flags & 2) && size - 8 < 6000)
        std::filesystem::resize_file(path, 6000, ec);
    if (flags & 4)
        std::filesystem::resize_file(path, uint64_t{5} << 30, ec);

    RecordingFileClass r;
    r.silent = flags & 1;
    r.OpenFile(path);
    readLikeTheFeeders(r);
    // A second open on the same object, as the chain builder does.
    r.OpenFile(path);
    std::filesystem::remove(path, ec);
    return 0;
}
