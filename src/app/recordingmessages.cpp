#include "app/recordingmessages.h"

#include "platform/services/dialogs.h"
#include "recording/recordingsettings.h"

void installRecordingMessageSink()
{
    setRecordingMessageSink([](const std::string& text) { Dialogs::current().message(QString::fromStdString(text)); });
}
