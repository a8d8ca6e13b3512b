#include "platform/gui/eventslots.h"

std::vector<std::string> EventSlots::names() const
{
    std::vector<std::string> out;
    for (const auto& [name, slot] : slots_)
        out.push_back(name);
    return out;
}

bool EventSlots::bind(const std::string& event, const std::any& handler, std::string& error) const
{
    auto it = slots_.find(event);
    if (it == slots_.end()) {
        error = "the control has no event \"" + event + "\"";
        return false;
    }
    if (!handler.has_value() || !it->second.assign(handler)) {
        error = "the handler does not have the signature of the event \"" + event + "\"";
        return false;
    }
    return true;
}
