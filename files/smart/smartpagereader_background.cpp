// The page attributes and the background of a SMART page: colour, gradient, hatches and tiles.
#include "files/smart/smartpagereader.h"

#include "app/services/codecs.h"
#include "app/services/uniqueids.h"
#include "document/bdocument.h"
#include "document/bpage.h"
#include "files/smart/smartfile.h"
#include "files/smart/smartiriresolver.h"
#include "files/svg/svgcodec.h"

#include <QDebug>
#include <QPainter>

namespace {

// The colours and style code of a hatched pattern, kept as the text of its start tag.
// readBackground() stores one for each hatched pattern id and turns it into a tile when the
// pattern ends.
struct Hatch
{
    QString foreground;
    QString background;
    QString style;
};

// Missing or unreadable text gives 0, as toInt() does, and raises no error.
int intAttribute(const QXmlStreamAttributes &attributes, const char *name)
{
    return attributes.value(QLatin1String(name)).toInt();
}

double decimalAttribute(const QXmlStreamAttributes &attributes, const char *name)
{
    bool ok = false;
    const double value = attributes.value(QLatin1String(name)).toDouble(&ok);
    return ok && qIsFinite(value) ? value : 0;
}

// Pictures made from sizes a file states: a page or tile is never larger than this.
QSize bounded(const QSize &size)
{
    // Each side is raised to 1 before it is cut, so a pixmap made from the result has no empty
    // side: 0 x 5000 becomes 1 x 4096.
    return size.expandedTo(QSize(1, 1)).boundedTo(QSize(4096, 4096));
}

// Hatched backgrounds are 8 x 8 tiles of one line.
bool applyHatch(PageBackground &background, const Hatch &hatch)
{
    QLineF line;
    if (hatch.style == QLatin1String("1")) {
        line = QLineF(0, 0, 7, 0);
    } else if (hatch.style == QLatin1String("2")) {
        line = QLineF(0, 0, 0, 7);
    } else {
        // An unknown style leaves the background as earlier elements made it.
        qDebug() << "Warning: unsupported custom pattern, id:" << hatch.style;
        return false;
    }
    QPixmap tile(8, 8);
    tile.fill(QColor(hatch.background));
    QPainter painter(&tile);
    painter.setPen(QColor(hatch.foreground));
    painter.drawLine(line);
    // Painting has to end before the tile is copied into the background.
    painter.end();
    background.pixmap = tile;
    background.placement = qint16(BgType::TILED);
    return true;
}

} // namespace

// Reads up to the title or the foreground group, whichever comes first, and leaves the reader
// there for readBackground(). It has to run first for another reason too: the page size set here
// is the size of the background's canvas.
void SmartPageReader::readHeader()
{
    while (!m_reader.atEnd()) {
        m_reader.readNext();
        if (m_reader.hasError()) {
            qDebug("SMARTFile: %s", m_reader.errorString().toLocal8Bit().constData());
            return;
        }
        if (!m_reader.isStartElement())
            continue;
        const QXmlStreamAttributes attributes = m_reader.attributes();
        const QStringRef name = m_reader.name();
        if (name == QLatin1String("svg")) {
            QString id = attributes.value(QStringLiteral("xml:id")).toString();
            // An id already taken in the document is exchanged for fresh ones until a free one
            // turns up. An empty id leaves the page with the one it has.
            if (!id.isEmpty()) {
                while (m_file->document()->containsPageId(id))
                    id = UniqueIds::fresh(UniqueIds::Page, 4, QStringLiteral("page."));
                m_page->setPageId(id);
            }
            m_page->setPageSize(QSize(intAttribute(attributes, "width"), intAttribute(attributes, "height")));
            if (attributes.hasAttribute(QStringLiteral("shadetype"))) {
                // The file states four edges while QRect takes a width and a height: left 10 and
                // right 110 give a width of 100.
                const int left = intAttribute(attributes, "shadeleft");
                const int top = intAttribute(attributes, "shadetop");
                m_page->placeShadeAt(QRect(left, top, intAttribute(attributes, "shaderight") - left,
                                           intAttribute(attributes, "shadebottom") - top));
            }
        } else if (name == QLatin1String("g") &&
                   attributes.value(QStringLiteral("class")) == QLatin1String("foreground")) {
            // The reader stays on this start tag, so readBackground() meets it as its first token
            // and stops at once.
            return;
        } else if (name == QLatin1String("title")) {
            m_page->setPageTitle(m_reader.readElementText());
            return;
        }
    }
}

// Walks from where the header stopped to the foreground group or the end of the svg, and sets the
// collected background at the end. Patterns and gradients must come before the rects that use
// them, because a rect looks its id up at the moment it is read.
void SmartPageReader::readBackground()
{
    if (m_reader.hasError()) {
        qDebug("SMARTFile: %s", m_reader.errorString().toLocal8Bit().constData());
        return;
    }
    // Whatever objects the codec builds from background elements land on this page and go away
    // with it, instead of appearing among the objects of the real page.
    BDocument scratch(BDocument::Board);
    BPage *scratchPage = scratch.page(0);
    scratchPage->setPageId(QStringLiteral("fake-page"));
    SvgCodec codec(new SmartIriResolver(m_file->zip()));
    codec.setReadingRules(readingRules());
    BObject *made = nullptr;
    QString buffer;

    PageBackground background;
    background.color = QColor();
    background.placement = qint16(BgType::TILED);
    QPixmap canvas; // made when a tile is placed on it
    bool canvasUsed = false;
    QMap<QString, Hatch> hatches;
    QMap<QString, QPixmap> tiles;
    QSizeF patternSize(0, 0);
    bool inPattern = false;
    QString patternId;
    qint64 patternStart = 0;
    // characterOffset() counts characters and not bytes, so a pattern's text is cut from the
    // decoded page rather than from m_bytes.
    const QString pageText = QString::fromUtf8(m_bytes);

    const auto stepToStartElement = [&] {
        while (!m_reader.atEnd() && !m_reader.hasError()) {
            m_reader.readNext();
            if (m_reader.isStartElement())
                return;
        }
    };

    // The current token is handled before the next one is read, since the header may have stopped
    // on the foreground's start. A branch that moves the reader itself has to continue, or the
    // readNext() at the bottom would skip a token.
    while (!m_reader.atEnd()) {
        const QXmlStreamAttributes attributes = m_reader.attributes();
        const QStringRef name = m_reader.name();
        if (m_reader.isStartElement() && name == QLatin1String("g")) {
            if (attributes.value(QStringLiteral("class")) == QLatin1String("foreground"))
                break;
            stepToStartElement(); // the group's content is background as well
            continue;
        }
        if (m_reader.isStartElement() && name == QLatin1String("pattern")) {
            inPattern = true;
            patternStart = m_reader.characterOffset();
            patternId = attributes.value(QStringLiteral("id")).toString();
            if (attributes.hasAttribute(QStringLiteral("st_hbstyle")))
                hatches.insert(patternId, {attributes.value(QStringLiteral("st_hbfgcolor")).toString(),
                                           attributes.value(QStringLiteral("st_hbbkcolor")).toString(),
                                           attributes.value(QStringLiteral("st_hbstyle")).toString()});
            // its end comes next when it is empty; the hatch is applied there
            m_reader.readNext();
            continue;
        }
        if (m_reader.isStartElement()) {
            // Inside a pattern these only stretch the tile: x 8 with width 24 makes it at least 32
            // wide. The images themselves are drawn by patternTile().
            if (inPattern && (name == QLatin1String("rect") || name == QLatin1String("image"))) {
                patternSize = patternSize.expandedTo(
                    QSizeF(decimalAttribute(attributes, "x") + decimalAttribute(attributes, "width"),
                           decimalAttribute(attributes, "y") + decimalAttribute(attributes, "height")));
            } else if (!inPattern && name == QLatin1String("rect")) {
                readBackgroundRect(attributes, background, codec, tiles, canvas, canvasUsed);
            } else {
                // This is how the codec learns the gradients that readBackgroundRect() later asks
                // it for.
                codec.readToken(m_reader, &scratch, scratchPage, made, buffer);
            }
        } else if (m_reader.isEndElement() && name == QLatin1String("svg")) {
            break;
        } else if (m_reader.isEndElement() && name == QLatin1String("pattern")) {
            inPattern = false;
            if (hatches.contains(patternId))
                applyHatch(background, hatches.value(patternId));
            else
                tiles.insert(patternId,
                             patternTile(pageText.mid(int(patternStart),
                                                      int(m_reader.characterOffset() - patternStart)),
                                         patternSize));
            patternId.clear();
        }
        m_reader.readNext();
        if (m_reader.hasError()) {
            qDebug("SMARTFile: %s", m_reader.errorString().toLocal8Bit().constData());
            return;
        }
    }
    // Placed tiles win over a pixmap left by a hatch or a style. The canvas holds them at their
    // page positions, so it is not repeated like a tile.
    if (canvasUsed) {
        background.pixmap = canvas;
        background.placement = qint16(BgType::UNTRANSFORMED);
    }
    m_page->setBackground(background);
}

// A fill attribute decides alone, and style is looked at only without one. Rects come in file
// order, so a later colour replaces an earlier one, while tiles add up on the shared canvas.
void SmartPageReader::readBackgroundRect(const QXmlStreamAttributes &attributes, PageBackground &background,
                                         SvgCodec &codec, const QMap<QString, QPixmap> &tiles,
                                         QPixmap &canvas, bool &canvasUsed)
{
    const QString fill = attributes.value(QStringLiteral("fill")).toString();
    const QString style = attributes.value(QStringLiteral("style")).toString();
    if (attributes.hasAttribute(QStringLiteral("fill"))) {
        if (fill.startsWith(QLatin1String("url(#"))) {
            // Takes off "url(#" and the closing bracket: "url(#p1)" has 8 characters, so 2 are
            // taken from position 5, giving "p1".
            const QString id = fill.mid(5, fill.size() - 6);
            if (tiles.contains(id)) {
                if (canvas.isNull()) {
                    canvas = QPixmap(bounded(m_page->pageSize()));
                    canvas.fill(Qt::transparent);
                }
                QPainter painter(&canvas);
                painter.drawPixmap(
                    QPointF(decimalAttribute(attributes, "x"), decimalAttribute(attributes, "y")),
                    tiles.value(id));
                canvasUsed = true;
            }
        } else {
            background.color.setNamedColor(fill);
        }
    } else if (attributes.hasAttribute(QStringLiteral("style"))) {
        // The last character is dropped and the id is what follows the '#': "fill:url(#p1)" gives
        // "p1".
        const QString text = style.left(style.size() - 1);
        const QString id = text.mid(text.indexOf(QLatin1Char('#')) + 1);
        qDebug() << "---styleid" << text << id << tiles.keys();
        if (const QGradient *gradient = codec.gradient(id))
            background.gradient = *gradient;
        else if (tiles.contains(id))
            background.pixmap = tiles.value(id);
        else
            qDebug() << "Warning: background pattern not found.for id:" << id;
    } else {
        qWarning() << "SmartFile: background rect has neither fill not style value.";
    }
}

QPixmap SmartPageReader::patternTile(QString content, const QSizeF &size) const
{
    QPixmap tile(bounded(size.toSize()));
    tile.fill(Qt::transparent);
    if (content.startsWith(QLatin1Char('>')))
        content.remove(0, 1);
    // the text ends with the pattern's own end tag, which has no start here
    const int end = content.lastIndexOf(QLatin1String("</"));
    if (end >= 0)
        content.truncate(end);
    // The cut text may hold several elements side by side, so it is wrapped in one root to be
    // readable as a document.
    QXmlStreamReader reader(QStringLiteral("<pattern>") + content + QStringLiteral("</pattern>"));
    // The excerpt lacks the page's xmlns declarations. With namespaces on, the prefix in
    // "xlink:href" would be an error.
    reader.setNamespaceProcessing(false);
    QPainter painter(&tile);
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement() || reader.name() != QLatin1String("image"))
            continue;
        const QXmlStreamAttributes attributes = reader.attributes();
        // A picture that cannot be loaded is left out and the others are still drawn.
        const QPixmap picture(resolve(attributes.value(QStringLiteral("xlink:href")).toString()));
        if (picture.isNull())
            continue;
        const QSize scaled = bounded(
            QSize(int(decimalAttribute(attributes, "width")), int(decimalAttribute(attributes, "height"))));
        painter.drawPixmap(QPointF(decimalAttribute(attributes, "x"), decimalAttribute(attributes, "y")),
                           scaled.isEmpty()
                               ? picture
                               : picture.scaled(scaled, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    }
    return tile;
}
