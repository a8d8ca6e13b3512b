#pragma once
// The one file output of libsolkat, claimed by whoever writes with it (the
// main window's demodulation to file, a batch job) from the start of an
// output to its end, so that neither replaces the other's file. GUI thread
// only.
#include <string>

namespace dsp {

class FileOutputClaim {
public:
    // Takes the claim for `owner` (any address that stays put while it holds
    // it); `name` says who, for messages ("Demodulate Multiple Files").
    // False when another owner holds it; true again for the holder.
    static bool take(const void* owner, const std::string& name);
    // Gives the claim back; nothing unless `owner` holds it.
    static void release(const void* owner);
    static bool heldBy(const void* owner);
    // Held by someone other than `owner` (nullptr: by anyone).
    static bool heldByOther(const void* owner);
    // Who holds it ("" when nobody does).
    static std::string holderName();
};

}
