#include "app/helpcommand.h"

#include "app/kavlordocs.h"
#include "platform/services/dialogs.h"
#include "platform/services/urlopener.h"

#include <QFile>
#include <QUrl>

namespace {
const QString kCouldNotDisplayHelp = QStringLiteral("Could not display help");
}

void HelpCommand::run() const
{
    if (temporaryFolder.isEmpty()) {
        dialogs.message(kCouldNotDisplayHelp);
        return;
    }
    const QString copyPath = temporaryFolder + QStringLiteral("/docs-kavlor.pdf");
    // A copy that cannot be deleted (another user's, a read-only folder) is
    // opened as it stands.
    if (QFile::exists(copyPath))
        QFile::remove(copyPath);
    if (!QFile::exists(copyPath)) {
        QFile copy(copyPath);
        if (!copy.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            dialogs.message(kCouldNotDisplayHelp);
            return;
        }
        const QByteArray content = docs.content();
        // A short write (a full disk) would open a damaged document.
        const bool written = copy.write(content) == content.size();
        copy.close();
        if (!written || copy.error() != QFileDevice::NoError) {
            dialogs.message(kCouldNotDisplayHelp);
            return;
        }
    }
    if (!opener.open(QUrl::fromLocalFile(copyPath)))
        dialogs.message(kCouldNotDisplayHelp);
}
