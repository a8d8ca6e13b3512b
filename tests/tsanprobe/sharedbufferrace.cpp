// A race that ThreadSanitizer must report under the suppressions libsolkat's
// test programs run with (tests/tsan-solkat.supp): one thread writes a Qt
// buffer with code of ours, another hands the same buffer to Qt, which copies
// or frees it with its own calls into the C library. Nothing orders the two
// threads for ThreadSanitizer: the writer's "done" flag is relaxed, so the
// second thread waits for it but learns nothing from it, and the race is
// found on every run.
//
//   kavlor-tsan-sharedbuffer CASE     CASE: bytearray-copy, image-copy, image-free, image-paint
//
// The process ends with ThreadSanitizer's exit status (66) when a race was
// reported, 0 when the suppressions hid it, 2 on a wrong argument.
#include <QByteArray>
#include <QImage>
#include <QPainter>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <thread>

namespace {

constexpr int kBytes = 4096;

std::atomic<bool> writerDone{false};

// Kept out of line so that the report names it as the writing frame.
__attribute__((noinline)) void writeOwnBytes(char* bytes, int count)
{
    for (int i = 0; i < count; ++i)
        bytes[i] = static_cast<char>(i);
}

void waitForWriter()
{
    while (!writerDone.load(std::memory_order_relaxed))
        std::this_thread::yield();
}

void runPair(const std::function<void()>& writer, const std::function<void()>& reader)
{
    std::thread first([&] {
        writer();
        writerDone.store(true, std::memory_order_relaxed);
    });
    std::thread second([&] {
        waitForWriter();
        reader();
    });
    first.join();
    second.join();
}

// Our thread fills a QByteArray; another makes a deep copy (memcpy in Qt Core).
void byteArrayCopy()
{
    QByteArray shared(kBytes, '\0');
    char* bytes = shared.data();
    qsizetype copiedSize = 0;
    runPair([&] { writeOwnBytes(bytes, kBytes); },
            [&] {
                const QByteArray copy(shared.constData(), shared.size());
                copiedSize = copy.size();
            });
    std::printf("copied %lld bytes\n", static_cast<long long>(copiedSize));
}

// A worker of ours draws into an image's lines; another thread copies the
// image as the GUI thread does before it paints it (memcpy in Qt Gui).
void imageCopy()
{
    QImage shared(64, 16, QImage::Format_RGB32);
    uchar* bits = shared.bits();
    const int byteCount = static_cast<int>(shared.sizeInBytes());
    int copiedWidth = 0;
    runPair([&] { writeOwnBytes(reinterpret_cast<char*>(bits), byteCount); },
            [&] {
                const QImage copy = shared.copy();
                copiedWidth = copy.width();
            });
    std::printf("copied an image %d wide\n", copiedWidth);
}

// A worker of ours draws into an image's lines while another thread drops the
// image's last reference (free in Qt Gui).
void imageFree()
{
    std::optional<QImage> shared(std::in_place, 64, 16, QImage::Format_RGB32);
    uchar* bits = shared->bits();
    const int byteCount = static_cast<int>(shared->sizeInBytes());
    runPair([&] { writeOwnBytes(reinterpret_cast<char*>(bits), byteCount); }, [&] { shared.reset(); });
    std::printf("freed an image\n");
}

// A worker of ours draws into an image's lines while another thread paints
// it unscaled onto an image of the same format, as the GUI thread paints a
// finished picture: Qt copies the lines with memcpy (in Qt Gui). Scaled, or
// onto another format, the pixels go through Qt's own loops instead, which
// ThreadSanitizer does not see.
void imagePaint()
{
    QImage shared(64, 16, QImage::Format_RGB32);
    uchar* bits = shared.bits();
    const int byteCount = static_cast<int>(shared.sizeInBytes());
    QImage target(64, 16, QImage::Format_RGB32);
    runPair([&] { writeOwnBytes(reinterpret_cast<char*>(bits), byteCount); },
            [&] {
                QPainter painter(&target);
                painter.drawImage(0, 0, shared);
            });
    std::printf("painted an image %d wide\n", target.width());
}

struct Case {
    const char* name;
    void (*run)();
};

constexpr Case kCases[] = {
    {"bytearray-copy", byteArrayCopy},
    {"image-copy", imageCopy},
    {"image-free", imageFree},
    {"image-paint", imagePaint},
};

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2) {
        for (const Case& c : kCases) {
            if (std::strcmp(argv[1], c.name) == 0) {
                c.run();
                return 0;
            }
        }
    }
    std::fprintf(stderr, "usage: %s bytearray-copy|image-copy|image-free|image-paint\n", argc > 0 ? argv[0] : "probe");
    return 2;
}
