#include "platform/gui/propertylistreader.h"

#include <cstring>

namespace {

bool isNameStart(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool isNameChar(char c)
{
    return isNameStart(c) || (c >= '0' && c <= '9');
}

uint64_t littleEndian(std::string_view bytes, size_t at, size_t width)
{
    uint64_t v = 0;
    for (size_t i = 0; i < width; ++i)
        v |= static_cast<uint64_t>(static_cast<uint8_t>(bytes[at + i])) << (8 * i);
    return v;
}

size_t fixedWidth(PropertyType type)
{
    switch (type) {
    case PropertyType::Boolean:
    case PropertyType::FontUnit: return 1;
    case PropertyType::Integer: return 8;
    case PropertyType::Single:
    case PropertyType::Color:
    case PropertyType::String: return 4;  // a String's count
    }
    return 0;
}

class Cursor {
public:
    Cursor(std::string_view bytes, const PropertyTypes& types) : bytes_(bytes), types_(types) {}

    PropertyListResult run()
    {
        PropertyListResult result;
        while (at_ < bytes_.size()) {
            PropertyEntry entry;
            if (!readName(entry) || !readValue(entry)) {
                result.error = error_;
                result.entries.clear();
                return result;
            }
            result.entries.push_back(std::move(entry));
        }
        return result;
    }

private:
    bool fail(std::string message)
    {
        error_ = std::move(message) + " (at byte " + std::to_string(at_) + " of " +
                 std::to_string(bytes_.size()) + ")";
        return false;
    }

    bool readName(PropertyEntry& entry)
    {
        const size_t space = bytes_.find(' ', at_);
        if (space == std::string_view::npos)
            return fail("property list ends inside a name");
        std::string_view name = bytes_.substr(at_, space - at_);
        if (name.empty() || !isNameStart(name[0]))
            return fail("malformed property name");
        for (char c : name)
            if (!isNameChar(c))
                return fail("malformed property name");
        auto type = types_.find(name);
        if (!type)
            return fail("property \"" + std::string(name) + "\" is not declared by this class");
        entry.name = std::string(name);
        entry.type = *type;
        at_ = space + 1;
        return true;
    }

    bool take(size_t width, const PropertyEntry& entry)
    {
        if (width > bytes_.size() - at_)
            return fail("value of \"" + entry.name + "\" runs past the end of the list");
        return true;
    }

    bool readValue(PropertyEntry& entry)
    {
        const size_t width = fixedWidth(entry.type);
        if (!take(width, entry))
            return false;
        const uint64_t raw = littleEndian(bytes_, at_, width);
        at_ += width;
        switch (entry.type) {
        case PropertyType::Boolean: entry.boolean = raw != 0; break;
        case PropertyType::FontUnit: entry.integer = static_cast<int64_t>(raw); break;
        case PropertyType::Integer: entry.integer = static_cast<int64_t>(raw); break;
        case PropertyType::Color: entry.color = static_cast<uint32_t>(raw); break;
        case PropertyType::Single: {
            const uint32_t bits = static_cast<uint32_t>(raw);
            std::memcpy(&entry.single, &bits, sizeof bits);
            break;
        }
        case PropertyType::String:
            if (!take(raw, entry))
                return false;
            entry.text = std::string(bytes_.substr(at_, raw));
            at_ += raw;
            break;
        }
        return true;
    }

    std::string_view bytes_;
    const PropertyTypes& types_;
    size_t at_ = 0;
    std::string error_;
};

}  // namespace

PropertyListResult PropertyListReader::read(std::string_view bytes, const PropertyTypes& types)
{
    return Cursor(bytes, types).run();
}
