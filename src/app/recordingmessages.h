#pragma once
// Routes the recording layer's messages (a file that does not exist or
// cannot be opened, a bad chunk, ...) to the program's message box, which a
// message from a feeder thread reaches through the GUI thread.
void installRecordingMessageSink();
