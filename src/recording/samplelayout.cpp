#include "recording/samplelayout.h"

#include <string>

namespace {

// "<what><is>, not <was>"
std::string now(const std::string& what, const std::string& is, const std::string& was)
{
    return what + is + ", not " + was;
}

}  // namespace

std::string sampleEncodingText(RecordingFileClass::SampleEncoding e)
{
    switch (e) {
    case RecordingFileClass::SampleEncoding::IeeeFloat: return "floating point";
    case RecordingFileClass::SampleEncoding::UnsignedByte: return "unsigned bytes";
    case RecordingFileClass::SampleEncoding::SignedInteger: break;
    }
    return "integer";
}

SampleLayout sampleLayoutOf(const RecordingFileClass& r)
{
    return {r.samples_per_sec, r.bits_per_sample, r.sampleEncoding, r.numIqChannels, r.dataStartPositon, r.CenterFreq};
}

std::string sampleLayoutChange(const SampleLayout& was, const SampleLayout& is)
{
    using std::to_string;
    if (is.samplesPerSec != was.samplesPerSec)
        return now("its sample rate is now ", to_string(is.samplesPerSec) + " Hz", to_string(was.samplesPerSec) + " Hz");
    if (is.bitsPerSample != was.bitsPerSample)
        return now("its word size is now ", to_string(is.bitsPerSample) + " bits", to_string(was.bitsPerSample) + " bits");
    if (is.encoding != was.encoding)
        return now("its samples are now ", sampleEncodingText(is.encoding), sampleEncodingText(was.encoding));
    if (is.iqChannels != was.iqChannels)
        return now("it now holds ", to_string(is.iqChannels) + " I/Q channels", to_string(was.iqChannels));
    if (is.dataStart != was.dataStart)
        return now("its samples now begin at byte ", to_string(is.dataStart), to_string(was.dataStart));
    if (is.centerFreq != was.centerFreq)
        return now("its centre frequency is now ", to_string(is.centerFreq) + " Hz", to_string(was.centerFreq) + " Hz");
    return {};
}

std::unique_ptr<RecordingFileClass> reopenSilently(const std::filesystem::path& file,
                                                   const RecordingFileClass::HeaderSettings& settings)
{
    auto r = std::make_unique<RecordingFileClass>();
    r->silent = true;
    r->silentLog = true;
    r->readHeaderWith = settings;
    r->OpenFile(file);
    return r;
}
