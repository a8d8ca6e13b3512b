#pragma once
// Decodes a property list (byte format in formdescription.h) into entries,
// taking each value's type from the declarations of the object's class.
//
// The whole list is decoded before anything is applied: a list that names a
// property the class does not declare, breaks off inside a name or a value,
// or holds a malformed name is rejected as a whole, with a message, and no
// entry of it is applied. Reads never go past the end of the bytes.
#include "platform/gui/propertyentry.h"
#include "platform/gui/propertytypes.h"

#include <string>
#include <string_view>
#include <vector>

struct PropertyListResult {
    std::vector<PropertyEntry> entries;
    std::string error;  // empty when the whole list was read
    bool ok() const { return error.empty(); }
};

class PropertyListReader {
public:
    static PropertyListResult read(std::string_view bytes, const PropertyTypes& types);
};
