// kavlor-testgen: writes synthetic I/Q recordings in the formats Kavlor reads.
//
//   kavlor-testgen --format perseus --rate 125000 --bits 16 --freq 7100000
//                  --start 1700000000 --seconds 2 --offset 15000 --mod am --out DIR
//   kavlor-testgen --format wav --rate 250000 --seconds 60 --noise 0.01 --key 20:40
//   kavlor-testgen --format perseus --seconds 9 --cut 3.5,2.5,3 --out DIR
//                  (three consecutive recordings cut from one signal)
//   kavlor-testgen --format kiwirecorder --layout kiwi-wav --station mystation
//                  (a recording laid out as the recording program writes it)
//   kavlor-testgen --demo-folder DIR
//   kavlor-testgen --list
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "testgen/demofolder.h"
#include "testgen/formatwriter.h"
#include "testgen/recordingrun.h"

namespace {

void usage()
{
    std::cout << "usage: kavlor-testgen --format ID [--out DIR] [--name FILE] [--rate HZ] [--bits 8|16|24|32] [--float]\n"
                 "                      [--freq HZ] [--start UNIX] [--seconds S] [--channels N] [--sparse BYTES]\n"
                 "                      [--offset HZ] [--amplitude A] [--mod none|am|fm|usb|lsb] [--audio HZ]\n"
                 "                      [--depth M] [--deviation HZ] [--noise RMS] [--key ON:OFF] [--first-frame N]\n"
                 "                      [--cut S1,S2,...]  consecutive recordings of S1, S2, ... seconds\n"
                 "                      [--layout part|real|NAME] [--extensible] [--sizes final|zero|ones|short]\n"
                 "                      [--freq-unit Hz|kHz|MHz] [--early-name] [--local-clock H]\n"
                 "                      [--host NAME] [--khz-decimals 2|3] [--station NAME]\n"
                 "       kavlor-testgen --demo-folder DIR\n"
                 "       kavlor-testgen --list\n"
                 "\n"
                 "Layouts (--layout):\n"
                 "  part       the layout the readers' documentation gives (the default)\n"
                 "  real       as the recording program writes it, where that differs: sdrsharp (16-byte fmt,\n"
                 "             samples at 44), kiwifilebrowser and kiwirecorder (plain 44-byte header),\n"
                 "             sdrconsolerf64 (no JUNK chunk before \"data\"); the others write one layout\n"
                 "  kiwi-wav   kiwirecorder --kiwi-wav: a \"kiwi\" chunk first (samples at 62), then a\n"
                 "             \"kiwi\" + \"data\" pair before every further 512 frames\n"
                 "  auxi72     rfspace with a 72-byte auxi chunk (samples at 126)\n"
                 "  --extensible   a WAVE_FORMAT_EXTENSIBLE fmt chunk (canonical 44-byte layouts: samples at 68)\n"
                 "  --sizes        zero or ones: RIFF/ds64 and data sizes of an unfinalised recording (0, all\n"
                 "                 ones); short: the header claims twice the samples written (a full disk)\n"
                 "  --float with --bits 32 writes IEEE float words (format tag 3); 8-bit words are unsigned\n"
                 "Names:\n"
                 "  --freq-unit    SDR#: the frequency in Hz (later builds), kHz (open-source builds) or MHz\n"
                 "  --early-name   SDR#: the early name, local clock, no Z and no _IQ\n"
                 "  --local-clock  names by a local clock (SDR# early names, SDR++, the SDR# baseband\n"
                 "                 recorder) show the start H hours ahead of UTC\n"
                 "  --host         KiwiSDR web interface: the host name in front (may hold _)\n"
                 "  --khz-decimals KiwiSDR web interface: decimals of the kHz field\n"
                 "  --station      KiwiRecorder: a station field before the mode\n"
                 "Every recording's modification time is its end (start + whole seconds).\n";
}

// The value `names` gives `text`; false (and `out` kept) for a name it lacks.
template <class T>
bool parseName(const std::map<std::string, T>& names, const std::string& text, T& out)
{
    const auto it = names.find(text);
    if (it == names.end())
        return false;
    out = it->second;
    return true;
}

const std::map<std::string, testgen::Modulation> kModulations = {
    {"none", testgen::Modulation::None}, {"am", testgen::Modulation::AM}, {"fm", testgen::Modulation::FM},
    {"usb", testgen::Modulation::USB},   {"lsb", testgen::Modulation::LSB},
};

const std::map<std::string, testgen::SizeFields> kSizeFields = {
    {"final", testgen::SizeFields::Final}, {"zero", testgen::SizeFields::Zero},
    {"ones", testgen::SizeFields::Ones},   {"short", testgen::SizeFields::Short},
};

std::vector<double> parseCuts(const std::string& text)
{
    std::vector<double> cuts;
    size_t at = 0;
    while (at <= text.size()) {
        const size_t comma = text.find(',', at);
        cuts.push_back(std::stod(text.substr(at, comma == std::string::npos ? std::string::npos : comma - at)));
        if (comma == std::string::npos)
            break;
        at = comma + 1;
    }
    return cuts;
}

int run(int argc, char** argv)
{
    testgen::RecordingParams params;
    std::vector<double> cuts;
    std::string out = ".";
    bool haveFormat = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                throw std::runtime_error(a + " needs a value");
            return argv[++i];
        };
        if (a == "--list") {
            for (const auto& w : testgen::formatWriters())
                std::cout << w.id << "\t" << w.description << (*w.moreLayouts ? std::string(" (layouts: ") + w.moreLayouts + ")" : "") << "\n";
            return 0;
        }
        if (a == "--demo-folder") {
            for (const auto& g : testgen::writeDemoFolder(value()))
                std::cout << g.path.string() << "\n";
            return 0;
        }
        if (a == "--help" || a == "-h") {
            usage();
            return 0;
        }
        if (a == "--format") {
            params.format = value();
            haveFormat = true;
        } else if (a == "--out") out = value();
        else if (a == "--name") params.fileName = value();
        else if (a == "--rate") params.sampleRate = static_cast<uint32_t>(std::stoul(value()));
        else if (a == "--bits") params.sample.bits = std::stoi(value());
        else if (a == "--float") params.sample.isFloat = true;
        else if (a == "--freq") params.centerFreqHz = std::stoull(value());
        else if (a == "--start") params.startUnix = std::stoll(value());
        else if (a == "--seconds") params.seconds = std::stod(value());
        else if (a == "--channels") params.channels = std::stoi(value());
        else if (a == "--sparse") params.sparseDataBytes = std::stoull(value());
        else if (a == "--offset") params.signal.offsetHz = std::stod(value());
        else if (a == "--amplitude") params.signal.amplitude = std::stod(value());
        else if (a == "--audio") params.signal.audioHz = std::stod(value());
        else if (a == "--depth") params.signal.depth = std::stod(value());
        else if (a == "--deviation") params.signal.deviationHz = std::stod(value());
        else if (a == "--noise") params.signal.noiseRms = std::stod(value());
        else if (a == "--key") {
            // The carrier keyed on from second ON to second OFF.
            const std::string v = value();
            const size_t colon = v.find(':');
            if (colon == std::string::npos)
                throw std::runtime_error("--key needs ON:OFF seconds");
            params.signal.keyOnSeconds = std::stod(v.substr(0, colon));
            params.signal.keyOffSeconds = std::stod(v.substr(colon + 1));
        } else if (a == "--first-frame") params.firstFrame = std::stoull(value());
        else if (a == "--cut") cuts = parseCuts(value());
        else if (a == "--layout") params.layout.name = value();
        else if (a == "--extensible") params.layout.extensibleFmt = true;
        else if (a == "--sizes") {
            if (!parseName(kSizeFields, value(), params.layout.sizes))
                throw std::runtime_error("--sizes is final, zero, ones or short");
        } else if (a == "--freq-unit") params.layout.frequencyUnit = value();
        else if (a == "--early-name") params.layout.localClockName = true;
        else if (a == "--local-clock") params.layout.localClockHours = std::stoi(value());
        else if (a == "--host") params.layout.host = value();
        else if (a == "--khz-decimals") params.layout.khzDecimals = std::stoi(value());
        else if (a == "--station") params.layout.station = value();
        else if (a == "--mod") {
            if (!parseName(kModulations, value(), params.signal.modulation))
                throw std::runtime_error("unknown modulation");
        } else {
            usage();
            return 2;
        }
    }
    if (!haveFormat) {
        usage();
        return 2;
    }
    if (!cuts.empty()) {
        for (const auto& g : testgen::writeRecordingRun(params, cuts, out))
            std::cout << g.path.string() << "\n";
        return 0;
    }
    const testgen::GeneratedRecording g = testgen::writeRecording(params, out);
    std::cout << g.path.string() << "\n";
    return 0;
}

}

int main(int argc, char** argv)
{
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "kavlor-testgen: " << e.what() << "\n";
        return 1;
    }
}
