#include "testgen/demofolder.h"

#include "testgen/formatwriter.h"

namespace testgen {

std::vector<RecordingParams> demoParams()
{
    struct Row {
        const char* format;
        uint32_t rate;
        int bits;
        bool isFloat;
        uint64_t centre;
        Modulation mod;
        double offset;
        const char* layout = "part";
        void (*names)(Layout&) = nullptr;
    };
    // Modest rates and a few seconds each: the whole folder stays small.
    const Row rows[] = {
        {"perseus", 125000, 16, false, 7100000, Modulation::AM, 15000},
        {"studio1", 96000, 16, false, 9650000, Modulation::AM, -12000},
        {"studio1format2", 62500, 16, false, 3630000, Modulation::LSB, 8000},
        {"elad", 48000, 24, false, 14200000, Modulation::USB, 6000},
        {"rfspace", 50000, 16, false, 5000000, Modulation::None, 5000},
        {"rfspace1", 48000, 16, false, 0, Modulation::FM, 9000},
        {"sdrconsole", 48000, 32, true, 145500000, Modulation::FM, 12500},
        {"sdrconsolerf64", 48000, 16, false, 10000000, Modulation::AM, -5000},
        {"linrad", 48000, 16, false, 1296000000, Modulation::USB, 3000},
        {"winradio", 48000, 16, false, 6000000, Modulation::None, 1000},
        {"sdrsharp", 48000, 16, false, 7100000, Modulation::LSB, 4000},
        {"sdrsharpbaseband", 48000, 16, false, 3625000, Modulation::AM, -9000},
        {"gqrx", 48000, 32, true, 145000000, Modulation::FM, 10000},
        {"sdrpp", 48000, 16, false, 14074000, Modulation::USB, 2000},
        {"kiwifilebrowser", 12000, 16, false, 7074000, Modulation::USB, 1500},
        {"kiwirecorder", 12000, 16, false, 10000000, Modulation::AM, 1000},
        {"sdrconnect", 48000, 16, false, 9400000, Modulation::AM, 6000},
        {"sdrconnectrf64", 48000, 32, true, 433920000, Modulation::FM, -7000},
        // The same formats as the recording programs lay them out, where that differs.
        {"sdrsharp", 48000, 8, false, 227360000, Modulation::USB, 3000, "real", [](Layout& l) { l.frequencyUnit = "kHz"; }},
        {"sdrsharp", 48000, 32, true, 7100000, Modulation::AM, -6000, "real"},
        {"kiwifilebrowser", 12000, 16, false, 7074125, Modulation::USB, 1500, "real", [](Layout& l) { l.host = "my_kiwi"; l.khzDecimals = 3; }},
        {"kiwirecorder", 12000, 16, false, 10000000, Modulation::AM, -1000, "real", [](Layout& l) { l.station = "mystation"; }},
        {"kiwirecorder", 12000, 16, false, 5000000, Modulation::AM, 1200, "kiwi-wav"},
        {"rfspace", 50000, 16, false, 5000000, Modulation::AM, -4000, "auxi72"},
        {"sdrconsolerf64", 48000, 32, true, 10000000, Modulation::USB, 4000, "real"},
        {"sdrpp", 48000, 32, true, 14074000, Modulation::USB, -3000, "real"},
        {"sdrpp", 48000, 8, false, 7074000, Modulation::USB, 5000, "real"},
    };
    std::vector<RecordingParams> paramList;
    int64_t start = 1700000000;
    for (const Row& r : rows) {
        RecordingParams s;
        s.format = r.format;
        s.sampleRate = r.rate;
        s.sample.bits = r.bits;
        s.sample.isFloat = r.isFloat;
        s.centerFreqHz = r.centre;
        s.startUnix = start;
        s.seconds = 4;
        s.signal.modulation = r.mod;
        s.signal.offsetHz = r.offset;
        s.signal.audioHz = 800;
        s.signal.deviationHz = 2500;
        s.signal.noiseRms = 0.01;
        s.layout.name = r.layout;
        if (r.names)
            r.names(s.layout);
        paramList.push_back(s);
        start += 3600;
    }
    return paramList;
}

std::vector<GeneratedRecording> writeDemoFolder(const std::filesystem::path& folder)
{
    std::vector<GeneratedRecording> out;
    for (const RecordingParams& s : demoParams())
        out.push_back(writeRecording(s, folder));
    return out;
}

}
