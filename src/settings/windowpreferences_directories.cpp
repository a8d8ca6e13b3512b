// The Demod Directories list: one row per entry of App.saveDemodDirectories,
// in order, and a contextual menu whose commands change the list and the
// entries together, at once. Each menu item carries its command number in
// "Index" and, for a command on a row, the row in "Tag"; the action handler
// goes by the number alone and checks the row against the list before use.
#include "settings/windowpreferences.h"

#include "app/app.h"
#include "platform/gui/guierrors.h"
#include "platform/services/dialogs.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QTemporaryFile>

namespace {

enum Command : int64_t { kAddEntry = 1, kDeleteEntry = 2, kSetPath = 3 };

// The preferences file keeps each entry as a text of at most this many bytes.
constexpr qsizetype kLongestStoredPath = 255;


void addItem(QMenu& base, const QString& text, int64_t command, std::optional<int64_t> row = std::nullopt)
{
    QAction* item = base.addAction(text);
    item->setProperty("Index", QVariant::fromValue<qlonglong>(command));
    if (row)
        item->setProperty("Tag", QVariant::fromValue<qlonglong>(*row));
}

int64_t itemNumber(const QAction& item, const char* name, int64_t none)
{
    const QVariant v = item.property(name);
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    return ok ? n : none;
}

// Whether a file can be made in `folder`: what demodulating into it needs.
bool canWriteInto(const QString& folder)
{
    if (!QFileInfo(folder).isDir())
        return false;
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".kavlor-write-test-XXXXXX")));
    return probe.open();
}

// Why `path` cannot be a demod directory, or empty when it can.
QString refusalFor(const QString& path)
{
    if (path.toUtf8().size() > kLongestStoredPath)
        return QStringLiteral("The path of the folder \"%1\" is too long to be kept: the settings keep at most %2 "
                              "bytes of a path. Choose a folder with a shorter path.")
            .arg(path)
            .arg(kLongestStoredPath);
    if (!canWriteInto(path))
        return QStringLiteral("The folder \"%1\" cannot be written to. Choose a folder where files can be made.")
            .arg(path);
    return {};
}

}  // namespace

void WindowPreferences::Listbox1_Open(XListBox& list)
{
    for (const QString& entry : theApp().saveDemodDirectories)
        list.addRow(entry.size() > 1 ? entry : kPathNotSet);
}

bool WindowPreferences::Listbox1_ConstructContextualMenu(XListBox& list, QMenu& base, int64_t x, int64_t y)
{
    const int64_t row = list.rowFromXY(x, y);
    addItem(base, QStringLiteral("Add  Entry"), kAddEntry);
    if (row < 0 || row >= list.listCount())
        return true;
    addItem(base, QStringLiteral("Set Path"), kSetPath, row);
    addItem(base, QStringLiteral("Delete  Entry"), kDeleteEntry, row);
    return true;
}

bool WindowPreferences::Listbox1_ContextualMenuAction(XListBox& list, QAction* item)
{
    if (!item)
        return true;
    App& app = theApp();
    const int64_t row = itemNumber(*item, "Tag", -1);
    const bool onRow = row >= 0 && row < list.listCount();
    switch (itemNumber(*item, "Index", 0)) {
    case kAddEntry:
        list.addRow(kPathNotSet);
        app.saveDemodDirectories.append(QString());
        break;
    case kDeleteEntry:
        if (!onRow)
            break;
        list.removeRow(row);
        if (row < app.saveDemodDirectories.size()) {
            app.saveDemodDirectories.removeAt(row);
            app.SetDemodDirectoryMenuItems();
        }
        break;
    case kSetPath: {
        if (!onRow)
            break;
        const std::optional<QString> folder = Dialogs::current().chooseFolder();
        if (!folder || row >= app.saveDemodDirectories.size())
            break;
        const QString path = QDir::toNativeSeparators(*folder);
        if (const QString why = refusalFor(path); !why.isEmpty()) {
            Dialogs::current().message(why);
            break;
        }
        app.saveDemodDirectories[row] = path;
        list.setCell(row, 0, path);
        app.SetDemodDirectoryMenuItems();
        break;
    }
    default:
        break;
    }
    return true;
}
