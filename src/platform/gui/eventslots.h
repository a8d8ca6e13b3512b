#pragma once
// The events a control offers for binding, by name. A control declares each
// event with the std::function member that its Qt signal or event override
// calls; binding assigns a window's handler to that member.
//
// A bound handler travels as std::any holding exactly std::function<Sig> for
// the event's signature (see eventsignatures.h); anything else is refused.
#include <any>
#include <functional>
#include <map>
#include <string>
#include <typeinfo>
#include <vector>

class EventSlots {
public:
    template <class Sig>
    void declare(const std::string& event, std::function<Sig>& slot)
    {
        slots_[event] = Slot{
            [&slot](const std::any& handler) {
                const auto* f = std::any_cast<std::function<Sig>>(&handler);
                if (!f)
                    return false;
                slot = *f;
                return true;
            },
            typeid(std::function<Sig>).name()};
    }

    bool has(const std::string& event) const { return slots_.count(event) != 0; }
    std::vector<std::string> names() const;

    // Assigns the handler; on failure returns false and says why in `error`.
    bool bind(const std::string& event, const std::any& handler, std::string& error) const;

private:
    struct Slot {
        std::function<bool(const std::any&)> assign;
        const char* signature;
    };
    std::map<std::string, Slot> slots_;
};
