#pragma once
// The About box: the version, one line on what Kavlor does, the copyright
// line, an "OK" button and a "Visit website" button that opens the
// project's page.
#include <QString>

class Dialogs;
class UrlOpener;

namespace aboutbox {
inline const QString kWebPage = QStringLiteral("https://github.com/kavlor/kavlor");
inline const QString kCopyright = QStringLiteral("Copyright \u00A9 2026 the Kavlor developers");

void show(const QString& versionText, Dialogs& dialogs, UrlOpener& opener);
}
