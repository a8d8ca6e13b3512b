// Placeholders for the readers of the file-name-stamped formats, so that the
// dispatcher links until those readers land in their own files.
#include "recording/recordingfileclass.h"

void RecordingFileClass::OpenSdrSharpFile(const Block&, const std::string&) {}
void RecordingFileClass::OpenSdrSharpBasebandRecorderFile(const Block&, const std::string&, const FileRef&) {}
bool RecordingFileClass::OpenKiwiSdrFileBrowser(const Block&, const std::string&) { return false; }
bool RecordingFileClass::OpenKiwiSdrFileKiwiRecorder(const Block&, const std::string&) { return false; }
void RecordingFileClass::OpenGqrxFile(const Block&, const std::string&) {}
void RecordingFileClass::OpenSdrppFile(const Block&, const std::string&) {}
void RecordingFileClass::OpenSDRconnectFile(const Block&, const std::string&, const FileRef&) {}
