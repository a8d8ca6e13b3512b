#pragma once
// The framework's column-width text for list boxes: comma-separated entries,
// each "N" (pixels), "N%" (of the list's width), "N*" (a share of what is
// left) or "*" (one share). Missing entries take one share. When pixels and
// percentages together exceed the width, the percentages shrink in
// proportion ("50%,25%,35%" fits the width).
#include <QString>

#include <vector>

class ColumnWidths {
public:
    static std::vector<int> resolve(const QString& widthText, int columns, int totalWidth);
};
