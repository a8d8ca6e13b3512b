#include "platform/gui/controlregistry.h"

#include "platform/gui/guierrors.h"
#include "platform/gui/guithread.h"

#include <algorithm>
#include <cctype>

namespace {
bool sameIgnoringCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}
}  // namespace

void ControlRegistry::add(const std::string& name, int64_t index, FormControl* control)
{
    requireGuiThread("adding a control");
    if (!control)
        throw FormBuildError("control \"" + name + "\" could not be created");
    for (const Entry& e : entries_) {
        if (!sameIgnoringCase(e.name, name))
            continue;
        const bool bothMembers = e.index != kNotAControlArray && index != kNotAControlArray;
        if (!bothMembers || e.name != name || e.index == index)
            throw FormBuildError("the window already holds a control named \"" + e.name + "\"");
    }
    control->setControlName(name);
    control->setControlIndex(index);
    entries_.push_back(Entry{name, index, control->object(), control});
}

const ControlRegistry::Entry* ControlRegistry::find(const std::string& name, int64_t index) const
{
    for (const Entry& e : entries_)
        if (e.name == name && e.index == index && e.object)
            return &e;
    return nullptr;
}

FormControl* ControlRegistry::byName(const std::string& name) const
{
    const Entry* e = find(name, kNotAControlArray);
    return e ? e->control : nullptr;
}

FormControl* ControlRegistry::byNameIndex(const std::string& name, int64_t index) const
{
    const Entry* e = find(name, index);
    return e ? e->control : nullptr;
}

std::vector<FormControl*> ControlRegistry::inCreationOrder() const
{
    std::vector<FormControl*> out;
    for (const Entry& e : entries_)
        if (e.object)
            out.push_back(e.control);
    return out;
}
