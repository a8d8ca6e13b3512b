#pragma once
// A window's form as data: for every control its kind, name, control-array
// index, design-time property list and event bindings, grouped in creation
// groups. One generic builder (FormBuilder) turns these rows into widgets.
//
// Property-list byte format: a sequence of entries, each the property's name,
// one space (0x20), then its value, with no separator between entries:
//   Boolean, FontUnit  1 byte (00 / 01)
//   Integer            8 bytes, signed, little-endian
//   Single             4 bytes, IEEE 754, little-endian
//   Color              4 bytes
//   String             32-bit little-endian count n, then n bytes (CR 0x0D separates rows)
// The width of `Value` depends on the control's kind: 1 byte on a bevel
// button or disclosure triangle, 8 bytes on a slider, scroll bar, progress
// bar or tab panel.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

constexpr int64_t kNotAControlArray = -2147483648LL;

struct EventBinding {
    std::string event;    // "Action", "Paint", "MouseDown", ...
    std::string handler;  // the window's method, "<Control>_<Event>"
};

struct ControlDescription {
    std::string kind;        // "Label", "BevelButton", "Slider", "Timer", "imSplitter", ...
    std::string name;        // name under which the control is added to the window
    int64_t index = kNotAControlArray;
    std::string properties;  // property-list bytes, as above
    std::vector<EventBinding> bindings;
};

using CreationGroup = std::vector<ControlDescription>;

// Writes a property list in the byte format above, entry by entry, in the
// order the calls are made.
class PropertyListWriter {
public:
    PropertyListWriter& boolean(const std::string& name, bool v)
    {
        head(name);
        bytes_.push_back(v ? '\x01' : '\x00');
        return *this;
    }
    PropertyListWriter& fontUnit(const std::string& name, uint8_t v)
    {
        head(name);
        bytes_.push_back(static_cast<char>(v));
        return *this;
    }
    PropertyListWriter& integer(const std::string& name, int64_t v)
    {
        head(name);
        le(static_cast<uint64_t>(v), 8);
        return *this;
    }
    PropertyListWriter& single(const std::string& name, float v)
    {
        head(name);
        uint32_t u;
        std::memcpy(&u, &v, 4);
        le(u, 4);
        return *this;
    }
    PropertyListWriter& color(const std::string& name, uint32_t v)
    {
        head(name);
        le(v, 4);
        return *this;
    }
    PropertyListWriter& string(const std::string& name, const std::string& text)
    {
        head(name);
        le(static_cast<uint32_t>(text.size()), 4);
        bytes_ += text;
        return *this;
    }
    const std::string& bytes() const { return bytes_; }

private:
    void head(const std::string& name)
    {
        bytes_ += name;
        bytes_.push_back(' ');
    }
    void le(uint64_t v, int n)
    {
        for (int i = 0; i < n; ++i)
            bytes_.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
    std::string bytes_;
};
