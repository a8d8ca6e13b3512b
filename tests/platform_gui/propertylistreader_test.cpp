// Property lists decoded by the declared types of the object's class.
#include "platform/gui/formdescription.h"
#include "platform/gui/kindregistry.h"
#include "platform/gui/propertylistreader.h"

#include <gtest/gtest.h>

namespace {

const PropertyTypes& typesOf(const char* kind)
{
    static const KindRegistry kinds = KindRegistry::withFrameworkKinds();
    return kinds.typesOf(kind);
}

std::vector<std::string> names(const PropertyListResult& r)
{
    std::vector<std::string> out;
    for (const auto& e : r.entries)
        out.push_back(e.name);
    return out;
}

TEST(PropertyListReader, ValueWidthDependsOnKind)
{
    struct Case {
        const char* kind;
        std::string list;
        int64_t expectedValue;
    };
    const Case cases[] = {
        {"BevelButton", PropertyListWriter().boolean("Value", true).integer("Left", 7).bytes(), 1},
        {"DisclosureTriangle", PropertyListWriter().boolean("Value", false).integer("Left", 7).bytes(), 0},
        {"Slider", PropertyListWriter().integer("Value", -80).integer("Left", 7).bytes(), -80},
        {"ScrollBar", PropertyListWriter().integer("Value", 3).integer("Left", 7).bytes(), 3},
        {"ProgressBar", PropertyListWriter().integer("Value", 130).integer("Left", 7).bytes(), 130},
        {"TabPanel", PropertyListWriter().integer("Value", 2).integer("Left", 7).bytes(), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        auto r = PropertyListReader::read(c.list, typesOf(c.kind));
        ASSERT_TRUE(r.ok()) << r.error;
        ASSERT_EQ(r.entries.size(), 2u);
        EXPECT_EQ(r.entries[0].asInteger(), c.expectedValue);
        EXPECT_EQ(r.entries[1].name, "Left");
        EXPECT_EQ(r.entries[1].integer, 7);
    }
}

TEST(PropertyListReader, ValueReadWithTheWrongWidthIsNotSilentlyAccepted)
{
    // A bevel button's 1-byte Value read as a slider's 8 bytes swallows the
    // next entry's name; the list must not come out as if nothing happened.
    const std::string list = PropertyListWriter().boolean("Value", true).integer("Left", 7).bytes();
    auto r = PropertyListReader::read(list, typesOf("Slider"));
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.entries.empty());
}

TEST(PropertyListReader, EmptyTextIsFourZeroBytesAndTheNextNameFollows)
{
    const std::string list = PropertyListWriter().string("Tooltip", "").boolean("Visible", true).bytes();
    EXPECT_EQ(list, std::string("Tooltip \0\0\0\0Visible \x01", 21));
    auto r = PropertyListReader::read(list, typesOf("Label"));
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.entries.size(), 2u);
    EXPECT_EQ(r.entries[0].text, "");
    EXPECT_TRUE(r.entries[1].boolean);
}

TEST(PropertyListReader, NamesThatBeginAlikeAreToldApartByTheSpace)
{
    const std::string list = PropertyListWriter()
                                 .string("Text", "Untitled")
                                 .integer("TextAlignment", 3)
                                 .color("TextColor", 0x00000000)
                                 .bytes();
    auto r = PropertyListReader::read(list, typesOf("Label"));
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(names(r), (std::vector<std::string>{"Text", "TextAlignment", "TextColor"}));
    EXPECT_EQ(r.entries[0].text, "Untitled");
    EXPECT_EQ(r.entries[1].integer, 3);
    EXPECT_EQ(r.entries[2].type, PropertyType::Color);
}

TEST(PropertyListReader, CarriageReturnsStayInsideTheText)
{
    const std::string rows = "AM\rFM\rNFM\rWFM\rUSB\rLSB\rCW\rDSB\rRAW";
    auto r = PropertyListReader::read(PropertyListWriter().string("InitialValue", rows).bytes(), typesOf("PopupMenu"));
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.entries[0].text, rows);
}

TEST(PropertyListReader, EncodingsOfEveryType)
{
    const std::string list = PropertyListWriter()
                                 .integer("Width", 1200)
                                 .integer("Index", kNotAControlArray)
                                 .single("FontSize", 0.0f)
                                 .fontUnit("FontUnit", 0)
                                 .color("BackgroundColor", 0x00FFFFFF)
                                 .string("Title", "Untitled")
                                 .bytes();
    EXPECT_EQ(list.substr(0, 14), std::string("Width \xB0\x04\0\0\0\0\0\0", 14));
    EXPECT_EQ(list.substr(14, 14), std::string("Index \0\0\0\x80\xFF\xFF\xFF\xFF", 14));
    auto r = PropertyListReader::read(list, PropertyTypes::framework());
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.entries.size(), 6u);
    EXPECT_EQ(r.entries[0].integer, 1200);
    EXPECT_EQ(r.entries[1].integer, kNotAControlArray);
    EXPECT_EQ(r.entries[2].single, 0.0f);
    EXPECT_EQ(r.entries[3].type, PropertyType::FontUnit);
    EXPECT_EQ(r.entries[4].color, 0x00FFFFFFu);
    EXPECT_EQ(r.entries[5].text, "Untitled");
}

TEST(PropertyListReader, ListOf838BytesIsReadWhole)
{
    PropertyListWriter w;
    w.string("Name", "ListboxFileList").integer("Index", kNotAControlArray);
    for (int n = 0; n < 40; ++n)
        w.string("Tooltip", std::string(static_cast<size_t>(n % 7), 'x'));
    ASSERT_LT(w.bytes().size(), 838u - 12u);
    const size_t fill = 838 - w.bytes().size() - std::string("Caption ").size() - 4;
    w.string("Caption", std::string(fill, 'c'));
    ASSERT_EQ(w.bytes().size(), 838u);
    auto r = PropertyListReader::read(w.bytes(), typesOf("PushButton"));
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.entries.back().name, "Caption");
    EXPECT_EQ(r.entries.back().text.size(), fill);
}

TEST(PropertyListReader, FrameworkDeclaresAllButValueAndTheProgramsOwnNames)
{
    // 125 names in the forms: minus `Value` (by kind) and the 14 that the
    // program's own control classes declare.
    EXPECT_EQ(PropertyTypes::framework().size(), 110u);
    EXPECT_FALSE(PropertyTypes::framework().find("Value"));
    EXPECT_FALSE(PropertyTypes::framework().find("isDown"));
}

TEST(PropertyListReader, BrokenListsAreRejectedWholeWithoutReadingPastTheEnd)
{
    const std::string good = PropertyListWriter().integer("Left", 20).string("Text", "Untitled").bytes();
    struct Case {
        const char* why;
        std::string list;
    };
    const Case cases[] = {
        {"ends inside a name", good + "Visi"},
        {"ends after the name", good + "Visible "},
        {"integer cut short", good.substr(0, 5 + 4)},
        {"string count cut short", good.substr(0, 14 + 5 + 2)},
        {"string text cut short", good.substr(0, good.size() - 1)},
        {"string count beyond the list", PropertyListWriter().integer("Left", 1).bytes() +
                                             std::string("Text \xFF\xFF\xFF\xFF", 9)},
        {"unknown name", PropertyListWriter().integer("Left", 1).boolean("Frobnicate", true).bytes()},
        {"name with a digit first", std::string("9Left \x01", 7)},
        {"empty name", std::string(" \x01", 2)},
        {"Value on a kind without it", PropertyListWriter().boolean("Value", true).bytes()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Copy into an exactly sized buffer so the sanitizer sees any over-read.
        std::vector<char> exact(c.list.begin(), c.list.end());
        auto r = PropertyListReader::read(std::string_view(exact.data(), exact.size()), typesOf("Label"));
        EXPECT_FALSE(r.ok());
        EXPECT_TRUE(r.entries.empty());
    }
    EXPECT_TRUE(PropertyListReader::read(good, typesOf("Label")).ok());
    EXPECT_TRUE(PropertyListReader::read("", typesOf("Label")).ok());
}

}  // namespace

#include <random>

namespace {

// Lists cut, flipped and spliced at random (deterministic seed): the reader
// either reads a list whole or rejects it, and never reads past its end.
TEST(PropertyListReader, DamagedListsNeverReadOutside)
{
    const std::string base = PropertyListWriter()
                                 .string("Name", "SliderDbMax")
                                 .integer("Index", kNotAControlArray)
                                 .integer("Value", -80)
                                 .integer("MinimumValue", -200)
                                 .integer("MaximumValue", 20)
                                 .string("InitialValue", "a\rb")
                                 .boolean("Visible", true)
                                 .single("FontSize", 0.0f)
                                 .color("TextColor", 0)
                                 .bytes();
    std::mt19937 rng(20261213);
    int accepted = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string list = base;
        const int edits = 1 + static_cast<int>(rng() % 4);
        for (int e = 0; e < edits && !list.empty(); ++e) {
            const size_t at = rng() % list.size();
            switch (rng() % 3) {
            case 0: list.resize(at); break;
            case 1: list[at] = static_cast<char>(rng()); break;
            default: list.insert(at, base.substr(rng() % base.size(), rng() % 16)); break;
            }
        }
        std::vector<char> exact(list.begin(), list.end());
        auto r = PropertyListReader::read(std::string_view(exact.data(), exact.size()), typesOf("Slider"));
        if (r.ok())
            ++accepted;
        else
            EXPECT_TRUE(r.entries.empty());
    }
    EXPECT_GT(accepted, 0);
}

}  // namespace
