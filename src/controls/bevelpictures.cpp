#include "controls/bevelpictures.h"

#include <QPainter>
#include <QPainterPath>

#include <array>

namespace {

constexpr int kWidth = 30;
constexpr int kHeight = 22;

// One face: a letter for the edge it moves (S start, E end) and an arrow
// pointing the way the second goes (up = later, down = earlier).
struct Face {
    const char* name;
    char letter;
    bool up;
};

constexpr std::array<Face, 4> kFaces{{
    {"bevel1", 'S', true},
    {"bevel2", 'E', false},
    {"bevel3", 'E', true},
    {"bevel4", 'S', false},
}};

QImage drawFace(const Face& face)
{
    QImage img(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 40, 40));
    QPainterPath arrow;
    const qreal cx = 20.5, half = 5.5;
    if (face.up) {
        arrow.moveTo(cx - half, 15);
        arrow.lineTo(cx + half, 15);
        arrow.lineTo(cx, 6);
    } else {
        arrow.moveTo(cx - half, 7);
        arrow.lineTo(cx + half, 7);
        arrow.lineTo(cx, 16);
    }
    arrow.closeSubpath();
    p.drawPath(arrow);
    QFont font;
    font.setPixelSize(12);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(40, 40, 40));
    p.drawText(QRect(2, 0, 12, kHeight), Qt::AlignCenter, QString(QChar(face.letter)));
    return img;
}

}  // namespace

BevelPictures::BevelPictures(Loader loader) : loader_(std::move(loader)) {}

BevelPictures::Loader BevelPictures::builtInLoader()
{
    return [](const std::string& name) -> std::optional<QImage> {
        for (const Face& f : kFaces)
            if (name == f.name)
                return drawFace(f);
        return std::nullopt;
    };
}

BevelPictures& BevelPictures::shared()
{
    static BevelPictures pictures;
    return pictures;
}

std::shared_ptr<const QImage> BevelPictures::picture(int index)
{
    Slot& slot = slots_[index];
    if (slot.askedFor && slot.cached)
        return slot.cached;
    if (!slot.askedFor) {
        slot.askedFor = true;
        slot.cached.reset();
    }
    std::optional<QImage> loaded = loader_("bevel" + std::to_string(index + 1));
    slot.cached = loaded ? std::make_shared<const QImage>(std::move(*loaded)) : nullptr;
    return slot.cached;
}

std::shared_ptr<const QImage> BevelPictures::byIndex(int oneBased)
{
    if (oneBased < 1 || oneBased > 4)
        return nullptr;
    return picture(oneBased - 1);
}

std::shared_ptr<const QImage> BevelPictures::bevel1() { return picture(0); }
std::shared_ptr<const QImage> BevelPictures::bevel2() { return picture(1); }
std::shared_ptr<const QImage> BevelPictures::bevel3() { return picture(2); }
std::shared_ptr<const QImage> BevelPictures::bevel4() { return picture(3); }
