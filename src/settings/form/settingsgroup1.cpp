// Controls 31-41: data-offset fields 10 to 12 with the captions of 11 and 12,
// and the bandwidth and UTC-offset rows of the General page.
#include "settings/form/settingsrows.h"

namespace settingsform {

CreationGroup group1()
{
    const int64_t offsets = kDataOffsetsPage;
    const int64_t general = kGeneralPage;
    return {
        offsetField(10),
        field("TextFieldBandwidthPercent", general, {126, 185, 50, 22}, 7),
        caption("Label15", general, {40, 186, 74, 20}, 8, "Bandwidth:"),
        caption("Label16", general, {188, 186, 212, 20}, 9, "% of sample rate (blank=default)"),
        caption("Label17", offsets, {397, 68, 100, 20}, 22, "SDR++:"),
        offsetField(11),
        caption("Label18", offsets, {397, 101, 100, 20}, 24, "sdrConnect:"),
        offsetField(12),
        caption("Label19", general, {40, 219, 82, 20}, 10, "UTC Offset:"),
        field("TextFieldUtcOffset", general, {126, 218, 50, 22}, 11),
        caption("Label20", general, {188, 219, 100, 20}, 12, "hours"),
    };
}

}  // namespace settingsform
