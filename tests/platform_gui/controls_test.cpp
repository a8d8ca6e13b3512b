// The control wrappers keep the framework's behaviour where Qt differs.
#include "platform/gui/formbuilder.h"
#include "platform/gui/inputmodifiers.h"
#include "platform/gui/xbevelbutton.h"
#include "platform/gui/xcanvas.h"
#include "platform/gui/xpopupmenu.h"
#include "platform/gui/xprogressbar.h"
#include "platform/gui/xscrollbar.h"
#include "platform/gui/xslider.h"
#include "platform/gui/xtextfield.h"
#include "platform/sys/systemlog.h"
#include "testbinding.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// Counts a signal's emissions.
struct Count {
    int n = 0;
    template <class T, class Signal>
    Count(T* sender, Signal signal)
    {
        QObject::connect(sender, signal, sender, [this] { ++n; });
    }
    int count() const { return n; }
};

void sendMouse(QWidget* w, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint p)
{
    QMouseEvent e(type, QPointF(p), w->mapToGlobal(QPointF(p)), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

template <class T>
void apply(T& control, const std::string& list, const char* kind)
{
    static const KindRegistry kinds = KindRegistry::withFrameworkKinds();
    control.beginProperties();
    FormBuilder::applyPropertyList(control, list, kinds.typesOf(kind));
    control.endProperties();
}

TEST(Controls, SliderValueBeforeRangeSurvives)
{
    XSlider s;
    apply(s, PropertyListWriter().integer("Value", -80).integer("MinimumValue", -200).integer("MaximumValue", 20).bytes(),
          "Slider");
    EXPECT_EQ(s.value(), -80);
    EXPECT_EQ(s.minimum(), -200);
    EXPECT_EQ(s.maximum(), 20);
    s.setValue64(500);
    EXPECT_EQ(s.value(), 20);  // held inside the range
    s.setValue64(INT64_MIN);
    EXPECT_EQ(s.value(), -200);
}

TEST(Controls, ScrollBarValueBeforeRangeAndNegativeMaximum)
{
    XScrollBar b;
    apply(b, PropertyListWriter().integer("Width", 15).integer("Height", 767).integer("Value", 0).integer("MinimumValue", 0).integer("MaximumValue", 100).bytes(),
          "ScrollBar");
    EXPECT_EQ(b.maximum(), 100);
    EXPECT_EQ(b.orientation(), Qt::Vertical);
    b.setMaximum64(-761);
    EXPECT_EQ(b.minimum(), -761);
    EXPECT_EQ(b.maximum(), -761);
    EXPECT_EQ(b.value(), -761);
    b.setMaximum64(500);
    EXPECT_EQ(b.minimum(), 0);  // Qt alone would keep -761
    EXPECT_EQ(b.maximum(), 500);
}

TEST(Controls, ProgressBarClampsOutOfRangeValues)
{
    XProgressBar p;
    apply(p, PropertyListWriter().integer("Value", 0).integer("MaximumValue", 130).bytes(), "ProgressBar");
    struct Case {
        double in;
        int shown;
    };
    const Case cases[] = {{50.7, 50}, {200, 130}, {-5, 0}, {129.99, 129}, {1e300, 130}};
    for (const Case& c : cases) {
        p.setValueD(c.in);
        EXPECT_EQ(p.value(), c.shown) << c.in;
    }
    p.setValue64(999);
    EXPECT_EQ(p.value(), 130);
}

TEST(Controls, PopupKeepsNoRowWhenRowsAreAdded)
{
    XPopupMenu m;
    Count spy(&m, &QComboBox::currentIndexChanged);
    m.addRow("Built-in Output");
    m.addRow("USB Audio");
    EXPECT_EQ(m.listIndex(), -1);
    EXPECT_EQ(m.text(), "");
    EXPECT_EQ(spy.count(), 0);
    m.setListIndex(1);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(m.text(), "USB Audio");
    m.addRow("Third");
    EXPECT_EQ(m.listIndex(), 1);
}

TEST(Controls, PopupIndexOutOfRangeKeepsTheRowAndRaisesNothing)
{
    XPopupMenu m;
    apply(m, PropertyListWriter().string("InitialValue", "a\rb").integer("SelectedRowIndex", 0).bytes(), "PopupMenu");
    Count spy(&m, &QComboBox::currentIndexChanged);
    for (int64_t bad : {int64_t(2), int64_t(7), int64_t(-2), int64_t(0xFFFFFFFF)}) {
        m.setListIndex(bad);
        EXPECT_EQ(m.listIndex(), 0) << bad;
    }
    EXPECT_EQ(spy.count(), 0);
    m.setListIndex(-1);
    EXPECT_EQ(m.listIndex(), -1);
    EXPECT_EQ(spy.count(), 1);
}

TEST(Controls, PopupInitialValueRowsAreSplitAtCarriageReturns)
{
    XPopupMenu m;
    apply(m, PropertyListWriter().string("InitialValue", "AM\rFM\rNFM\rWFM\rUSB\rLSB\rCW\rDSB\rRAW").bytes(), "PopupMenu");
    EXPECT_EQ(m.listCount(), 9);
    EXPECT_EQ(m.rowText(4), "USB");
    EXPECT_EQ(m.listIndex(), -1);

    XPopupMenu empty;
    apply(empty, PropertyListWriter().string("InitialValue", "").bytes(), "PopupMenu");
    EXPECT_EQ(empty.listCount(), 0);
}

TEST(Controls, BevelButtonValueFromCodeRaisesNoAction)
{
    XBevelButton b;
    apply(b, PropertyListWriter().integer("ButtonStyle", 1).boolean("Value", false).bytes(), "BevelButton");
    Count clicked(&b, &QPushButton::clicked);
    b.setValue(true);
    EXPECT_TRUE(b.value());
    b.setEnabled(false);
    EXPECT_EQ(clicked.count(), 0);
}

class ClickCanvas : public XCanvas {
public:
    using XCanvas::XCanvas;
    bool take = true;
    std::vector<std::string> seen;

protected:
    bool mouseDown(int64_t x, int64_t y) override
    {
        seen.push_back("down " + std::to_string(x) + "," + std::to_string(y));
        return take;
    }
    void mouseDrag(int64_t, int64_t) override { seen.push_back("drag"); }
    void mouseUp(int64_t, int64_t) override { seen.push_back("up"); }
    void mouseMove(int64_t, int64_t) override { seen.push_back("move"); }
    void doubleClick(int64_t, int64_t) override { seen.push_back("double"); }
};

TEST(Controls, CanvasDragAndUpFollowOnlyATakenPress)
{
    for (bool take : {true, false}) {
        ClickCanvas c;
        c.resize(100, 100);
        c.take = take;
        sendMouse(&c, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(5, 6));
        sendMouse(&c, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, QPoint(9, 9));
        sendMouse(&c, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(9, 9));
        const std::vector<std::string> expected =
            take ? std::vector<std::string>{"down 5,6", "drag", "up"} : std::vector<std::string>{"down 5,6"};
        EXPECT_EQ(c.seen, expected) << take;
    }
}

TEST(Controls, CanvasDoubleClickRunsThePressFirst)
{
    ClickCanvas c;
    c.resize(100, 100);
    // Qt sends the second press of a double click only as this event.
    sendMouse(&c, QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, QPoint(3, 4));
    ASSERT_GE(c.seen.size(), 2u);
    EXPECT_EQ(c.seen[c.seen.size() - 2], "down 3,4");
    EXPECT_EQ(c.seen.back(), "double");
}

void sendWheel(QWidget* w, QPoint angle, Qt::KeyboardModifiers mods)
{
    QWheelEvent e(QPointF(2, 3), w->mapToGlobal(QPointF(2, 3)), QPoint(), angle, Qt::NoButton, mods, Qt::NoScrollPhase,
                  false);
    QApplication::sendEvent(w, &e);
}

TEST(Controls, WheelGoesToTheHandlerOnly)
{
    XSlider s;
    s.setRange(0, 1000);
    s.setValue(500);
    std::vector<int64_t> got;
    bindEvent<bool(int64_t, int64_t, int64_t, int64_t)>(s, "MouseWheel", [&](int64_t x, int64_t y, int64_t dx, int64_t dy) {
        got = {x, y, dx, dy};
        return false;
    });
    sendWheel(&s, QPoint(0, -120), Qt::NoModifier);
    EXPECT_EQ(got, (std::vector<int64_t>{2, 3, 0, 1}));
    EXPECT_EQ(s.value(), 500);  // Qt's own wheel step did not run

    XTextField f;
    Modifiers seen;
    bindEvent<bool(int64_t, int64_t, int64_t, int64_t)>(f, "MouseWheel", [&](int64_t, int64_t, int64_t, int64_t dy) {
        got = {dy};
        seen = InputModifiers::current();
        return false;
    });
    sendWheel(&f, QPoint(0, 240), Qt::AltModifier | Qt::ControlModifier);
    EXPECT_EQ(got, (std::vector<int64_t>{-2}));
    EXPECT_TRUE(seen.option);
    EXPECT_TRUE(seen.command);
}

// A field set by code shows the start of its text, as the user sees it after
// Home: a long number in a narrow field is read from its first digits, not its
// last (QLineEdit leaves the cursor at the end, and the view follows it).
TEST(Controls, TextFieldSetByCodeShowsItsStart)
{
    struct Case {
        const char* name;
        Qt::Alignment alignment;
        QString before;  // there before, the cursor put at its end by the user
        QString text;
    };
    const QString drag = "7106.97826086957";
    const Case cases[] = {
        {"a long number", Qt::AlignLeft, "", drag},
        {"right-aligned", Qt::AlignRight, "", drag},
        {"over a typed text", Qt::AlignLeft, "7100.5", drag},
        {"the same text again", Qt::AlignLeft, drag, drag},
        {"a short number", Qt::AlignRight, "", "7100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto field = [&c] {
            auto f = std::make_unique<XTextField>();
            f->setAlignment(c.alignment | Qt::AlignVCenter);
            f->resize(80, 22);
            f->show();
            return f;
        };
        const std::unique_ptr<XTextField> f = field();
        if (!c.before.isEmpty()) {
            QTest::keyClicks(f.get(), c.before);
            QTest::keyClick(f.get(), Qt::Key_End);
        }
        f->setText(c.text);
        EXPECT_EQ(f->text(), c.text);
        EXPECT_EQ(f->cursorPosition(), 0);
        EXPECT_FALSE(f->hasSelectedText());

        const std::unique_ptr<XTextField> home = field();
        QTest::keyClicks(home.get(), c.text);
        QTest::keyClick(home.get(), Qt::Key_Home);
        EXPECT_EQ(f->grab().toImage(), home->grab().toImage()) << "the field does not show its text's start";
    }
}

// What the user types keeps QLineEdit's behaviour: the cursor goes with the
// keys, and a field set by code takes typing where the user puts the cursor.
TEST(Controls, TextFieldTypingKeepsItsCursorWhereTheKeysPutIt)
{
    XTextField f;
    f.resize(80, 22);
    f.show();
    int changes = 0;
    bindEvent<void()>(f, "TextChange", [&] { ++changes; });
    QTest::keyClicks(&f, "7106.97826086957");
    EXPECT_EQ(f.text(), "7106.97826086957");
    EXPECT_EQ(f.cursorPosition(), 16);
    EXPECT_EQ(changes, 16);

    f.setText("7050.25");
    QTest::keyClick(&f, Qt::Key_End);
    QTest::keyClicks(&f, "5");
    EXPECT_EQ(f.text(), "7050.255");
    EXPECT_EQ(f.cursorPosition(), 8);
    QTest::keyClick(&f, Qt::Key_Home);
    QTest::keyClick(&f, Qt::Key_Delete);
    QTest::keyClicks(&f, "8");
    EXPECT_EQ(f.text(), "8050.255");
    EXPECT_EQ(f.cursorPosition(), 1);
    QTest::keyClick(&f, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&f, "7100");
    EXPECT_EQ(f.text(), "7100");
    EXPECT_EQ(f.cursorPosition(), 4);
    QTest::keyClick(&f, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(f.text(), "8050.255");
}

TEST(Controls, HandlerFailureFromAQtSignalIsReportedAndGoesNoFurther)
{
    std::vector<std::string> logged;
    systemlog::setSink([&](const std::string& line) { logged.push_back(line); });
    XSlider s;
    s.setRange(0, 10);
    bindEvent<void()>(s, "ValueChanged", [] { throw std::runtime_error("function not found"); });
    EXPECT_NO_THROW(s.setValue64(5));
    systemlog::setSink(nullptr);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("function not found"), std::string::npos);
    EXPECT_EQ(s.value(), 5);
}

}  // namespace
