// The structure of an SVG drawing that decides what is drawn: subtrees that draw nothing by
// themselves, the one child of a "switch" that is drawn, and "use", which draws an element again.
#include "files/svg/svgcodec.h"

#include "files/svg/svgattributes.h"

#include <QDebug>
#include <QLocale>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

const QString svgNs = QStringLiteral("http://www.w3.org/2000/svg");
const QString xlinkNs = QStringLiteral("http://www.w3.org/1999/xlink");

bool isGradient(const QString &name)
{
    return name == QLatin1String("linearGradient") || name == QLatin1String("radialGradient");
}

// The conditions SVG puts on the children of a switch: no extension is known here; a language
// matches when it is the reader's own or English.
bool conditionsHold(const QXmlStreamAttributes &attributes)
{
    if (!attributes.value(QStringLiteral("requiredExtensions")).trimmed().isEmpty())
        return false;
    if (!attributes.hasAttribute(QStringLiteral("systemLanguage")))
        return true;
    const QString own = QLocale().name().section(QLatin1Char('_'), 0, 0);
    for (const QString &tag : attributes.value(QStringLiteral("systemLanguage"))
                                  .toString()
                                  .split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString language = tag.trimmed().section(QLatin1Char('-'), 0, 0);
        if (language == own || language == QLatin1String("en"))
            return true;
    }
    return false;
}

// A symbol is drawn only where a use names it, as a group of what it holds.
QString drawnAsGroup(const QString &markup)
{
    static const QRegularExpression start(QStringLiteral("^<((?:[\\w.-]+:)?)symbol\\b"));
    static const QRegularExpression end(QStringLiteral("</((?:[\\w.-]+:)?)symbol>$"));
    const QRegularExpressionMatch opening = start.match(markup);
    if (!opening.hasMatch())
        return markup;
    QString group = markup;
    const QRegularExpressionMatch closing = end.match(group);
    if (closing.hasMatch())
        group.replace(closing.capturedStart(), closing.capturedLength(),
                      QStringLiteral("</") + closing.captured(1) + QStringLiteral("g>"));
    else if (group.endsWith(QLatin1String("/>")))
        return QString(); // an empty symbol draws nothing
    group.replace(0, opening.capturedLength(),
                  QStringLiteral("<") + opening.captured(1) + QStringLiteral("g"));
    return group;
}

bool drawsSomething(const QString &name)
{
    static const QStringList containers{"g", "group", "svg", "a", "switch", "use", "textArea"};
    return Svg::svgShapeElements().contains(name) || Svg::svgTextElements().contains(name) ||
           containers.contains(name);
}

} // namespace

bool SvgCodec::skipToken(QXmlStreamReader &reader, const QString &name)
{
    if (reader.isStartElement()) {
        ++m_elementDepth;
        if (m_skipDepth > 0) {
            // gradients in "defs" are what the drawing refers to; they are read, not drawn
            if (isGradient(name)) {
                readGradient(reader, name == QLatin1String("radialGradient"));
                --m_elementDepth;
            } else {
                ++m_skipDepth;
            }
            return true;
        }
        if (!switchChildIsTaken(reader, name) || startsSkippedSubtree(reader, name)) {
            m_skipDepth = 1;
            return true;
        }
        return false;
    }
    if (reader.isEndElement()) {
        m_elementDepth = qMax(0, m_elementDepth - 1);
        if (m_skipDepth > 0) {
            --m_skipDepth;
            return true;
        }
        return false;
    }
    return m_skipDepth > 0;
}

bool SvgCodec::startsSkippedSubtree(QXmlStreamReader &reader, const QString &name)
{
    static const QStringList definitions{"defs", "symbol", "clipPath", "mask", "marker", "pattern"};
    return definitions.contains(name) ||
           Svg::presentationAttributes(reader).value(QStringLiteral("display")).trimmed() ==
               QLatin1String("none");
}

bool SvgCodec::switchChildIsTaken(QXmlStreamReader &reader, const QString &name)
{
    if (m_switches.isEmpty() || m_elementDepth - 1 != m_switches.last().childDepth)
        return true; // not a child of a switch
    SwitchFrame &frame = m_switches.last();
    if (frame.taken)
        return false;
    // a foreign object is what a writer gives readers that know its extension; the child after
    // it is the drawing meant for SVG readers
    if (name == QLatin1String("foreignObject") || !drawsSomething(name) ||
        !conditionsHold(reader.attributes()))
        return false;
    frame.taken = true;
    return true;
}

void SvgCodec::recordToken(QXmlStreamReader &reader, const QString &name, const QString &id)
{
    // what a "use" draws is not kept again; gradients are read whole where they stand
    if (!m_useChain.isEmpty() || isGradient(name))
        return;
    if (reader.isStartElement()) {
        for (Recorder &recorder : m_recorders) {
            recorder.writer->writeCurrentToken(reader);
            ++recorder.depth;
        }
        static const QStringList whole{"svg", "pageset", "page"};
        if (!id.isEmpty() && !whole.contains(name) && m_recorders.size() < maxUseDepth &&
            m_recordedSize < maxRecordedMarkup) {
            Recorder recorder;
            recorder.id = id;
            m_recorders.append(recorder);
            Recorder &added = m_recorders.last();
            added.writer = new QXmlStreamWriter(&added.markup);
            added.writer->writeDefaultNamespace(svgNs);
            added.writer->writeNamespace(xlinkNs, QStringLiteral("xlink"));
            // a symbol drawn by "use" is a group of its content
            added.writer->writeStartElement(name == QLatin1String("symbol") ? QStringLiteral("g") : name);
            added.writer->writeAttributes(reader.attributes());
            added.depth = 1;
        }
        return;
    }
    if (m_recorders.isEmpty())
        return;
    if (reader.isCharacters()) {
        for (Recorder &recorder : m_recorders)
            recorder.writer->writeCurrentToken(reader);
        return;
    }
    if (!reader.isEndElement())
        return;
    for (int i = m_recorders.size() - 1; i >= 0; --i) {
        Recorder &recorder = m_recorders[i];
        recorder.writer->writeEndElement();
        if (--recorder.depth > 0 && recorder.markup.size() < maxRecordedMarkup)
            continue;
        delete recorder.writer;
        if (recorder.depth == 0 && m_recordedSize + recorder.markup.size() <= maxRecordedMarkup) {
            m_recordedSize += recorder.markup.size();
            m_recorded.insert(recorder.id, recorder.markup);
        } else {
            qWarning("SvgCodec: %s is too large to be drawn again by use", qPrintable(recorder.id));
        }
        m_recorders.removeAt(i);
    }
}

void SvgCodec::readUse(QXmlStreamReader &reader, BDocument *document, BPage *&page, BObject *&object,
                       QString &textBuffer)
{
    const QXmlStreamAttributes attributes = reader.attributes();
    QString href = attributes.value(xlinkNs, QStringLiteral("href")).toString();
    if (href.isEmpty())
        href = attributes.value(QStringLiteral("xlink:href")).toString();
    if (href.isEmpty())
        href = attributes.value(QStringLiteral("href")).toString();
    const QString id = href.startsWith(QLatin1Char('#')) ? href.mid(1) : QString();
    const auto markup = m_recorded.constFind(id);
    if (markup == m_recorded.constEnd()) {
        qDebug("SvgCodec: use of %s, which comes before it or is not there", qPrintable(href));
        return;
    }
    if (m_useChain.contains(id) || m_useChain.size() >= maxUseDepth) {
        qWarning("SvgCodec: use of %s within itself is not followed", qPrintable(href));
        return;
    }

    // The use stands for a group around the element: its own attributes, then its x and y as the
    // innermost move.
    QString wrapper;
    QXmlStreamWriter writer(&wrapper);
    writer.writeStartElement(QStringLiteral("g"));
    writer.writeDefaultNamespace(svgNs);
    writer.writeNamespace(xlinkNs, QStringLiteral("xlink"));
    writer.writeNamespace(svgNs, QStringLiteral("svg"));
    static const QStringList placement{"x", "y", "width", "height", "href", "id", "transform"};
    for (const QXmlStreamAttribute &attribute : attributes) {
        if (!placement.contains(attribute.name().toString()) &&
            !attribute.qualifiedName().endsWith(QLatin1String(":href")))
            writer.writeAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
    }
    writer.writeAttribute(QStringLiteral("transform"),
                          attributes.value(QStringLiteral("transform")).toString() +
                              QStringLiteral(" translate(%1,%2)")
                                  .arg(double(Svg::numberAttribute(attributes, QStringLiteral("x"))))
                                  .arg(double(Svg::numberAttribute(attributes, QStringLiteral("y")))));
    writer.writeCharacters(QString());
    wrapper += drawnAsGroup(markup.value()) + QStringLiteral("</g>");

    const int elementDepth = m_elementDepth;
    const int skipDepth = m_skipDepth;
    m_skipDepth = 0; // the element may stand in "defs"
    m_useChain.append(id);
    QXmlStreamReader drawn(wrapper);
    while (!drawn.atEnd()) {
        drawn.readNext();
        if (drawn.isStartDocument() || drawn.isEndDocument())
            continue;
        if (drawn.hasError())
            break;
        readToken(drawn, document, page, object, textBuffer);
    }
    m_useChain.removeLast();
    m_skipDepth = skipDepth;
    m_elementDepth = elementDepth;
}
