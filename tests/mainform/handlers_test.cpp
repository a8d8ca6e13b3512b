// The main window's handlers whose behaviour belongs to the form: the dB
// sliders writing their fields, the slider wheel rule, the AGC panel folding
// and its value labels, Play as the playing flag, the canvas buttons' faces.
#include "controls/bevelpictures.h"
#include "mainwindow/mainwindow.h"

#include <QApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <memory>

namespace {

class FormHandlers : public ::testing::Test {
protected:
    void SetUp() override
    {
        w = std::make_unique<MainWindow>();
        w->build();
    }
    std::unique_ptr<MainWindow> w;
};

struct DbCase {
    int64_t set;
    const char* field;  // what the field on the slider's row then reads
};

TEST_F(FormHandlers, DbSlidersWriteTheirValueIntoTheFieldOnTheirRow)
{
    const DbCase cases[] = {{-50, "-50"}, {0, "0"}, {20, "20"}, {500, "20"}, {-300, "-200"}, {-130, "-130"}};
    for (const DbCase& c : cases) {
        SCOPED_TRACE(c.set);
        w->SliderDbMax().setValue64(c.set);
        EXPECT_EQ(w->TextFieldMaxDb().text(), c.field);
        w->SliderDbMin().setValue64(c.set);
        EXPECT_EQ(w->TextFieldMinDb().text(), c.field);
    }
    // Typing into a field leaves the slider where it is.
    w->TextFieldMaxDb().setText("-95.5");
    EXPECT_EQ(w->SliderDbMax().value64(), -130);
}

TEST_F(FormHandlers, SliderWheelMovesByTheVerticalStepAndIsNotHandled)
{
    XSlider& s = w->SliderAgcDecay();
    s.setValue64(100);
    EXPECT_FALSE(w->SliderAgcDecay_MouseWheel(5, 5, 7, 3));
    EXPECT_EQ(s.value64(), 103);
    EXPECT_FALSE(w->SliderAgcDecay_MouseWheel(5, 5, 0, -10));
    EXPECT_EQ(s.value64(), 93);
    s.setValue64(5000);
    w->SliderAgcDecay_MouseWheel(0, 0, 0, 4);
    EXPECT_EQ(s.value64(), 5000);  // held at the end of its range
    w->SliderDbMin().setValue64(-100);
    w->SliderDbMin_MouseWheel(0, 0, 0, 2);
    EXPECT_EQ(w->TextFieldMinDb().text(), "-98");
    w->OutputVolumeSlider().setValue64(500);
    w->OutputVolumeSlider_MouseWheel(0, 0, 0, -1);
    EXPECT_EQ(w->OutputVolumeSlider().value64(), 499);
}

// Open, closed, open: every step sets absolute values, nothing drifts.
TEST_F(FormHandlers, DisclosureTriangleFoldsTheAgcPanelAndMovesTheList)
{
    std::vector<FormControl*> panel{&w->SliderAgcDecay(), &w->SliderAgcManual(), &w->SliderAgcSlope(),
                                    &w->SliderAgcThreshold(), &w->CheckBoxAgc(), &w->CheckboxAgcHang(),
                                    &w->LabelAgcDecay(), &w->LabelAgcManual(), &w->LabelAgcSlope(),
                                    &w->LabelAgcThreshold(), &w->LabelAgcDecay1(), &w->LabelAgcManual1(),
                                    &w->LabelAgcSlope1(), &w->LabelAgcThreshold1()};
    EXPECT_EQ(w->ListboxFileList().controlTop(), 485);
    for (bool open : {false, true, false, true}) {
        SCOPED_TRACE(open);
        w->DisclosureTriangle1().click();
        ASSERT_EQ(w->DisclosureTriangle1().value(), open);
        for (FormControl* c : panel)
            EXPECT_EQ(c->isVisibleByDesign(), open) << c->controlName();
        EXPECT_TRUE(w->DisclosureTriangle1().isVisibleByDesign());
        EXPECT_EQ(w->ListboxFileList().controlTop(), open ? 480 : 320);
        EXPECT_EQ(w->ListboxFileList().controlHeight(), 902 - (open ? 532 : 372));
    }
}

TEST_F(FormHandlers, ClosedPanelListFollowsTheWindowAndReopensFromTheNewHeight)
{
    w->DisclosureTriangle1().click();
    w->setContentSize(1200, 1002);
    QApplication::processEvents();
    EXPECT_EQ(w->ListboxFileList().controlTop(), 320);
    EXPECT_EQ(w->ListboxFileList().controlHeight(), 1002 - 372);
    w->DisclosureTriangle1().click();
    EXPECT_EQ(w->ListboxFileList().controlHeight(), 1002 - 532);
}

struct AgcCase {
    const char* change;
    int64_t value;
    const char* label;
    const char* text;
};

// Changing one AGC control rewrites all four value labels.
TEST_F(FormHandlers, AgcValueLabelsFollowTheirSliders)
{
    w->SliderAgcThreshold().setValue64(-90);
    EXPECT_EQ(w->LabelAgcThreshold().text(), "-90 dB");
    EXPECT_EQ(w->LabelAgcDecay().text(), "100 ms");
    EXPECT_EQ(w->LabelAgcSlope().text(), "0 dB");
    EXPECT_EQ(w->LabelAgcManual().text(), "0 dB");
    const AgcCase cases[] = {
        {"slope", 15, "LabelAgcSlope", "1.5 dB"},   {"slope", 3, "LabelAgcSlope", "0.3 dB"},
        {"slope", 50, "LabelAgcSlope", "5 dB"},     {"slope", 400, "LabelAgcSlope", "40 dB"},
        {"decay", 20, "LabelAgcDecay", "20 ms"},    {"decay", 10, "LabelAgcDecay", "20 ms"},
        {"threshold", -160, "LabelAgcThreshold", "-160 dB"}, {"manual", 100, "LabelAgcManual", "100 dB"},
    };
    for (const AgcCase& c : cases) {
        SCOPED_TRACE(std::string(c.change) + " " + std::to_string(c.value));
        const std::string change = c.change;
        XSlider& s = change == "slope"       ? w->SliderAgcSlope()
                     : change == "decay"     ? w->SliderAgcDecay()
                     : change == "threshold" ? w->SliderAgcThreshold()
                                             : w->SliderAgcManual();
        s.setValue64(c.value);
        auto* label = dynamic_cast<XLabel*>(w->controls().byName(c.label));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), c.text);
    }
    // A switch rewrites them too.
    w->LabelAgcManual().setText("x");
    w->CheckBoxAgc().setValue(true);
    EXPECT_EQ(w->LabelAgcManual().text(), "100 dB");
}

TEST_F(FormHandlers, PlaysValueIsThePlayingFlag)
{
    EXPECT_FALSE(w->isPlaying());
    w->BevelButtonPlay().setValue(true);
    EXPECT_TRUE(w->isPlaying());
    w->BevelButtonPlay().setValue(false);
    EXPECT_FALSE(w->isPlaying());
}

TEST_F(FormHandlers, CanvasButtonsDrawAGreyBoxFilledWhilePressed)
{
    const QRgb grey = qRgb(150, 150, 150);
    MyCanvasAsBezelButtonClass& b = w->CanvasButton3();
    QImage up = b.grab().toImage();
    ASSERT_EQ(up.size(), QSize(30, 22));
    EXPECT_EQ(up.pixel(0, 0), grey);
    EXPECT_NE(up.pixel(2, 20), grey);
    b.isDown = true;
    QImage down = b.grab().toImage();
    EXPECT_EQ(down.pixel(0, 0), grey);
    EXPECT_EQ(down.pixel(2, 20), grey);
    EXPECT_NE(down, up);
}

TEST_F(FormHandlers, SplitterPaintsItsBarGrey)
{
    QImage bar = w->ImSplitter1().grab().toImage();
    ASSERT_EQ(bar.size(), QSize(5, 850));
    EXPECT_EQ(bar.pixel(2, 400), qRgb(150, 150, 150));
}

TEST(BevelPictures, LoadedOnceAndSharedOrLookedForAgainWhenMissing)
{
    int loads = 0;
    BevelPictures pictures([&](const std::string& name) -> std::optional<QImage> {
        ++loads;
        if (name == "bevel2")
            return std::nullopt;
        return QImage(30, 22, QImage::Format_ARGB32);
    });
    auto first = pictures.bevel1();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(pictures.bevel1(), first);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(pictures.bevel2(), nullptr);
    EXPECT_EQ(pictures.bevel2(), nullptr);
    EXPECT_EQ(loads, 3);
}

TEST(BevelPictures, TheFourFacesFitTheirButtons)
{
    BevelPictures pictures;
    for (int i = 1; i <= 4; ++i) {
        auto face = pictures.byIndex(i);
        ASSERT_NE(face, nullptr) << i;
        EXPECT_LE(face->width(), 30);
        EXPECT_LE(face->height(), 22);
    }
    EXPECT_NE(*pictures.bevel1(), *pictures.bevel4());
    EXPECT_EQ(pictures.byIndex(5), nullptr);
}

}  // namespace
