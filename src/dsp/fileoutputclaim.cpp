#include "dsp/fileoutputclaim.h"

namespace dsp {

namespace {
const void* holder = nullptr;
std::string holderText;
}

bool FileOutputClaim::take(const void* owner, const std::string& name)
{
    if (!owner || (holder && holder != owner))
        return false;
    holder = owner;
    holderText = name;
    return true;
}

void FileOutputClaim::release(const void* owner)
{
    if (owner && holder == owner) {
        holder = nullptr;
        holderText.clear();
    }
}

bool FileOutputClaim::heldBy(const void* owner)
{
    return owner && holder == owner;
}

bool FileOutputClaim::heldByOther(const void* owner)
{
    return holder && holder != owner;
}

std::string FileOutputClaim::holderName()
{
    return holderText;
}

}
