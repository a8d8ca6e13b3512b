#include "app/aboutbox.h"

#include "platform/services/dialogs.h"
#include "platform/services/urlopener.h"

#include <QUrl>

namespace aboutbox {

void show(const QString& versionText, Dialogs& dialogs, UrlOpener& opener)
{
    Dialogs::Alert alert;
    alert.icon = Dialogs::Icon::Note;
    alert.message = QStringLiteral("Kavlor Version ") + versionText;
    alert.explanation = QStringLiteral("Kavlor plays back I/Q recording files made by several SDR (Software Defined Radio) programs.")
        + QLatin1Char('\n') + kCopyright;
    alert.actionCaption = QStringLiteral("OK");
    alert.alternateVisible = true;
    alert.alternateCaption = QStringLiteral("Visit website");
    alert.cancelVisible = false;
    if (dialogs.alert(alert) == Dialogs::Button::Alternate)
        opener.open(QUrl(kWebPage));  // a page that cannot be opened is not reported
}

}
