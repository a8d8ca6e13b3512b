#pragma once
// The items of the shared menu bar, by the names document windows reach them
// under: one accessor per item, each returning the live item (a QAction) of
// the window's own bar, found by name at every call. The list is written once
// here; a window declares and defines its accessors from it:
//
//   KAVLOR_MENU_ITEMS(KAVLOR_DECLARE_MENU_ITEM)          // in the class
//   #define ITEM(Name, Role) QAction& W::Name() const { return namedMenuItem(#Name, QAction::Role); }
//   KAVLOR_MENU_ITEMS(ITEM)                              // in its .cpp
//
// The role tells the quit and About items (of their own kinds) from the
// plain ones.
#include <QAction>

#define KAVLOR_MENU_ITEMS(X) \
    X(FileMenu, NoRole) \
    X(FileSetDemodFileDirectory, NoRole) \
    X(FileSelectDemodFileDirectory, NoRole) \
    X(FileSetRecordingFolder, NoRole) \
    X(SetupRefreshFileList, NoRole) \
    X(SetupScrolltoEndofRecordingFiles, NoRole) \
    X(SetupNextFile, NoRole) \
    X(SetupChainFiles, NoRole) \
    X(FileLoadDemodMultipleFilesSetup, NoRole) \
    X(FileSaveDemodMultipleFilesSetup, NoRole) \
    X(FileMakeWaterfallFromMultipleFiles, NoRole) \
    X(FileQuit, QuitRole) \
    X(EditMenu, NoRole) \
    X(EditUndo, NoRole) \
    X(EditSeparator1, NoRole) \
    X(EditCut, NoRole) \
    X(EditCopy, NoRole) \
    X(EditPaste, NoRole) \
    X(EditClear, NoRole) \
    X(EditSeparator2, NoRole) \
    X(EditSelectAll, NoRole) \
    X(UntitledSeparator, NoRole) \
    X(SetupZeroFrequencykHz, NoRole) \
    X(SetupZeroBeginning, NoRole) \
    X(SetupMaximumEndTime, NoRole) \
    X(UntitledSeparator0, NoRole) \
    X(EditShiftDemodFreqDown10kHz, NoRole) \
    X(EditShiftDemodFreqDown5kHz, NoRole) \
    X(EditShiftDemodFreqDown1kHz, NoRole) \
    X(EditShiftDemodFreqDown05kHz, NoRole) \
    X(EditShiftDemodFreqDown01kHz, NoRole) \
    X(EditShiftDemodFreqUp01kHz, NoRole) \
    X(EditShiftDemodFreqUp05kHz, NoRole) \
    X(EditShiftDemodFreqUp1kHz, NoRole) \
    X(EditShiftDemodFreqUp5kHz, NoRole) \
    X(EditShiftDemodFreqUp10kHz, NoRole) \
    X(EditSetBandwidthTo1kHz, NoRole) \
    X(EditSetBandwidthTo15kHz, NoRole) \
    X(EditSetBandwidthTo2kHz, NoRole) \
    X(EditSetBandwidthTo25kHz, NoRole) \
    X(EditSetBandwidthTo3kHz, NoRole) \
    X(EditSetBandwidthTo35kHz, NoRole) \
    X(EditSetBandwidthTo4kHz, NoRole) \
    X(EditSetBandwidthTo45kHz, NoRole) \
    X(EditSetBandwidthTo5kHz, NoRole) \
    X(UntitledSeparator1, NoRole) \
    X(EditAutoSetdBSliders, NoRole) \
    X(EditDemodulateMultipleFiles, NoRole) \
    X(SetupMenu, NoRole) \
    X(EditPreferences, NoRole) \
    X(SetupAboutOstrel, AboutRole) \
    X(SetupHelp, NoRole) \
    X(SetupColorWaterfall, NoRole) \
    X(SetupUnlockUI, NoRole)

#define KAVLOR_DECLARE_MENU_ITEM(Name, Role) QAction& Name() const;
