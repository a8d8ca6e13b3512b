#include "dsp/functionnotfound.h"

namespace {

std::string messageFor(const std::string& entry, const std::string& library, const std::string& reason)
{
    std::string text = "Function \"" + entry + "\" not found in \"" + library + "\"";
    if (!reason.empty())
        text += ": " + reason;
    return text;
}

}

namespace dsp {

FunctionNotFound::FunctionNotFound(const std::string& entry, const std::string& library, const std::string& reason)
    : std::runtime_error(messageFor(entry, library, reason)), entry_(entry), library_(library)
{
}

}
