#include "app/app.h"
#include "app/demoddirectorymenuitemclass.h"
#include "menus/mainmenubar.h"

#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>

namespace {

QStringList entryCaptions()
{
    QStringList out;
    for (const QAction* a : FileSelectDemodFileDirectory()->menu()->actions())
        out.append(a->text());
    return out;
}

}

TEST(DemodSubmenu, RebuildsOneEntryPerSavedPathOfTwoOrMoreCharacters)
{
    App app;
    struct Case {
        QStringList saved;
        QStringList entries;
    };
    const Case cases[] = {
        {{}, {}},
        {{"", "a", "ab"}, {"ab"}},
        {{"/rec/one", "/rec/two", "/rec/three"}, {"/rec/one", "/rec/two", "/rec/three"}},
        {{"/rec/one", "/rec/one"}, {"/rec/one", "/rec/one"}},
        {{"/rec/A&B"}, {"/rec/A&&B"}},
    };
    for (const Case& c : cases) {
        app.saveDemodDirectories = c.saved;
        app.SetDemodDirectoryMenuItems();
        app.SetDemodDirectoryMenuItems();  // a second rebuild replaces, never adds
        EXPECT_EQ(entryCaptions(), c.entries) << c.saved.join(',').toStdString();
    }
    auto* entry = qobject_cast<DemodDirectoryMenuItemClass*>(FileSelectDemodFileDirectory()->menu()->actions().value(0));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->path(), "/rec/A&B");
    EXPECT_FALSE(entry->Event_Action());
    app.saveDemodDirectories.clear();
    app.SetDemodDirectoryMenuItems();
}
