#pragma once
// Raised when libsolkat or one of its entries cannot be bound. The message
// names both, e.g. `Function "SetWaterfallBitmap" not found in
// "/opt/kavlor/lib/libsolkat.so": <loader's reason>`.
#include <stdexcept>
#include <string>

namespace dsp {

class FunctionNotFound : public std::runtime_error {
public:
    FunctionNotFound(const std::string& entry, const std::string& library, const std::string& reason);

    const std::string& entry() const { return entry_; }
    const std::string& library() const { return library_; }

private:
    std::string entry_;
    std::string library_;
};

}
