// What opening a picture file costs before its pixels are decoded, and what a hostile JPEG costs
// in all: Pictures::Open for the screen (1440 x 900) on the GUI thread, median and range of a few
// runs each:
//  - a small JPEG after 1 MB and after 3 MB of fill bytes (0xFF before a marker, which libjpeg
//    passes over), and the start of a JPEG followed by 1 MB of fill bytes and nothing else;
//  - a 12-megapixel photo (4000 x 3000, about 3 MB), the usual case;
//  - a progressive JPEG of 11584 x 11584 pixels in three components, 300 scans of a few bytes.
// It prints whether each opened, and this process's peak resident memory at the end.
//
// Run: build/bench/bench_picture_check [--runs N]

#include "BenchFigures.h"
#include "Pictures.h"
#include "SyntheticJpeg.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

QByteArray Jpeg(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(90);
    writer.write(image);
    return bytes;
}

QByteArray FillAfterStart(const QByteArray& jpeg, qsizetype count)
{
    return jpeg.left(2) + QByteArray(count, char(0xFF)) + jpeg.mid(2);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    int runs = 5;
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
    }
    QTemporaryDir dir;
    QImage small(40, 30, QImage::Format_RGB32);
    small.fill(Qt::darkGreen);
    const QByteArray smallJpeg = Jpeg(small);
    QImage photo(4000, 3000, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < photo.width(); ++x)
            line[x] = qRgb((x * 7 + y) & 0xFF, (y * 3) & 0xFF, ((x ^ y) * 5) & 0xFF);
    }
    struct Case
    {
        const char* name;
        QByteArray bytes;
    };
    const std::vector<Case> cases{
        {"small JPEG after 1 MB of fill bytes", FillAfterStart(smallJpeg, 1 << 20)},
        {"small JPEG after 3 MB of fill bytes", FillAfterStart(smallJpeg, 3 << 20)},
        {"JPEG start and 1 MB of fill bytes", FillAfterStart(smallJpeg.left(2), 1 << 20)},
        {"12-megapixel photo", Jpeg(photo)},
        {"progressive JPEG, 11584 x 11584 x 3, 300 scans", SyntheticJpeg::Flat(QSize(11584, 11584), 3, true, 300)},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(QStringLiteral("picture.jpg"));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(c.bytes);
        file.close();
        std::vector<double> ms;
        bool opened = false;
        for (int run = 0; run < runs; ++run) {
            ms.push_back(BenchFigures::Milliseconds([&] {
                opened = !Pictures::Open(path, [](QSize) { return QSize(1440, 900); }).isNull();
            }));
        }
        std::printf("%-48s %8.1f KB  %s  %s\n", c.name, c.bytes.size() / 1024.0,
                    qPrintable(BenchFigures::Spread(ms)), opened ? "opens" : "does not open");
        std::fflush(stdout);
    }
    std::printf("peak resident memory %.1f MiB\n", BenchFigures::PeakResidentMiB());
    return 0;
}
