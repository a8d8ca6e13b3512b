#include "prefs/recordingprefs.h"

#include "app/app.h"

RecordingPrefs RecordingPrefs::current()
{
    const RecordingSettings& rs = recordingSettings();
    RecordingPrefs p;
    p.fileType = rs.prefsFileType.load();
    for (int i = 0; i < RecordingSettings::kDataOffsetCount; ++i)
        p.dataOffsets[static_cast<size_t>(i)] = rs.dataOffset(i);
    p.bandwidthPercent = rs.prefsBandwidthPercent.load();
    p.utcOffset = rs.prefsUtcOffset.load();
    return p;
}

void storeRecordingPrefs(App& app, const RecordingPrefs& p)
{
    RecordingSettings& rs = recordingSettings();
    app.prefsDataOffsets.resize(RecordingSettings::kDataOffsetCount);
    for (int i = 0; i < RecordingSettings::kDataOffsetCount; ++i) {
        const int64_t bytes = p.dataOffsets[static_cast<size_t>(i)];
        rs.setDataOffset(i, bytes);
        app.prefsDataOffsets[static_cast<size_t>(i)] = bytes;
    }
    rs.prefsFileType = p.fileType;
    app.prefsFileType = p.fileType;
    rs.prefsBandwidthPercent = p.bandwidthPercent;
    app.prefsBandwidthPercent = p.bandwidthPercent;
    rs.prefsUtcOffset = p.utcOffset;
    app.prefsUtcOffset = p.utcOffset;
}
