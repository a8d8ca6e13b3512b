// Every row of the main window's control table reads with the declared
// property types of its kind: a name the kind lacks, or a width mismatch,
// would stop the window's build.
#include "controls/carrierstripcanvas.h"
#include "controls/imsplitter.h"
#include "controls/mycanvasasbezelbuttonclass.h"
#include "mainwindow/form/mainwindowform.h"
#include "platform/gui/eventsignatures.h"
#include "platform/gui/formbuilder.h"
#include "platform/gui/kindregistry.h"
#include "platform/gui/kwindow.h"
#include "platform/gui/propertylistreader.h"
#include "platform/gui/xcanvas.h"

#include <gtest/gtest.h>

namespace {

// The framework's kinds plus the program's own canvas kinds with the
// properties their classes declare (made as plain canvases here).
KindRegistry withOwnKinds()
{
    KindRegistry kinds = KindRegistry::withFrameworkKinds();
    kinds.add<XCanvas>("imSplitter", imSplitter::declaredTypes());
    kinds.add<XCanvas>("MyCanvasAsBezelButtonClass", MyCanvasAsBezelButtonClass::declaredTypes());
    kinds.add<XCanvas>("CanvasCarrierSpectrumClass", CanvasCarrierSpectrumClass::declaredTypes());
    return kinds;
}

TEST(MainWindowRows, EveryPropertyListReadsWithItsKindsTypes)
{
    KindRegistry kinds = withOwnKinds();
    int rows = 0;
    for (const CreationGroup& g : {mainwindowform::group0(), mainwindowform::group1(), mainwindowform::group2()}) {
        for (const ControlDescription& d : g) {
            ++rows;
            SCOPED_TRACE(d.name);
            const KindRegistry::Kind* kind = kinds.find(d.kind);
            ASSERT_NE(kind, nullptr) << d.kind;
            auto r = PropertyListReader::read(d.properties, kind->types);
            EXPECT_TRUE(r.ok()) << r.error;
        }
    }
    EXPECT_EQ(rows, 83);
}

// A handler of the right signature for each event the table binds.
std::any handlerFor(const std::string& event)
{
    if (event == "ExpandRow" || event == "CollapseRow")
        return events::Row([](int64_t) {});
    if (event == "CellClick")
        return events::CellClick([](int64_t, int64_t, int64_t, int64_t) { return false; });
    if (event == "MouseDown")
        return events::MouseDown([](int64_t, int64_t) { return false; });
    if (event == "MouseDrag" || event == "MouseMove" || event == "MouseUp" || event == "DoubleClick")
        return events::MousePoint([](int64_t, int64_t) {});
    if (event == "MouseWheel")
        return events::MouseWheel([](int64_t, int64_t, int64_t, int64_t) { return false; });
    if (event == "Paint")
        return events::Paint([](QPainter&) {});
    return events::Plain([] {});
}

class BareWindow : public KWindow {};

TEST(MainWindowRows, EveryBindingFindsItsEventOnItsKind)
{
    KindRegistry kinds = withOwnKinds();
    BareWindow w;
    std::vector<CreationGroup> groups{mainwindowform::group0(), mainwindowform::group1(), mainwindowform::group2()};
    for (const CreationGroup& g : groups)
        for (const ControlDescription& d : g)
            for (const EventBinding& b : d.bindings) {
                std::any h = handlerFor(b.event);
                w.addHandlerMaker(b.handler, [h](QObject*, std::string&) { return h; });
            }
    FormBuilder builder(w, kinds);
    for (const CreationGroup& g : groups)
        EXPECT_NO_THROW(builder.createGroup(g));
    EXPECT_EQ(w.controls().size(), 83u);
}

}  // namespace
