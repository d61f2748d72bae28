// Real SVG drawings of Debian (icon themes and program documentation under /usr/share) read by the
// SVG reader into a page and drawn by the board, against the pictures librsvg draws of them
// (rsvg-convert, Debian's librsvg2-bin). Counts the drawings whose inked pixels differ from
// librsvg's by at most 10 %, and the same for QtSvg's rendering of the files as a yardstick.
//   build/bench/bench_svgdrawings            (LUMORA_SVG_REPORT=1 prints a line per drawing)
// A file missing on this machine counts as not drawn alike. LUMORA_SVG_FILES names a file of other
// drawings to compare (a path a line); LUMORA_SVG_DUMP a folder for both pictures of each.
#include "bench/support/benchsupport.h"
#include "document/bdocument.h"
#include "document/bpage.h"
#include "files/svg/svgattributes.h"
#include "pictureink.h"
#include "svgtesttools.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// On a Debian 12 of this program's packages: the 19 drawings of program documentation and of the
// hicolor theme, 17 tablet layouts of libwacom (every 5th, sorted by path) and 17 Adwaita icons
// (every 38th).
const char *const drawings[] = {
    "/usr/share/doc/libpocketsphinx-dev/html/doxygen.svg",
    "/usr/share/doc/nodejs/api/assets/js-flavor-cjs.svg",
    "/usr/share/doc/nodejs/api/assets/js-flavor-esm.svg",
    "/usr/share/doc/nodejs/api_assets/js-flavor-cjs.svg",
    "/usr/share/doc/nodejs/api_assets/js-flavor-esm.svg",
    "/usr/share/doc/postgresql-common/dependencies.svg",
    "/usr/share/qt5/doc/global/template/style/icomoon.svg",
    "/usr/share/icons/hicolor/scalable/apps/gvim.svg",
    "/usr/share/icons/hicolor/scalable/apps/libreoffice-base.svg",
    "/usr/share/icons/hicolor/scalable/apps/libreoffice-basic.svg",
    "/usr/share/icons/hicolor/scalable/apps/libreoffice-calc.svg",
    "/usr/share/icons/hicolor/scalable/apps/libreoffice-chart.svg",
    "/usr/share/icons/hicolor/scalable/apps/libreoffice-draw.svg",
    "/usr/share/icons/hicolor/scalable/apps/libreoffice-extension.svg",
    "/usr/share/icons/hicolor/scalable/apps/libreoffice-impress.svg",
    "/usr/share/icons/hicolor/scalable/apps/libreoffice-main.svg",
    "/usr/share/icons/hicolor/scalable/apps/libreoffice-math.svg",
    "/usr/share/icons/hicolor/scalable/apps/libreoffice-startcenter.svg",
    "/usr/share/icons/hicolor/scalable/apps/libreoffice-writer.svg",
    "/usr/share/libwacom/layouts/bamboo-0fg-s-p-alt.svg",
    "/usr/share/libwacom/layouts/bamboo-2fg-fun-m-pt.svg",
    "/usr/share/libwacom/layouts/bamboo-4fg-fun-s-pt.svg",
    "/usr/share/libwacom/layouts/bamboo-pad.svg",
    "/usr/share/libwacom/layouts/cintiq-21ux2.svg",
    "/usr/share/libwacom/layouts/cintiq-companion.svg",
    "/usr/share/libwacom/layouts/dti-520.svg",
    "/usr/share/libwacom/layouts/dtu-1141b.svg",
    "/usr/share/libwacom/layouts/graphire4-6x8.svg",
    "/usr/share/libwacom/layouts/huion-h950p.svg",
    "/usr/share/libwacom/layouts/intuos-m-p2.svg",
    "/usr/share/libwacom/layouts/intuos-pro-2-m.svg",
    "/usr/share/libwacom/layouts/intuos-s-p.svg",
    "/usr/share/libwacom/layouts/intuos3-12x12.svg",
    "/usr/share/libwacom/layouts/intuos3-6x8.svg",
    "/usr/share/libwacom/layouts/intuos4-6x9.svg",
    "/usr/share/libwacom/layouts/kamvas-pro-13.svg",
    "/usr/share/icons/Adwaita/scalable-up-to-32/status/process-working-symbolic.svg",
    "/usr/share/icons/Adwaita/scalable/actions/edit-redo-symbolic-rtl.svg",
    "/usr/share/icons/Adwaita/scalable/actions/go-last-symbolic-rtl.svg",
    "/usr/share/icons/Adwaita/scalable/actions/media-seek-forward-symbolic.svg",
    "/usr/share/icons/Adwaita/scalable/actions/view-fullscreen-symbolic.svg",
    "/usr/share/icons/Adwaita/scalable/categories/applications-utilities-symbolic.svg",
    "/usr/share/icons/Adwaita/scalable/devices/drive-harddisk-system-symbolic.svg",
    "/usr/share/icons/Adwaita/scalable/devices/video-display-symbolic.svg",
    "/usr/share/icons/Adwaita/scalable/emotes/face-worried-symbolic.svg",
    "/usr/share/icons/Adwaita/scalable/legacy/preferences-system-devices-symbolic.svg",
    "/usr/share/icons/Adwaita/scalable/places/folder-pictures-symbolic.svg",
    "/usr/share/icons/Adwaita/scalable/status/battery-level-10-charging-symbolic.svg",
    "/usr/share/icons/Adwaita/scalable/status/daytime-sunset-symbolic.svg",
    "/usr/share/icons/Adwaita/scalable/status/network-cellular-connected-symbolic.svg",
    "/usr/share/icons/Adwaita/scalable/status/network-transmit-symbolic-rtl.svg",
    "/usr/share/icons/Adwaita/scalable/status/power-profile-performance-symbolic-rtl.svg",
    "/usr/share/icons/Adwaita/scalable/status/view-wrapped-symbolic-rtl.svg",
};

// A share from 0 to 1, compared with <=, so a drawing that differs by exactly 10 % still counts.
// The counters within_10pct and qtsvg_within_10pct carry the number in their names and have to
// change with it.
constexpr double allowedShare = 0.10;
// Drawings are compared at this size of their longer side: an icon of 16 pixels has too few.
constexpr int comparedSide = 160;

// The folder is made on the first call and removed with its contents when the static is destroyed
// at exit. It holds both the program's settings and the cached librsvg pictures, so nothing cached
// outlives a run. The static owns it; callers must not delete the pointer.
QTemporaryDir *scratch()
{
    static QTemporaryDir folder;
    return &folder;
}

// The area of user space the drawing shows: its view box, else its width and height.
QRectF shownArea(const QByteArray &markup)
{
    QXmlStreamReader reader(markup);
    // Skips the XML declaration, comments and doctype up to the root element. Markup without an
    // element ends the loop at the end or on an error, and the attributes are then empty.
    while (!reader.atEnd() && !reader.isStartElement())
        reader.readNext();
    const QXmlStreamAttributes attributes = reader.attributes();
    // Numbers may be parted by spaces, commas or both: "0 0 16 16" and "0, 0, 16, 16" both give
    // four parts.
    const QStringList box = attributes.value(QStringLiteral("viewBox"))
                                .toString()
                                .split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts);
    // A box with any other number of parts is passed over and the width and height decide instead.
    if (box.size() == 4)
        return QRectF(box[0].toDouble(), box[1].toDouble(), box[2].toDouble(), box[3].toDouble());
    // lengths in units at 96 per inch, as both renderers take them
    return QRectF(0, 0, Svg::numberAttribute(attributes, QStringLiteral("width")),
                  Svg::numberAttribute(attributes, QStringLiteral("height")));
}

// Scales the area so that its longer side becomes comparedSide and the proportions stay: 16 x 16
// gives a scale of 10 and 160 x 160, 400 x 200 gives 0.4 and 160 x 80. All three renderers draw at
// this size, so their pictures can be compared pixel by pixel.
QSize comparedSize(const QRectF &area)
{
    // An area without extent has no proportions and would make the scale below divide by zero, so
    // a square stands in.
    if (area.width() <= 0 || area.height() <= 0)
        return QSize(comparedSide, comparedSide);
    const double scale = comparedSide / qMax(area.width(), area.height());
    // A very thin drawing keeps at least one pixel: 1000 x 2 scales to 160 x 0.32, which rounds to
    // 0, and an image with a side of 0 is null and cannot be painted on.
    return QSize(qMax(1, qRound(area.width() * scale)), qMax(1, qRound(area.height() * scale)));
}

// The fill is needed because a new QImage holds uninitialised pixels. White is also the background
// rsvg-convert is given, so places neither renderer draws on come out equal.
QImage whiteImage(const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    return image;
}

// The reference picture, drawn once for each index and read from the scratch folder afterwards, as
// when the benchmark is repeated. The file name holds only the index, so an index must stand for
// the same path and size for the whole run. The result is null if no readable picture was made.
QImage librsvgPicture(const QString &path, const QSize &size, int index)
{
    const QString out = scratch()->filePath(QStringLiteral("rsvg-%1.png").arg(index));
    if (!QFile::exists(out)) {
        // execute() waits for the converter to end, so the picture is complete before it is loaded
        // below.
        QProcess::execute(QStringLiteral("rsvg-convert"),
                          {QStringLiteral("--width"), QString::number(size.width()),
                           QStringLiteral("--height"), QString::number(size.height()),
                           QStringLiteral("--background-color"), QStringLiteral("white"), path,
                           QStringLiteral("-o"), out});
    }
    // The same pixel format as whiteImage() gives the other two pictures.
    return QImage(out).convertToFormat(QImage::Format_ARGB32);
}

// The yardstick picture. The drawing is stretched over the whole image, and a file QtSvg cannot
// load leaves the image white.
QImage qtSvgPicture(const QString &path, const QSize &size)
{
    QImage image = whiteImage(size);
    QSvgRenderer renderer(path);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

// The drawing as the program reads it: its root element, whole, as the content of a page.
QImage readerPicture(const QByteArray &markup, const QRectF &area, const QSize &size)
{
    // What stands before the root is cut off, since an XML declaration is allowed only at the very
    // start of a document and not inside a page's content. With <?xml version="1.0"?> directly
    // before it, the root is found at 21 and the markup starts there.
    const int root = markup.indexOf("<svg");
    const auto document = SvgTest::readPageContent(QString::fromUtf8(root < 0 ? markup : markup.mid(root)));
    QImage image = whiteImage(size);
    // Without a page there is nothing to draw, and the blank image goes into the comparison as the
    // reader's result.
    if (document->pageCount() == 0)
        return image;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Maps the shown area onto the whole image, so a view box that starts away from 0,0 is moved
    // into place as well as scaled.
    document->page(0)->render(&painter, QRectF(QPointF(0, 0), QSizeF(size)), area);
    return image;
}

// Each drawing is rendered three ways and the reader's and QtSvg's pictures are each measured
// against librsvg's. The counts are the result; the time covers loading the file, the reader's
// picture and its comparison, while the work of librsvg and QtSvg is paused out.
void BM_RealDrawingsAsLibrsvg(benchmark::State &state)
{
    if (QStandardPaths::findExecutable(QStringLiteral("rsvg-convert")).isEmpty()) {
        state.SkipWithError("rsvg-convert is not installed (Debian's librsvg2-bin)");
        return;
    }
    const bool report = qEnvironmentVariableIsSet("LUMORA_SVG_REPORT");
    QStringList paths;
    // The named list replaces the built-in drawings rather than adding to them; blank lines are
    // dropped.
    if (qEnvironmentVariableIsSet("LUMORA_SVG_FILES")) {
        QFile list(qEnvironmentVariable("LUMORA_SVG_FILES"));
        if (list.open(QIODevice::ReadOnly))
            paths = QString::fromUtf8(list.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    } else {
        for (const char *drawing : drawings)
            paths.append(QString::fromLatin1(drawing));
    }
    const int count = paths.size();
    int alike = 0;
    int qtSvgAlike = 0;
    int missing = 0;
    for (auto _ : state) {
        // Reset on each pass, so the counters describe one pass and not a sum over several.
        alike = qtSvgAlike = missing = 0;
        for (int i = 0; i < count; ++i) {
            const QString path = paths.at(i);
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) {
                // Leaves before the first PauseTiming, so pauses and resumes stay paired. The file
                // remains part of count, which lowers both shares of drawings alike.
                ++missing;
                continue;
            }
            const QByteArray markup = file.readAll();
            const QRectF area = shownArea(markup);
            const QSize size = comparedSize(area);
            state.PauseTiming();
            const QImage expected = librsvgPicture(path, size, i);
            // Written to stderr, apart from the benchmark's own report on standard output.
            if (expected.isNull())
                std::fprintf(stderr, "no picture from librsvg for %s\n", qPrintable(path));
            state.ResumeTiming();
            const QImage ours = readerPicture(markup, area, size);
            const double share = PictureInk::differingShare(expected, ours);
            // Both pictures of a drawing carry its position in the list, counted from 0:
            // ours-0.png belongs to rsvg-0.png.
            if (qEnvironmentVariableIsSet("LUMORA_SVG_DUMP")) {
                ours.save(
                    QStringLiteral("%1/ours-%2.png").arg(qEnvironmentVariable("LUMORA_SVG_DUMP")).arg(i));
                expected.save(
                    QStringLiteral("%1/rsvg-%2.png").arg(qEnvironmentVariable("LUMORA_SVG_DUMP")).arg(i));
            }
            state.PauseTiming();
            // Measured against the same reference and in the same argument order as the reader's
            // share, so the two can be set side by side.
            const double qtSvgShare = PictureInk::differingShare(expected, qtSvgPicture(path, size));
            alike += share <= allowedShare ? 1 : 0;
            qtSvgAlike += qtSvgShare <= allowedShare ? 1 : 0;
            if (report)
                std::fprintf(stderr, "%5.1f %%  (QtSvg %5.1f %%)  %s\n", share * 100, qtSvgShare * 100,
                             qPrintable(path));
            state.ResumeTiming();
        }
    }
    state.counters["drawings"] = count;
    state.counters["missing"] = missing;
    state.counters["within_10pct"] = alike;
    state.counters["qtsvg_within_10pct"] = qtSvgAlike;
}
// One pass is enough because the counts matter here; left to itself the library would repeat the
// whole list until its minimum time is reached.
BENCHMARK(BM_RealDrawingsAsLibrsvg)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // The settings folder is set before the benchmarks start, so the run works with settings of
    // its own.
    BenchSetup setup;
    setup.settingsFolder = scratch()->path();
    return runBenchmarks(argc, argv, setup);
}
