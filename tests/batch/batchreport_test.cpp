// The report of a batch run: counts first, lines by weight, and a box that
// stays on the screen however many lines the run gave.
#include <gtest/gtest.h>

#include "batch/batchreport.h"
#include "platform/services/qtdialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QScrollBar>
#include <QTextEdit>
#include <QTimer>

namespace {

using Kind = BatchReport::Kind;

// What the box showed, measured while it was open.
struct Seen {
    bool shown = false;
    QRect screen;
    QSize closed, open; // frame sizes before and after "Show Details..."
    QString text, details;
    bool readOnly = false, selectable = false, scrolls = false;
};

// Shows `alert` in the program's own message box and measures it.
Seen showAndMeasure(const Dialogs::Alert& alert)
{
    Seen seen;
    QTimer::singleShot(0, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen.shown = true;
        seen.screen = box->screen()->availableGeometry();
        seen.closed = box->frameGeometry().size();
        seen.text = box->text() + u'\n' + box->informativeText();
        for (QAbstractButton* b : box->findChildren<QAbstractButton*>())
            if (b->text().startsWith("Show Details"))
                b->click();
        QApplication::processEvents();
        seen.open = box->frameGeometry().size();
        if (const QTextEdit* edit = box->findChild<QTextEdit*>()) {
            seen.details = edit->toPlainText();
            seen.readOnly = edit->isReadOnly();
            seen.selectable = edit->textInteractionFlags().testFlag(Qt::TextSelectableByMouse);
            seen.scrolls = edit->verticalScrollBar()->maximum() > 0;
        }
        box->done(0);
    });
    QtDialogs().alert(alert);
    return seen;
}

// Hundreds of lines, the routine ones first as a run makes them: the box
// fits the screen open and closed, leads with the counts and the failure,
// and holds every line where it scrolls and can be selected.
TEST(BatchReport, ALongReportFitsTheScreenWithEveryLineInItsDetails)
{
    BatchReport r;
    const QString folder = QStringLiteral("/home/someone/Recordings/demodulated/40m band/") + QString(120, u'x');
    for (int i = 0; i < 400; ++i) {
        r.add(Kind::Note, QStringLiteral("%1/%2.0 USB 14-Nov-2023 22.13.20.wav replaces a file of that name from an earlier run.")
                              .arg(folder)
                              .arg(7000 + i));
        r.fileWritten();
    }
    r.add(Kind::Skipped, "c.wav was skipped: the Low kHz \"1e400\" is too large to be a frequency.");
    r.add(Kind::Failed, "b.wav failed: the recording could not be read (" + folder + "/b.wav.tmp).");
    r.setEnding("The run stopped: the disk is full.");
    const Dialogs::Alert a = r.alert();
    EXPECT_EQ(a.message, "The run ended: 400 files written, 1 failed, 1 skipped, 400 replaced a file of an earlier run.");
    const QStringList lines = a.details.split(u'\n');
    ASSERT_EQ(lines.size(), 403);
    EXPECT_EQ(lines[0], "The run stopped: the disk is full.");
    EXPECT_TRUE(lines[1].startsWith("b.wav failed")) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith("c.wav was skipped")) << lines[2].toStdString();
    EXPECT_TRUE(lines[3].contains("/7000.0 USB")) << lines[3].toStdString();
    EXPECT_TRUE(lines[402].contains("/7399.0 USB")) << lines[402].toStdString();

    const Seen seen = showAndMeasure(a);
    ASSERT_TRUE(seen.shown);
    EXPECT_LE(seen.closed.height(), seen.screen.height()) << seen.closed.height();
    EXPECT_LE(seen.closed.width(), seen.screen.width()) << seen.closed.width();
    EXPECT_LE(seen.open.height(), seen.screen.height()) << seen.open.height();
    EXPECT_LE(seen.open.width(), seen.screen.width()) << seen.open.width();
    EXPECT_TRUE(seen.text.startsWith("The run ended: 400 files written, 1 failed")) << seen.text.toStdString();
    EXPECT_LT(seen.text.indexOf("b.wav failed"), seen.text.indexOf("c.wav was skipped"));
    EXPECT_FALSE(seen.text.contains("replaces a file")) << "routine lines wait in the details";
    EXPECT_EQ(seen.details, a.details);
    EXPECT_TRUE(seen.readOnly);
    EXPECT_TRUE(seen.selectable);
    EXPECT_TRUE(seen.scrolls);
}

// A short report is all in the box's text; a line too long for it, or with
// a word too long to wrap, is cut there and whole in the details.
TEST(BatchReport, AShortReportNeedsNoDetails)
{
    const QString path = "/home/someone/Recordings/demodulated/" + QString(100, u'x') + "/a.wav.tmp";
    struct Case {
        const char* name;
        QString line;
        QString shown; // "": the line itself, and no details
    };
    const Case cases[] = {
        {"one line", "a.wav was skipped: it no longer exists.", ""},
        {"a long path", "a.wav failed (" + path + ").",
         QStringLiteral("a.wav failed (/home/someone/Reco\u2026xxxxxxxx/a.wav.tmp).")},
        {"many words", QString("word ").repeated(100), QString("word ").repeated(60).left(299) + QChar(0x2026)},
    };
    for (const Case& c : cases) {
        BatchReport r;
        r.add(Kind::Failed, c.line);
        const Dialogs::Alert a = r.alert();
        EXPECT_EQ(a.message, "The run ended: 0 files written, 1 failed.") << c.name;
        if (c.shown.isEmpty()) {
            EXPECT_EQ(a.explanation, c.line) << c.name;
            EXPECT_EQ(a.details, "") << c.name;
        } else {
            EXPECT_EQ(a.explanation, c.shown) << c.name;
            EXPECT_EQ(a.details, c.line) << c.name;
        }
    }
    EXPECT_FALSE(BatchReport().hasLines());
}

}
