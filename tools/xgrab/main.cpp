// kavlor-xgrab: pictures of X windows for the checks on a virtual display,
// and the few pixel measures the checks make on them.
//   kavlor-xgrab grab WINDOW-ID FILE.png     saves the window as the X server
//                                            shows it (xcb platform)
//   kavlor-xgrab crop FILE.png X Y W H OUT.png
//                                            saves the rectangle as OUT.png
//   kavlor-xgrab columns FILE.png X Y W H    one line per column of the
//   kavlor-xgrab rows FILE.png X Y W H       rectangle (or per row): its index
//                                            in the picture, the mean grey level
//                                            (0-255), the count of white pixels
//                                            (all three channels >= 250) and
//                                            of black ones (all three <= 8)
//   kavlor-xgrab standout FILE.png X Y W H   the column of the rectangle whose
//                                            mean colour lies farthest from the
//                                            median column's: "x distance
//                                            runner-up rows black-columns", the
//                                            distances in RGB units, the runner-up
//                                            the farthest column more than 3
//                                            pixels away, rows the count of rows
//                                            where that column's pixel lies
//                                            farther from the row's median colour
//                                            than half the distance, black-columns
//                                            the columns black on every row
//   kavlor-xgrab same FILE1.png FILE2.png X Y W H
//                                            exit status 0 when the rectangle is
//                                            the same in both pictures, 1 if not
//   kavlor-xgrab clipboard                   prints the clipboard's text (what a
//                                            program on the display copied)
//   kavlor-xgrab offer TEXT                  holds TEXT on the clipboard until
//                                            another program copies (at most
//                                            300 s), so that a check sees when
//                                            a copy it asked for has come
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

int usage()
{
    std::fprintf(stderr,
                 "usage: kavlor-xgrab grab WINDOW-ID FILE.png\n"
                 "       kavlor-xgrab crop FILE.png X Y W H OUT.png\n"
                 "       kavlor-xgrab columns|rows FILE.png X Y W H\n"
                 "       kavlor-xgrab standout FILE.png X Y W H\n"
                 "       kavlor-xgrab same FILE1.png FILE2.png X Y W H\n"
                 "       kavlor-xgrab clipboard\n"
                 "       kavlor-xgrab offer TEXT\n");
    return 2;
}

bool readRect(char** argv, QRect& rect)
{
    int v[4];
    for (int i = 0; i < 4; ++i) {
        char* end = nullptr;
        const long n = std::strtol(argv[i], &end, 10);
        if (end == argv[i] || *end != '\0' || n < 0 || n > 100000)
            return false;
        v[i] = static_cast<int>(n);
    }
    rect = QRect(v[0], v[1], v[2], v[3]);
    return rect.width() > 0 && rect.height() > 0;
}

bool load(const char* file, QImage& image)
{
    image = QImage(QString::fromLocal8Bit(file)).convertToFormat(QImage::Format_RGB32);
    if (image.isNull()) {
        std::fprintf(stderr, "kavlor-xgrab: cannot read %s\n", file);
        return false;
    }
    return true;
}

int grab(const char* windowId, const char* file)
{
    char* end = nullptr;
    const unsigned long id = std::strtoul(windowId, &end, 0);
    if (end == windowId || *end != '\0' || id == 0)
        return usage();
    QScreen* screen = QGuiApplication::primaryScreen();
    const QPixmap picture = screen ? screen->grabWindow(static_cast<WId>(id)) : QPixmap();
    if (picture.isNull()) {
        std::fprintf(stderr, "kavlor-xgrab: no picture of window %s\n", windowId);
        return 1;
    }
    if (!picture.save(QString::fromLocal8Bit(file), "PNG")) {
        std::fprintf(stderr, "kavlor-xgrab: could not write %s\n", file);
        return 1;
    }
    return 0;
}

int profile(bool byColumn, const QImage& image, QRect rect)
{
    if (!image.rect().contains(rect)) {
        std::fprintf(stderr, "kavlor-xgrab: the rectangle lies outside the %dx%d picture\n", image.width(),
                     image.height());
        return 1;
    }
    const int lines = byColumn ? rect.width() : rect.height();
    const int along = byColumn ? rect.height() : rect.width();
    for (int i = 0; i < lines; ++i) {
        long sum = 0;
        int white = 0;
        int black = 0;
        for (int j = 0; j < along; ++j) {
            const int x = rect.x() + (byColumn ? i : j);
            const int y = rect.y() + (byColumn ? j : i);
            const QRgb p = image.pixel(x, y);
            const int r = qRed(p), g = qGreen(p), b = qBlue(p);
            sum += (r + g + b) / 3;
            white += r >= 250 && g >= 250 && b >= 250;
            black += r <= 8 && g <= 8 && b <= 8;
        }
        std::printf("%d %ld %d %d\n", (byColumn ? rect.x() : rect.y()) + i, sum / along, white, black);
    }
    return 0;
}

struct Colour {
    double r = 0, g = 0, b = 0;
};

double distance(const Colour& a, const Colour& b)
{
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

// Channel by channel, the median of the colours.
Colour median(std::vector<Colour> c)
{
    Colour m;
    const size_t mid = c.size() / 2;
    for (double Colour::*channel : {&Colour::r, &Colour::g, &Colour::b}) {
        std::nth_element(c.begin(), c.begin() + static_cast<std::ptrdiff_t>(mid), c.end(),
                         [channel](const Colour& a, const Colour& b) { return a.*channel < b.*channel; });
        m.*channel = c[mid].*channel;
    }
    return m;
}

Colour colourAt(const QImage& image, int x, int y)
{
    const QRgb p = image.pixel(x, y);
    return {double(qRed(p)), double(qGreen(p)), double(qBlue(p))};
}

int standout(const QImage& image, QRect rect)
{
    if (!image.rect().contains(rect))
        return 1;
    std::vector<Colour> columns(static_cast<size_t>(rect.width()));
    int blackColumns = 0;
    for (int i = 0; i < rect.width(); ++i) {
        Colour sum;
        bool black = true;
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            const Colour c = colourAt(image, rect.x() + i, y);
            sum.r += c.r, sum.g += c.g, sum.b += c.b;
            black = black && c.r <= 8 && c.g <= 8 && c.b <= 8;
        }
        blackColumns += black;
        columns[static_cast<size_t>(i)] = {sum.r / rect.height(), sum.g / rect.height(), sum.b / rect.height()};
    }
    const Colour typical = median(columns);
    int far = 0;
    for (int i = 0; i < rect.width(); ++i)
        if (distance(columns[static_cast<size_t>(i)], typical) > distance(columns[static_cast<size_t>(far)], typical))
            far = i;
    const double farDistance = distance(columns[static_cast<size_t>(far)], typical);
    double runnerUp = 0;
    for (int i = 0; i < rect.width(); ++i)
        if (std::abs(i - far) > 3)
            runnerUp = std::max(runnerUp, distance(columns[static_cast<size_t>(i)], typical));
    int rows = 0;
    std::vector<Colour> row(static_cast<size_t>(rect.width()));
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int i = 0; i < rect.width(); ++i)
            row[static_cast<size_t>(i)] = colourAt(image, rect.x() + i, y);
        rows += distance(row[static_cast<size_t>(far)], median(row)) > farDistance / 2;
    }
    std::printf("%d %.0f %.0f %d %d\n", rect.x() + far, farDistance, runnerUp, rows, blackColumns);
    return 0;
}

}

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "grab") == 0) {
        QGuiApplication app(argc, argv);
        return grab(argv[2], argv[3]);
    }
    if (argc == 2 && std::strcmp(argv[1], "clipboard") == 0) {
        QGuiApplication app(argc, argv);
        std::printf("%s\n", QGuiApplication::clipboard()->text().toUtf8().constData());
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "offer") == 0) {
        QGuiApplication app(argc, argv);
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->setText(QString::fromLocal8Bit(argv[2]));
        QObject::connect(clipboard, &QClipboard::changed, &app, [clipboard] {
            if (!clipboard->ownsClipboard())
                QCoreApplication::quit();
        });
        QTimer::singleShot(300000, &app, &QCoreApplication::quit);
        return app.exec();
    }
    QRect rect;
    QImage image;
    if (argc == 7 && (std::strcmp(argv[1], "columns") == 0 || std::strcmp(argv[1], "rows") == 0)) {
        if (!readRect(argv + 3, rect))
            return usage();
        if (!load(argv[2], image))
            return 1;
        return profile(std::strcmp(argv[1], "columns") == 0, image, rect);
    }
    if (argc == 7 && std::strcmp(argv[1], "standout") == 0) {
        if (!readRect(argv + 3, rect))
            return usage();
        if (!load(argv[2], image))
            return 1;
        return standout(image, rect);
    }
    if (argc == 8 && std::strcmp(argv[1], "crop") == 0) {
        if (!readRect(argv + 3, rect))
            return usage();
        if (!load(argv[2], image))
            return 1;
        if (!image.rect().contains(rect) || !image.copy(rect).save(QString::fromLocal8Bit(argv[7]), "PNG")) {
            std::fprintf(stderr, "kavlor-xgrab: could not write %s\n", argv[7]);
            return 1;
        }
        return 0;
    }
    if (argc == 8 && std::strcmp(argv[1], "same") == 0) {
        QImage other;
        if (!readRect(argv + 4, rect))
            return usage();
        if (!load(argv[2], image) || !load(argv[3], other))
            return 1;
        if (!image.rect().contains(rect) || !other.rect().contains(rect))
            return 1;
        return image.copy(rect) == other.copy(rect) ? 0 : 1;
    }
    return usage();
}
