#include "app/aboutbox.h"
#include "platform/services/qtdialogs.h"
#include "support/fakedialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <thread>

namespace {

struct SeenBox {
    QString title, text, informative;
    QStringList buttons;
    QString defaultButton;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Reads the modal message box once it is up, then presses the button with
// `caption`.
void answerBox(SeenBox& seen, const QString& caption)
{
    QTimer::singleShot(0, [&seen, caption] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.informative = box->informativeText();
        seen.icon = box->icon();
        seen.defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
        QAbstractButton* press = nullptr;
        for (QAbstractButton* b : box->buttons()) {
            seen.buttons.append(b->text());
            if (b->text() == caption)
                press = b;
        }
        ASSERT_NE(press, nullptr);
        press->click();
    });
}

}

TEST(QtDialogs, TheAboutBoxHasTwoButtonsAndReportsTheOnePressed)
{
    QtDialogs dialogs;
    for (const char* press : {"OK", "Visit website"}) {
        SeenBox seen;
        FakeUrlOpener opener{false};
        answerBox(seen, press);
        aboutbox::show("2.2.1b3", dialogs, opener);
        EXPECT_EQ(seen.title, "");
        EXPECT_EQ(seen.text, "Kavlor Version 2.2.1b3");
        EXPECT_TRUE(seen.informative.endsWith("\nCopyright \u00A9 2026 the Kavlor developers"));
        EXPECT_EQ(seen.icon, QMessageBox::Information);
        EXPECT_EQ(seen.buttons.size(), 2);
        EXPECT_TRUE(seen.buttons.contains("OK") && seen.buttons.contains("Visit website"));
        EXPECT_EQ(seen.defaultButton, "OK");
        EXPECT_EQ(opener.opened.size(), QString(press) == "OK" ? 0 : 1) << press;
    }
}

TEST(QtDialogs, AMessageBoxShowsItsTextWithOk)
{
    QtDialogs dialogs;
    SeenBox seen;
    answerBox(seen, "OK");
    Dialogs* previous = Dialogs::install(&dialogs);
    dialogs.message("Could not display help");
    Dialogs::install(previous);
    EXPECT_EQ(seen.text, "Could not display help");
    EXPECT_EQ(seen.buttons, QStringList{"OK"});
}

TEST(Dialogs, AMessageFromAWorkerThreadIsShownOnTheGuiThreadLater)
{
    FakeDialogs dialogs;
    std::thread worker([&] { Dialogs::current().message("Bad data chunk ID"); });
    worker.join();
    EXPECT_TRUE(dialogs.messages().isEmpty());  // the worker did not wait for it
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs.messages(), QStringList{"Bad data chunk ID"});
}
