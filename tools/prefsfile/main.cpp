// kavlor-prefs: writes and shows the preferences file "Kavlor-Prefs" through
// the program's own reader and writer, at the places the program uses
// ($XDG_CONFIG_HOME/kavlor; the working folder's file first when reading).
//
//   kavlor-prefs --write [--recording-folder DIR]   first-start values, and DIR as the recording folder
//   kavlor-prefs --show                             the stored values, one "name=value" per line: the main
//                                                   window's place and folders, the forced format, the data
//                                                   offsets 0 to 12, the bandwidth and the demod directories
#include <cstring>
#include <iostream>
#include <string>

#include "prefs/appprefs.h"
#include "recording/recordingsettings.h"

namespace {

void usage()
{
    std::cout << "usage: kavlor-prefs --write [--recording-folder DIR]\n"
                 "       kavlor-prefs --show\n";
}

std::string folderText(const FolderRef& f)
{
    return f ? f->string() : std::string();
}

int write(const char* recordingFolder)
{
    PrefsData d = PrefsData::firstStartDefaults();
    if (recordingFolder)
        d.baseDirectory = std::filesystem::path(recordingFolder);
    if (recordingFolder && !d.baseDirectory->is_absolute()) {
        std::cerr << "kavlor-prefs: the recording folder must be an absolute path\n";
        return 2;
    }
    const PrefsStore store = AppPrefs::defaultStore();
    if (!store.write(d)) {
        std::cerr << "kavlor-prefs: could not write " << store.fileToWrite().toStdString() << "\n";
        return 1;
    }
    std::cout << store.fileToWrite().toStdString() << "\n";
    return 0;
}

int show()
{
    const PrefsStore store = AppPrefs::defaultStore();
    const PrefsReadResult r = store.read();
    if (!r.usable()) {
        std::cerr << "kavlor-prefs: no usable preferences file\n";
        return 1;
    }
    const PrefsData& d = r.data;
    std::cout << "file=" << store.fileToRead().toStdString() << "\n"
              << "recordingFolder=" << folderText(d.baseDirectory) << "\n"
              << "savedWidth=" << d.savedWidth << "\n"
              << "savedHeight=" << d.savedHeight << "\n"
              << "savedXPos=" << d.savedXPos << "\n"
              << "savedYPos=" << d.savedYPos << "\n"
              << "openFolders=" << d.openDirectories.size() << "\n"
              << "demodFolder=" << folderText(d.demodDirectory) << "\n"
              << "colorMode=" << d.colorMode << "\n"
              << "volume=" << d.volume << "\n"
              << "forcedFormat=" << d.fileType << "\n";
    for (int i = 0; i <= kOffsetSdrConnect; ++i)
        std::cout << "dataOffset" << i << "=" << d.dataOffsets[static_cast<size_t>(i)] << "\n";
    std::cout << "bandwidthPercent=" << d.bandwidthPercent << "\n"
              << "demodDirectories=" << d.saveDemodDirectories.size() << "\n";
    for (size_t i = 0; i < d.saveDemodDirectories.size(); ++i)
        std::cout << "demodDirectory" << i << "=" << d.saveDemodDirectories[i] << "\n";
    return 0;
}

}

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--show") == 0)
        return show();
    if (argc == 2 && std::strcmp(argv[1], "--write") == 0)
        return write(nullptr);
    if (argc == 4 && std::strcmp(argv[1], "--write") == 0 && std::strcmp(argv[2], "--recording-folder") == 0)
        return write(argv[3]);
    usage();
    return 2;
}
