// Open and close of the Settings window: the settings into the controls and
// back. Texts are read with PrefsRules::numberInText (a non-number reads 0)
// and shown with integerText/doubleText, both in the C locale, so a value
// shown reads back unchanged.
#include "settings/windowpreferences.h"

#include "app/app.h"
#include "platform/gui/guierrors.h"
#include "platform/services/dialogs.h"
#include "prefs/format/prefsrules.h"
#include "prefs/recordingprefs.h"
#include "settings/form/settingsform.h"

#include <QStringList>

#include <charconv>
#include <cmath>
#include <optional>

namespace {

constexpr int64_t kLargestFileType = 12;  // Linrad, the pop-up's last row
// The file keeps each offset in 32 bits, with its sign.
constexpr int64_t kOffsetMin = -2147483648LL, kOffsetMax = 2147483647LL;
// The bound the recording readers apply to the UTC offset.
constexpr int64_t kUtcOffsetMaxHours = 1000;


QString fromNumber(const std::string& text)
{
    return QString::fromStdString(text);
}

double numberIn(const XTextField& field)
{
    return PrefsRules::numberInText(field.text().toStdString());
}

// The whole part of the number in `field`, when it lies within lo..hi; the
// range is checked before the conversion to an integer.
std::optional<int64_t> wholeNumberIn(const XTextField& field, int64_t lo, int64_t hi)
{
    const double whole = std::trunc(numberIn(field));
    if (!(whole >= static_cast<double>(lo) && whole <= static_cast<double>(hi)))
        return std::nullopt;
    return static_cast<int64_t>(whole);
}

QString rangeText(const QString& what, int64_t lo, int64_t hi, const QString& unit)
{
    return QStringLiteral("%1: from %2 to %3 %4").arg(what).arg(lo).arg(hi).arg(unit);
}

// The number a whole text reads as: blanks around it and a leading '+'
// allowed, nothing else; a blank text reads as 0.
std::optional<double> wholeTextNumber(const std::string& text)
{
    const size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos)
        return 0.0;
    const char* first = text.data() + begin;
    const char* last = text.data() + text.find_last_not_of(" \t") + 1;
    if (*first == '+')
        ++first;
    double v = 0;
    const auto res = std::from_chars(first, last, v);
    if (res.ec != std::errc() || res.ptr != last || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// The values stored otherwise than typed, one line each: what was typed,
// what is kept, and why.
class NotAsTyped {
public:
    // Adds `field` when its text does not read, whole, as `stored`;
    // `rule` is the field's own rule, named when the text was a number.
    void check(const QString& what, const XTextField& field, double stored, const std::string& storedText,
               const QString& rule)
    {
        const QString typed = field.text();
        const std::optional<double> read = wholeTextNumber(typed.toStdString());
        if (read && *read == stored)
            return;
        lines_ << QStringLiteral("%1: \"%2\" is stored as %3 (%4)")
                      .arg(what, typed, fromNumber(storedText), read ? rule : QStringLiteral("not a readable number"));
    }
    const QStringList& lines() const { return lines_; }

private:
    QStringList lines_;
};

}  // namespace

void WindowPreferences::Event_Open()
{
    const RecordingPrefs recording = RecordingPrefs::current();
    const App& app = theApp();
    for (int64_t i = 0; i < settingsform::kOffsetFieldCount; ++i)
        TextField1(i).setText(fromNumber(PrefsRules::integerText(recording.dataOffsets[static_cast<size_t>(i)])));
    CheckBoxUpdateWhileLoading().setValue(app.prefsUpdateWhileLoading);
    TextFieldCwToneHz().setText(fromNumber(PrefsRules::doubleText(app.prefsCwToneHz)));
    // A forced format outside the rows (a damaged file) shows as "Auto".
    const bool isRow = recording.fileType >= 0 && recording.fileType <= kLargestFileType;
    PopupMenuFileType().setListIndex(isRow ? recording.fileType : 0);
    CheckBoxFileStartTimeInList().setValue(app.prefsFileStartTimeInList);
    const double percent = recording.bandwidthPercent;
    TextFieldBandwidthPercent().setText(percent > 0 ? fromNumber(PrefsRules::doubleText(percent)) : QString());
    TextFieldUtcOffset().setText(fromNumber(PrefsRules::integerText(recording.utcOffset)));
}

bool WindowPreferences::Event_CancelClose(bool appQuitting)
{
    RecordingPrefs recording = RecordingPrefs::current();
    App& app = theApp();
    QStringList refused;
    NotAsTyped adjusted;
    const QString wholeOnly = QStringLiteral("whole numbers only");
    for (int64_t i = 0; i < settingsform::kOffsetFieldCount; ++i) {
        QString format = requiredControl<XLabel>(settingsform::offsetCaptionName(i)).text();
        if (format.endsWith(QLatin1Char(':')))
            format.chop(1);
        const QString what = QStringLiteral("Data offset of %1").arg(format);
        if (const auto bytes = wholeNumberIn(TextField1(i), kOffsetMin, kOffsetMax)) {
            recording.dataOffsets[static_cast<size_t>(i)] = *bytes;
            adjusted.check(what, TextField1(i), static_cast<double>(*bytes), PrefsRules::integerText(*bytes), wholeOnly);
            continue;
        }
        refused << rangeText(what, kOffsetMin, kOffsetMax, QStringLiteral("bytes"));
    }
    app.prefsUpdateWhileLoading = CheckBoxUpdateWhileLoading().value();
    app.prefsCwToneHz = numberIn(TextFieldCwToneHz());
    adjusted.check(QStringLiteral("CW Tone"), TextFieldCwToneHz(), app.prefsCwToneHz,
                   PrefsRules::doubleText(app.prefsCwToneHz), QString());
    const int64_t row = PopupMenuFileType().listIndex();
    recording.fileType = row >= 0 && row <= kLargestFileType ? row : 0;  // never "no row"
    app.prefsFileStartTimeInList = CheckBoxFileStartTimeInList().value();
    recording.bandwidthPercent = PrefsRules::restoredBandwidthPercent(numberIn(TextFieldBandwidthPercent()));
    adjusted.check(QStringLiteral("Bandwidth"), TextFieldBandwidthPercent(), recording.bandwidthPercent,
                   PrefsRules::doubleText(recording.bandwidthPercent), QStringLiteral("from 0 to 100 % of sample rate"));
    if (const auto hours = wholeNumberIn(TextFieldUtcOffset(), -kUtcOffsetMaxHours, kUtcOffsetMaxHours)) {
        recording.utcOffset = *hours;
        adjusted.check(QStringLiteral("UTC Offset"), TextFieldUtcOffset(), static_cast<double>(*hours),
                       PrefsRules::integerText(*hours), wholeOnly);
    } else {
        refused << rangeText(QStringLiteral("UTC Offset"), -kUtcOffsetMaxHours, kUtcOffsetMaxHours,
                             QStringLiteral("hours"));
    }
    storeRecordingPrefs(app, recording);
    if (appQuitting)
        return false;
    QStringList parts;
    if (!refused.isEmpty())
        parts << QStringLiteral("These settings were not changed, because the values typed lie outside their "
                                "range:\n\n%1\n\nThey keep their former values.")
                     .arg(refused.join(QLatin1Char('\n')));
    if (!adjusted.lines().isEmpty())
        parts << QStringLiteral("These settings were not taken as typed:\n\n%1")
                     .arg(adjusted.lines().join(QLatin1Char('\n')));
    if (!parts.isEmpty())
        Dialogs::current().message(parts.join(QStringLiteral("\n\n")));
    return false;
}
