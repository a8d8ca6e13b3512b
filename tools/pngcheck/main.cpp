// kavlor-pngcheck: reads a picture (the multi-file waterfall's PNG) and
// prints facts about it, one line per query, for a check to compare:
//
//   kavlor-pngcheck FILE QUERY...
//     size                               "WIDTH HEIGHT"
//     lit-rows X0 X1                     runs of rows with a non-black pixel in columns X0..X1,
//                                        "FIRST-LAST ..." or "none"
//     standout-column X0 X1 Y0 Y1        "COLUMN ROWS TOTAL": the column that stands out from its row's
//                                        median colour in most of rows Y0..Y1 (ROWS of TOTAL within 2 of it)
//     white X0 X1 Y0 Y1                  the number of pure white pixels
//     lit X0 X1 Y0 Y1                    the number of pixels that are not black
//
// Columns and rows count from 0, first and last both included. Exit status
// 1 when the file is no readable picture, 2 on a malformed query.
#include "pngcheck/imagefacts.h"

#include <QImage>
#include <QImageReader>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kStandoutTolerance = 2;

void usage()
{
    std::fputs("usage: kavlor-pngcheck FILE [size] [lit-rows X0 X1] [standout-column X0 X1 Y0 Y1]\n"
               "                       [white X0 X1 Y0 Y1] [lit X0 X1 Y0 Y1]\n",
               stderr);
}

bool numbers(char** argv, int argc, int& i, int count, std::vector<int>& out)
{
    out.clear();
    for (int k = 0; k < count; ++k) {
        if (i + 1 >= argc)
            return false;
        char* end = nullptr;
        const long v = std::strtol(argv[++i], &end, 10);
        if (!end || *end != '\0' || v < 0 || v > 1000000000)
            return false;
        out.push_back(int(v));
    }
    return true;
}

std::string runsText(const std::vector<pngcheck::RowRun>& runs)
{
    if (runs.empty())
        return "none";
    std::string text;
    for (const pngcheck::RowRun& r : runs)
        text += (text.empty() ? "" : " ") + std::to_string(r.first) + "-" + std::to_string(r.last);
    return text;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        usage();
        return 2;
    }
    QImageReader reader(QString::fromLocal8Bit(argv[1]));
    const QImage image = reader.read();
    if (image.isNull()) {
        std::fprintf(stderr, "kavlor-pngcheck: %s: %s\n", argv[1], reader.errorString().toLocal8Bit().constData());
        return 1;
    }
    std::vector<int> n;
    for (int i = 2; i < argc; ++i) {
        const std::string query = argv[i];
        if (query == "size") {
            std::printf("%d %d\n", image.width(), image.height());
        } else if (query == "lit-rows" && numbers(argv, argc, i, 2, n)) {
            std::printf("%s\n", runsText(pngcheck::litRows(image, pngcheck::areaOf(n[0], n[1], 0, 0))).c_str());
        } else if (query == "standout-column" && numbers(argv, argc, i, 4, n)) {
            const pngcheck::Standout s =
                pngcheck::standoutColumn(image, pngcheck::areaOf(n[0], n[1], n[2], n[3]), kStandoutTolerance);
            std::printf("%d %d %d\n", s.column, s.rows, s.total);
        } else if (query == "white" && numbers(argv, argc, i, 4, n)) {
            std::printf("%d\n", pngcheck::countColour(image, pngcheck::areaOf(n[0], n[1], n[2], n[3]), qRgb(255, 255, 255)));
        } else if (query == "lit" && numbers(argv, argc, i, 4, n)) {
            std::printf("%d\n", pngcheck::countLit(image, pngcheck::areaOf(n[0], n[1], n[2], n[3])));
        } else {
            usage();
            return 2;
        }
    }
    return 0;
}
