// kavlor-prefs: writes and shows the preferences file "Kavlor-Prefs" through
// the program's own reader and writer, at the places the program uses
// ($XDG_CONFIG_HOME/kavlor; the working folder's file first when reading).
//
//   kavlor-prefs --write [--recording-folder DIR] [--demod-folder DIR]
//                                                   first-start values, DIR as the recording folder and the
//                                                   folder demodulated WAVs are written to
//   kavlor-prefs --show                             the stored values, one "name=value" per line: the main
//                                                   window's place and folders, its FFT-length row, the
//                                                   forced format, the data
//                                                   offsets 0 to 12, the bandwidth, the demod directories
//                                                   and the multi-file waterfall's five settings
#include <cstring>
#include <iostream>
#include <string>

#include "prefs/appprefs.h"
#include "recording/recordingsettings.h"

namespace {

void usage()
{
    std::cout << "usage: kavlor-prefs --write [--recording-folder DIR] [--demod-folder DIR]\n"
                 "       kavlor-prefs --show\n";
}

std::string folderText(const FolderRef& f)
{
    return f ? f->string() : std::string();
}

// Both folders are kept as given; the program checks them when it reads the file.
bool setFolder(FolderRef& folder, const char* path, const char* what)
{
    if (!path)
        return true;
    folder = std::filesystem::path(path);
    if (folder->is_absolute())
        return true;
    std::cerr << "kavlor-prefs: the " << what << " must be an absolute path\n";
    return false;
}

int write(const char* recordingFolder, const char* demodFolder)
{
    PrefsData d = PrefsData::firstStartDefaults();
    if (!setFolder(d.baseDirectory, recordingFolder, "recording folder") ||
        !setFolder(d.demodDirectory, demodFolder, "demod folder"))
        return 2;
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
              << "fftLengthIndex=" << d.fftLengthIndex << "\n"
              << "forcedFormat=" << d.fileType << "\n";
    for (int i = 0; i <= kOffsetSdrConnect; ++i)
        std::cout << "dataOffset" << i << "=" << d.dataOffsets[static_cast<size_t>(i)] << "\n";
    std::cout << "bandwidthPercent=" << d.bandwidthPercent << "\n"
              << "demodDirectories=" << d.saveDemodDirectories.size() << "\n";
    for (size_t i = 0; i < d.saveDemodDirectories.size(); ++i)
        std::cout << "demodDirectory" << i << "=" << d.saveDemodDirectories[i] << "\n";
    std::cout << "multifileWaterfallFftLengthIndex=" << d.multifileWaterfallFftLengthIndex << "\n"
              << "multifileWaterfallMinDb=" << d.multifileWaterfallMinDb << "\n"
              << "multifileWaterfallMaxDb=" << d.multifileWaterfallMaxDb << "\n"
              << "multifileWaterfallWidth=" << d.multifileWaterfallWidth << "\n"
              << "multifileWaterfallSecsPerLine=" << d.multifileWaterfallSecsPerLine << "\n";
    return 0;
}

}

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--show") == 0)
        return show();
    if (argc < 2 || std::strcmp(argv[1], "--write") != 0 || argc % 2 != 0) {
        usage();
        return 2;
    }
    const char* recordingFolder = nullptr;
    const char* demodFolder = nullptr;
    for (int i = 2; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--recording-folder") == 0 && !recordingFolder)
            recordingFolder = argv[i + 1];
        else if (std::strcmp(argv[i], "--demod-folder") == 0 && !demodFolder)
            demodFolder = argv[i + 1];
        else {
            usage();
            return 2;
        }
    }
    return write(recordingFolder, demodFolder);
}
