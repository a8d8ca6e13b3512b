// The main window built offscreen: every control stands at its design place
// with its design values, and a resize moves and grows exactly the controls
// whose locks say so.
#include "expectedform.h"
#include "formshot/formshot.h"
#include "mainwindow/mainwindow.h"
#include "platform/gui/kindregistry.h"
#include "support/shownformtext.h"

#include <QApplication>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

EdgeLocks locksOf(const char* letters)
{
    const std::string s = letters;
    return {s.find('L') != std::string::npos, s.find('T') != std::string::npos,
            s.find('R') != std::string::npos, s.find('B') != std::string::npos};
}

// The text a control shows once the window is open: its design's, except
// the FFT-length pop-up, whose Open replaces the seven design rows with ten.
const char* shownAfterOpen(const expected::Control& want)
{
    if (std::string(want.name) == "PopupMenuFftLength")
        return "1024|2048|4096|8192|16384|32768|65536|131072|262144|524288";
    return want.text;
}

class MainWindowBuilt : public ::testing::Test {
protected:
    void SetUp() override
    {
        w = std::make_unique<MainWindow>();
        w->build();
    }
    FormControl* control(const char* name) { return w->controls().byName(name); }

    std::unique_ptr<MainWindow> w;
};

TEST_F(MainWindowBuilt, HoldsTheEightyThreeControlsInCreationOrder)
{
    const auto all = w->controls().inCreationOrder();
    ASSERT_EQ(all.size(), expected::kControls.size());
    for (size_t i = 0; i < all.size(); ++i)
        EXPECT_EQ(all[i]->controlName(), expected::kControls[i].name) << i;
}

TEST_F(MainWindowBuilt, EveryControlHasItsKindPlaceLocksAndText)
{
    for (const auto& want : expected::kControls) {
        SCOPED_TRACE(want.name);
        FormControl* c = control(want.name);
        ASSERT_NE(c, nullptr);
        const KindRegistry::Kind* kind = KindRegistry::shared().find(want.kind);
        ASSERT_NE(kind, nullptr);
        EXPECT_TRUE(kind->isKind(c));
        if (want.left < 0) {
            EXPECT_EQ(c->widget(), nullptr);  // a timer has no place
            continue;
        }
        EXPECT_EQ(c->controlLeft(), want.left);
        EXPECT_EQ(c->controlTop(), want.top);
        EXPECT_EQ(c->controlWidth(), want.width);
        EXPECT_EQ(c->controlHeight(), want.height);
        const EdgeLocks l = c->locks(), e = locksOf(want.locks);
        EXPECT_EQ(l.left, e.left);
        EXPECT_EQ(l.top, e.top);
        EXPECT_EQ(l.right, e.right);
        EXPECT_EQ(l.bottom, e.bottom);
        EXPECT_EQ(c->tabIndex(), want.tabIndex);
        EXPECT_EQ(shownFormText(c), QString::fromLatin1(shownAfterOpen(want)));
        EXPECT_TRUE(c->isVisibleByDesign());
    }
}

TEST_F(MainWindowBuilt, SlidersScrollBarAndMeterHoldTheirDesignRanges)
{
    for (const auto& r : expected::kRanges) {
        SCOPED_TRACE(r.name);
        FormControl* c = control(r.name);
        if (auto* s = dynamic_cast<XSlider*>(c)) {
            EXPECT_EQ(s->value64(), r.value);
            EXPECT_EQ(s->minimum(), r.minimum);
            EXPECT_EQ(s->maximum(), r.maximum);
            EXPECT_EQ(s->singleStep(), 1);
            EXPECT_EQ(s->pageStep(), 20);
        } else if (auto* b = dynamic_cast<XScrollBar*>(c)) {
            EXPECT_EQ(b->value64(), r.value);
            EXPECT_EQ(b->minimum64(), r.minimum);
            EXPECT_EQ(b->maximum64(), r.maximum);
            EXPECT_EQ(b->singleStep(), 1);
            EXPECT_EQ(b->pageStep(), 20);
        } else if (auto* p = dynamic_cast<XProgressBar*>(c)) {
            EXPECT_EQ(p->value64(), r.value);
            EXPECT_EQ(p->minimum(), r.minimum);
            EXPECT_EQ(p->maximum(), r.maximum);
        } else {
            ADD_FAILURE() << "no ranged control";
        }
    }
}

TEST_F(MainWindowBuilt, TimersRunAtTheirPeriods)
{
    for (const auto& t : expected::kTimers) {
        auto* timer = dynamic_cast<XTimer*>(control(t.name));
        ASSERT_NE(timer, nullptr) << t.name;
        EXPECT_EQ(timer->period(), t.periodMs);
        EXPECT_EQ(timer->runMode(), 2);
        EXPECT_TRUE(timer->isActive());
    }
}

TEST_F(MainWindowBuilt, DesignStatesOfTheSwitches)
{
    EXPECT_FALSE(w->BevelButtonPlay().value());
    EXPECT_FALSE(w->BevelButtonPause().isEnabled());
    EXPECT_TRUE(w->BevelButtonPlay().isCheckable());
    EXPECT_TRUE(w->BevelButtonPause().isCheckable());
    EXPECT_TRUE(w->BevelButtonLoop().isCheckable());
    EXPECT_FALSE(w->BevelButtonMinus10s().isCheckable());
    EXPECT_FALSE(w->CheckBoxPlayNextFile().value());
    EXPECT_FALSE(w->CheckBoxAgc().value());
    EXPECT_TRUE(w->DisclosureTriangle1().value());
    EXPECT_EQ(w->PopupMenuMode().listIndex(), 0);
    EXPECT_EQ(w->PopupMenuNearestkHz().listIndex(), 0);
    EXPECT_EQ(w->SoundOutputPopupMenu().listIndex(), -1);
    EXPECT_TRUE(w->TextFieldDemodStart().text().isEmpty());
    EXPECT_EQ(w->ImSplitter1().MinBeforeArea, 370);
    EXPECT_EQ(w->ImSplitter1().MinAfterArea, 500);
    EXPECT_EQ(w->ImSplitter1().DockBeforeSize, 40);
    EXPECT_FALSE(w->ImSplitter1().HasBackColor);
    EXPECT_FALSE(w->CanvasButton1().isDown);
    EXPECT_EQ(w->CanvasCarrierSpectrum().xOffset, 0);
    EXPECT_EQ(w->TextFieldMaxDb().focusPolicy() != Qt::NoFocus, true);
    EXPECT_EQ(w->CanvasButton2().focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(w->CanvasCarrierSpectrum().focusPolicy(), Qt::NoFocus);
}

// The Tab key follows TabIndex and never stops on a canvas.
TEST_F(MainWindowBuilt, TabOrderFollowsTabIndex)
{
    auto nextStops = [](QWidget* from, int n) {
        std::vector<std::string> names;
        for (QWidget* x = from->nextInFocusChain(); x != from && int(names.size()) < n; x = x->nextInFocusChain()) {
            auto* c = dynamic_cast<FormControl*>(x);
            if (c && (x->focusPolicy() & Qt::TabFocus) && x->isVisible() && x->isEnabled())
                names.push_back(c->controlName());
        }
        return names;
    };
    EXPECT_EQ(nextStops(&w->TextFieldMaxDb(), 4),
              (std::vector<std::string>{"SliderDbMax", "TextFieldMinDb", "SliderDbMin", "TextFieldSecStart"}));
    EXPECT_EQ(nextStops(&w->BevelButtonLoop(), 2), (std::vector<std::string>{"BevelButtonTimestampedDemod", "BevelButtonDemod"}));
    for (QWidget* x = w->TextFieldMaxDb().nextInFocusChain(); x != &w->TextFieldMaxDb(); x = x->nextInFocusChain())
        if (dynamic_cast<XCanvas*>(x))
            EXPECT_FALSE(x->focusPolicy() & Qt::TabFocus) << dynamic_cast<FormControl*>(x)->controlName();
}

// Only the design's own overlap: the "BW:" caption runs 4 pixels under its field.
TEST_F(MainWindowBuilt, NoTwoVisibleControlsOverlapButTheDesignsPair)
{
    std::vector<std::string> overlaps;
    const auto all = w->controls().inCreationOrder();
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size(); ++j) {
            QWidget* a = all[i]->widget();
            QWidget* b = all[j]->widget();
            if (a && b && a->isVisible() && b->isVisible() && a->geometry().intersects(b->geometry()))
                overlaps.push_back(all[i]->controlName() + "+" + all[j]->controlName());
        }
    EXPECT_EQ(overlaps, std::vector<std::string>{"Label16+TextFieldDefaultBandwidth"});
}

// A window dn wider and dh taller: a control locked left and right grows by
// dn, one locked right only moves by dn; the same for top and bottom.
TEST_F(MainWindowBuilt, ResizingMovesAndGrowsExactlyTheLockedControls)
{
    struct Step {
        int dw, dh;
    };
    for (Step s : {Step{100, 60}, Step{-8, -100}}) {
        SCOPED_TRACE(std::to_string(s.dw) + "x" + std::to_string(s.dh));
        w->setContentSize(1200 + s.dw, 902 + s.dh);
        QApplication::processEvents();
        ASSERT_EQ(w->contentWidth(), 1200 + s.dw);
        for (const auto& want : expected::kControls) {
            if (want.left < 0)
                continue;
            SCOPED_TRACE(want.name);
            const EdgeLocks l = locksOf(want.locks);
            FormControl* c = control(want.name);
            const int64_t dx = (l.right && !l.left) ? s.dw : 0;
            const int64_t dy = (l.bottom && !l.top) ? s.dh : 0;
            const int64_t grow = (l.left && l.right) ? s.dw : 0;
            const int64_t growV = (l.top && l.bottom) ? s.dh : 0;
            EXPECT_EQ(c->controlLeft(), want.left + dx);
            EXPECT_EQ(c->controlTop(), want.top + dy);
            EXPECT_EQ(c->controlWidth(), want.width + grow);
            EXPECT_EQ(c->controlHeight(), want.height + growV);
        }
        w->setContentSize(1200, 902);
        QApplication::processEvents();
    }
}

}  // namespace

// The design font "System" is drawn as DejaVu Sans, condensed, 12 pixels:
// every caption of the main window then fits the box it was laid out for.
TEST(MainWindowCaptions, SystemFontCaptionsFitTheirDesignBoxes)
{
    MainWindow w;
    w.build();
    w.show();
    QApplication::processEvents();
    const QFont f = w.controls().byName("Label9")->widget()->font();  // "Volume:"
    EXPECT_EQ(f.family(), "DejaVu Sans");
    EXPECT_EQ(f.pixelSize(), 12);
    EXPECT_EQ(f.stretch(), QFont::Condensed);
    for (const std::string& line : formshot::clippedCaptions(w))
        ADD_FAILURE() << "caption does not fit: " << line;
}
