#pragma once
// The Settings window's form as data: 41 controls in two creation groups.
// Group 0 (30 controls): the tab panel, the first ten data-offset fields with
// the captions of the Data Offsets page, the first controls of the General
// page and the directory list with its three events. Group 1 (11 controls):
// the last three data-offset fields with two captions, and the bandwidth and
// UTC-offset rows of the General page.
#include "platform/gui/formdescription.h"

#include <string>

namespace settingsform {

// The kind of the data-offset fields, members 0 to 12 of "TextField1".
inline constexpr const char* kOffsetFieldKind = "WindowPreferences.TextField1";
inline constexpr const char* kOffsetFieldName = "TextField1";
inline constexpr int kOffsetFieldCount = 13;

// Pages of TabPanel1, counted from 1.
inline constexpr int64_t kGeneralPage = 1;
inline constexpr int64_t kDataOffsetsPage = 2;
inline constexpr int64_t kDirectoriesPage = 3;

CreationGroup group0();
CreationGroup group1();

// The property list of data-offset field `index` (0..12): the same for all
// but Index, Left, Top and TabIndex.
std::string offsetFieldProperties(int64_t index);

// The caption control beside data-offset field `index` ("Label1", ...).
const char* offsetCaptionName(int64_t index);

}  // namespace settingsform
