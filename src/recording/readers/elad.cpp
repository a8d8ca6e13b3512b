// ELAD WAV recording: RIFF/WAVE, 16-byte fmt chunk, then
//   36 "auxi" (body length A at 40): start and stop date-time records at 44
//      and 60, centre frequency U32 at 76 [Hz], bandwidth U32 at 88 [Hz];
//   A+44 "elad" (body length E at A+48);   A+E+52 "data", size at A+E+56;
//   A+E+60 first sample.
// The length comes from the two date records; the byte rate is recomputed
// from the word size. The samples begin where the file's data chunk does.
#include "recording/recordingfileclass.h"
#include "recording/recordingsettings.h"

void RecordingFileClass::OpenEladFile(const Block& block, uint64_t auxiChunkLength, uint64_t eladChunkLength)
{
    writeDebugMessage("OpenEladFile");
    const uint64_t chunks = auxiChunkLength + eladChunkLength;
    // With both lengths near their cap the data chunk header lies past the
    // header block; it is then read from the file.
    const Block dataHeader = bytesAt(block, chunks + 52, 8);
    if (!dataChunkIdAt(dataHeader, 0))
        return;
    readWaveHeaderFields(block);
    data_len = readLE32(dataHeader, 4);
    CenterFreq = readLE32(block, 76);
    Bandwidth = readLE32(block, 88);
    setLengthFromDatePair(block, 44);
    const WaveChunks wave = waveChunks();
    seekDataStart(firstSampleAt(wave, chunks + 60), kOffsetElad);
    setEncodingFromFormat(wave.format);
    formatName = "Elad";
    limitToFile();
}
