#pragma once
// Every modal dialog of the program goes through one Dialogs object, so
// tests can answer them without a display (tests/support/fakedialogs.h).
// The installed object is reached through Dialogs::current(); the real one
// shows Qt dialogs.
#include <QString>
#include <QStringList>
#include <optional>

class Dialogs {
public:
    enum class Icon { Note, Caution, Stop };
    enum class Button { Action, Alternate, Cancel };

    // An alert: main line (message), text below it (explanation) and up to
    // three buttons. The action button is the default one.
    struct Alert {
        Icon icon = Icon::Note;
        QString title;  // empty: the dialog gets no title
        QString message;
        QString explanation;
        QString details; // the whole of a long text, scrolling and selectable under "Show Details..."; "" for none
        QString actionCaption = QStringLiteral("OK");
        bool alternateVisible = false;
        QString alternateCaption;
        bool cancelVisible = false;
        QString cancelCaption = QStringLiteral("Cancel");
    };

    virtual ~Dialogs() = default;

    // A message box with the text and one OK button, waited for. Called off
    // the GUI thread it is posted to the GUI thread and returns at once,
    // since a worker must never show or wait for a window.
    void message(const QString& text);

    // Shows the alert application-modal and returns the button pressed.
    virtual Button alert(const Alert& alert) = 0;
    // Folder selection; the folder's absolute path, or nothing on cancel.
    virtual std::optional<QString> chooseFolder() = 0;
    // Several existing files at once, `prompt` shown as the dialog's caption;
    // empty on cancel.
    virtual QStringList openFiles(const QString& prompt) = 0;
    // Save dialog proposing `proposedName`, limited by `filter` ("Text File (*.txt)").
    virtual std::optional<QString> saveFile(const QString& proposedName, const QString& filter) = 0;
    // Open dialog for one existing file of `filter`.
    virtual std::optional<QString> openFile(const QString& filter) = 0;

    // The installed dialogs (the Qt ones unless a test installed others).
    static Dialogs& current();
    // Installs `dialogs` (nullptr: back to the Qt ones); returns the previous one.
    static Dialogs* install(Dialogs* dialogs);

protected:
    // Shows the message box; always called on the GUI thread.
    virtual void showMessage(const QString& text) = 0;
};
