#include "menus/mainmenutable.h"

namespace {

using K = MenuItemKind;

const std::vector<MenuItemRow> kTable = {
    {"FileMenu", "FileMenu", "&File", "", K::Menu},
    {"FileMenu", "FileSetDemodFileDirectory", "Set Demod File Directory...", "", K::Item},
    {"FileMenu", "FileSelectDemodFileDirectory", "Select Demod File Directory", nullptr, K::Submenu},
    {"FileMenu", "FileSetRecordingFolder", "Set Recording Directory...", "", K::Item},
    {"FileMenu", "SetupRefreshFileList", "Refresh File List", "", K::Item},
    {"FileMenu", "SetupScrolltoEndofRecordingFiles", "Scroll to End of Recording Files", "Cmd+E", K::Item},
    {"FileMenu", "SetupNextFile", "Next File", "Cmd+N", K::Item},
    {"FileMenu", "SetupChainFiles", "Chain Files...", "", K::Item},
    {"FileMenu", "FileLoadDemodMultipleFilesSetup", "Load Demod Multiple Files Setup...", "", K::Item},
    {"FileMenu", "FileSaveDemodMultipleFilesSetup", "Save Demod Multiple Files Setup...", "", K::Item},
    {"FileMenu", "FileMakeWaterfallFromMultipleFiles", "Make Waterfall From Multiple Files...", "", K::Item},
    {"FileMenu", "FileQuit", "&Quit", "Cmd+Q", K::Quit},

    {"EditMenu", "EditMenu", "&Edit", "", K::Menu},
    {"EditMenu", "EditUndo", "&Undo", "Cmd+Z", K::Item},
    {"EditMenu", "EditSeparator1", "-", nullptr, K::Item},
    {"EditMenu", "EditCut", "Cu&t", "Cmd+X", K::Item},
    {"EditMenu", "EditCopy", "&Copy", "Cmd+C", K::Item},
    {"EditMenu", "EditPaste", "&Paste", "Cmd+V", K::Item},
    {"EditMenu", "EditClear", "&Delete", "", K::Item},
    {"EditMenu", "EditSeparator2", "-", nullptr, K::Item},
    {"EditMenu", "EditSelectAll", "Select &All", "Cmd+A", K::Item},
    {"EditMenu", "UntitledSeparator", "-", nullptr, K::Item},
    {"EditMenu", "SetupZeroFrequencykHz", "Zero Frequency kHz", "Cmd+Shift+Z", K::Item},
    {"EditMenu", "SetupZeroBeginning", "Zero Beginning Time", "Cmd+Shift+B", K::Item},
    {"EditMenu", "SetupMaximumEndTime", "Maximum End Time", "Cmd+Shift+E", K::Item},
    {"EditMenu", "UntitledSeparator0", "-", nullptr, K::Item},
    {"EditMenu", "EditShiftDemodFreqDown10kHz", "Shift Demod Freq Down 10 kHz", "Cmd+0", K::Item},
    {"EditMenu", "EditShiftDemodFreqDown5kHz", "Shift Demod Freq Down 5 kHz", "Cmd+5", K::Item},
    {"EditMenu", "EditShiftDemodFreqDown1kHz", "Shift Demod Freq Down 1 kHz", "Cmd+1", K::Item},
    {"EditMenu", "EditShiftDemodFreqDown05kHz", "Shift Demod Freq Down 0.5 kHz", "Cmd+2", K::Item},
    {"EditMenu", "EditShiftDemodFreqDown01kHz", "Shift Demod Freq Down 0.1 kHz", "Cmd+3", K::Item},
    {"EditMenu", "EditShiftDemodFreqUp01kHz", "Shift Demod Freq Up 0.1 kHz", "Cmd+Control+3", K::Item},
    {"EditMenu", "EditShiftDemodFreqUp05kHz", "Shift Demod Freq Up 0.5 kHz", "Cmd+Control+2", K::Item},
    {"EditMenu", "EditShiftDemodFreqUp1kHz", "Shift Demod Freq Up 1 kHz", "Cmd+Control+1", K::Item},
    {"EditMenu", "EditShiftDemodFreqUp5kHz", "Shift Demod Freq Up 5 kHz", "Cmd+Control+5", K::Item},
    {"EditMenu", "EditShiftDemodFreqUp10kHz", "Shift Demod Freq Up 10 kHz", "Cmd+Control+0", K::Item},
    {"EditMenu", "EditSetBandwidthTo1kHz", "Set Bandwidth To 1 kHz", "", K::Item},
    {"EditMenu", "EditSetBandwidthTo15kHz", "Set Bandwidth To 1.5 kHz", "", K::Item},
    {"EditMenu", "EditSetBandwidthTo2kHz", "Set Bandwidth To 2 kHz", "", K::Item},
    {"EditMenu", "EditSetBandwidthTo25kHz", "Set Bandwidth To 2.5 kHz", "", K::Item},
    {"EditMenu", "EditSetBandwidthTo3kHz", "Set Bandwidth To 3 kHz", "", K::Item},
    {"EditMenu", "EditSetBandwidthTo35kHz", "Set Bandwidth To 3.5 kHz", "", K::Item},
    {"EditMenu", "EditSetBandwidthTo4kHz", "Set Bandwidth To 4 kHz", "", K::Item},
    {"EditMenu", "EditSetBandwidthTo45kHz", "Set Bandwidth To 4.5 kHz", "", K::Item},
    {"EditMenu", "EditSetBandwidthTo5kHz", "Set Bandwidth To 5 kHz", "", K::Item},
    {"EditMenu", "UntitledSeparator1", "-", nullptr, K::Item},
    {"EditMenu", "EditAutoSetdBSliders", "Auto Set dB Sliders", "Cmd+B", K::Item},
    {"EditMenu", "EditDemodulateMultipleFiles", "Demodulate Multiple Files...", "", K::Item},

    {"SetupMenu", "SetupMenu", "Setup", "", K::Menu},
    {"SetupMenu", "EditPreferences", "Settings...", "", K::Item},
    {"SetupMenu", "SetupAboutOstrel", "About Kavlor...", "", K::About},
    {"SetupMenu", "SetupHelp", "Help", "", K::Item},
    {"SetupMenu", "SetupColorWaterfall", "Color Waterfall", "", K::Checkable},
    {"SetupMenu", "SetupUnlockUI", "Unlock UI", "", K::Item},
};

}

const std::vector<MenuItemRow>& mainMenuTable()
{
    return kTable;
}
