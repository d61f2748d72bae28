/*
 * Builds in-memory flipcharts with known contents, so that a test can compare an import with the
 * ids and values put in. The Lesson constructor fills its own builder page by page, taking the
 * first page from addLessonPage, which also works alone on a builder the caller owns. The ids
 * returned by the builder are kept, because later calls such as actions, links and backgrounds
 * refer to elements by them. A second path, pagesSharingRecords, makes one shape, takes its
 * streams back out of the builder and repeats them on further pages.
 */
#include "lessonfixture.h"

#include <QBuffer>
#include <QImage>

#include <cmath>

using namespace FlipchartWriter;

const QColor Lesson::background(250, 240, 200);
const QString Lesson::html =
    QStringLiteral("<html><body><p style=\"font-size:20pt;color:#1020c0\">First paragraph</p>"
                   "<p style=\"font-size:14pt;font-weight:700\">Second paragraph</p></body></html>");
const QString Lesson::webAddress = QStringLiteral("http://example.org/volcanoes");

// Walks 24 steps of 15 degrees round the centre (60, 40) with radii 60 and 40, which fills the 120
// by 80 natural size the ellipse is given: step 0 lies at (120, 40), step 6 at (60, 80).
QList<QPointF> Lesson::ellipsePoints()
{
    QList<QPointF> points;
    for (int i = 0; i < 24; ++i) {
        const double angle = 2 * M_PI * i / 24;
        points.append(QPointF(60 + 60 * std::cos(angle), 40 + 40 * std::sin(angle)));
    }
    // Copying the first point closes the outline exactly; computing it again at a full turn could
    // differ by rounding. The list thus has 25 points.
    points.append(points.first());
    return points;
}

QByteArray pngPicture(const QSize &size, const QColor &colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

LessonPage addLessonPage(Builder &builder)
{
    LessonPage made;
    made.page = builder.addPage(1024, 768);
    const int first = made.page;
    builder.setBackground(first, Fill{1, Lesson::background, Qt::white, 0});

    Placement box;
    box.x = 100;
    box.y = 80;
    box.naturalWidth = 200;
    box.naturalHeight = 100;
    box.order = 1;
    // Only colour, width and style are set here, so cap and join stay unset and both end codes
    // stay 0.
    Line outline{QColor(20, 20, 120), 3, qint16(Qt::SolidLine)};
    made.rectangle = builder.addShape(first, 7, box, {{0, 0}, {200, 0}, {200, 100}, {0, 100}, {0, 0}},
                                      outline, Fill{1, QColor(200, 30, 30), Qt::white, 0});

    Placement oval;
    oval.x = 400;
    oval.y = 80;
    oval.scaleX = 1.5;
    oval.naturalWidth = 120;
    oval.naturalHeight = 80;
    oval.rotation = 30;
    oval.order = 2;
    made.ellipse = builder.addShape(first, 7, oval, Lesson::ellipsePoints(),
                                    Line{QColor(0, 0, 0), 2, qint16(Qt::SolidLine)},
                                    Fill{1, QColor(30, 160, 60), Qt::white, 0});

    Placement across;
    across.x = 100;
    across.y = 300;
    across.naturalWidth = 300;
    across.order = 3;
    Line arrows{QColor(200, 0, 0), 4, qint16(Qt::SolidLine)};
    arrows.startCode = 2;
    arrows.endCode = 2;
    // No fill is passed, so the default with style 0, none, applies.
    made.arrow = builder.addShape(first, 7, across, {{0, 0}, {300, 0}}, arrows);

    Placement down;
    down.x = 700;
    down.y = 300;
    down.naturalHeight = 150;
    down.rotation = 45;
    down.order = 4;
    Line dotted{QColor(0, 0, 200), 2, qint16(Qt::DotLine), qint16(Qt::FlatCap), qint16(Qt::BevelJoin)};
    made.line = builder.addShape(first, 3, down, {{0, 0}, {0, 150}}, dotted);

    Placement words;
    words.x = 100;
    words.y = 450;
    words.naturalWidth = 400;
    words.naturalHeight = 200;
    words.order = 5;
    // The segment positions are page coordinates, not offsets within the element: the first
    // rectangle starts at the element's own (100, 450).
    made.text = builder.addText(first, words, Lesson::html,
                                {{QStringLiteral("First paragraph"), 100, 460, QRectF(100, 450, 200, 30)},
                                 {QStringLiteral("Second paragraph"), 100, 500, QRectF(100, 490, 200, 30)}});
    // Actions name their target by id, so they come after the shapes and the text. Kind 23 uses
    // the action code and leaves the effect code 0; kind 28 does the reverse.
    builder.addAction(first, 23, made.rectangle, 91, 0); // to the next page
    builder.addAction(first, 28, made.text, 0, 5);       // fade in
    return made;
}

Lesson::Lesson()
{
    const LessonPage first = addLessonPage(builder);
    rectangle = first.rectangle;
    ellipse = first.ellipse;
    arrow = first.arrow;
    line = first.line;
    text = first.text;

    const int second = builder.addPage(1024, 768, true);
    GridSpec grid;
    grid.size = 50;
    grid.colour = QColor(180, 180, 180);
    builder.setGrid(second, grid);
    Placement photo;
    photo.x = 300;
    photo.y = 200;
    photo.scaleX = 2;
    photo.scaleY = 2;
    photo.naturalWidth = 64;
    // The natural size equals the pixel size of the picture generated below.
    photo.naturalHeight = 48;
    photo.order = 1;
    picture = builder.addImage(second, photo, pngPicture(QSize(64, 48), QColor(40, 90, 200)),
                               QStringLiteral("png"));
    builder.addMediaLink(second, picture, webAddress, QStringLiteral("url"));

    const int third = builder.addPage(800, 600);
    Placement whole;
    whole.naturalWidth = 10;
    whole.naturalHeight = 10;
    whole.order = 1;
    backgroundPicture = builder.addImage(third, whole, pngPicture(QSize(80, 60), QColor(10, 120, 30)),
                                         QStringLiteral("png"), 2);
    // The image must be added first, since the background refers to its id. The red fill differs
    // from the picture's green, so a test can tell which of the two was used.
    builder.setBackground(third, Fill{1, QColor(255, 0, 0), Qt::white, 0}, backgroundPicture);
    Placement corner;
    corner.x = 50;
    corner.y = 60;
    corner.order = 2;
    triangle = builder.addShape(third, 7, corner, {{0, 0}, {80, 0}, {40, 60}, {0, 0}},
                                Line{QColor(0, 0, 0), 1, qint16(Qt::DashLine)},
                                Fill{1, QColor(255, 200, 0), Qt::white, 0});
}

QByteArray pagesSharingRecords(int pages, const std::function<void(QByteArray &, quint32)> &change)
{
    FlipchartWriter::Builder builder;
    const int first = builder.addPage(1024, 768);
    FlipchartWriter::Placement place;
    place.x = 100;
    place.y = 100;
    place.naturalWidth = 200;
    place.naturalHeight = 100;
    // kind 7: a shape
    const quint32 element = builder.addShape(
        first, 7, place, {{0, 0}, {200, 0}, {200, 100}, {0, 100}, {0, 0}}, FlipchartWriter::Line());
    QList<QPair<QString, QByteArray>> shared = builder.streams();
    // Relies on addShape having written the last two streams; anything added to the builder
    // between that call and streams() would shift what is taken here.
    shared = shared.mid(shared.size() - 2); // the element and its outline
    // Alters copies, once, before the loop: the first page keeps its original outline, while all
    // later pages share the changed one. An empty function must be skipped, as calling it would
    // throw.
    if (change)
        change(shared[1].second, element);
    // Starts at 1 because the first page exists already: 3 pages means two rounds, and 1 or less
    // still gives one page.
    for (int p = 1; p < pages; ++p) {
        const int page = builder.addPage(1024, 768);
        for (const auto &stream : qAsConst(shared))
            builder.addEntry(page, stream.first, stream.second);
    }
    return builder.build();
}
