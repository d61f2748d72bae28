// How the SVG reader turns text elements, spans, breaks and foreign objects into rich text.
#include "files/svg/svgcodec.h"

#include "document/btext.h"
#include "document/toolselection.h"
#include "files/svg/applytextstyles.h"
#include "files/svg/svgattributes.h"
#include "files/svg/svgtext.h"

#include <QDebug>
#include <QGraphicsItem>
#include <QXmlStreamReader>
#include <QtMath>

#include <cmath>

// Builds rich-text markup from the text tokens of an SVG stream and keeps the CSS apart, in
// m_textStyles, under the style names the markup refers to. readTextToken sorts the tokens,
// startText opens a text and resets the shared state, spans, breaks and characters then extend the
// buffer, and endText leaves it on the object as a property. The open span styles, the awaited
// space and the paragraph tops live in members, because they must last from one token to the next.
// Foreign objects go a separate way through readForeignObjectToken, which sets finished HTML. A
// style is named by the element's id, or by a running number if that is empty.
QString SvgCodec::nextStyleName(const QString &id)
{
    if (!id.isEmpty())
        return id;
    return QStringLiteral("txt") + QString::number(m_styleCounter++);
}

// Returns true when the token was used up here. False leaves it to the caller: other element
// names, characters outside a text, the end tag of a tbreak, and token kinds such as comments.
bool SvgCodec::readTextToken(QXmlStreamReader &reader, const QString &name, const QString &id,
                             BDocument *document, BPage *page, BObject *&object, QString &textBuffer)
{
    if (reader.isStartElement()) {
        if (Svg::svgTextElements().contains(name))
            startText(reader, name, id, document, page, object, textBuffer);
        else if (name == QLatin1String("tspan"))
            startTextSpan(reader, id, object, textBuffer);
        else if (name == QLatin1String("tbreak"))
            breakTextParagraph(textBuffer);
        else
            return false;
        return true;
    }
    if (reader.isCharacters()) {
        if (!m_inText)
            return false;
        if (reader.isCDATA()) {
            // CDATA goes in unescaped and with its white space untouched, so markup inside it acts
            // as markup.
            textBuffer += reader.text();
        } else {
            QString text = reader.text().toString();
            if (m_collapsesWhiteSpace)
                text = collapsedWhiteSpace(text);
            // Rich text folds a plain tab into a single space, so a tab that is still here becomes
            // two em spaces.
            text.replace(QLatin1Char('\t'), QLatin1String("&emsp;&emsp;"));
            // The buffer is markup, where a bare angle bracket would be taken for a tag.
            text.replace(QLatin1Char('<'), QLatin1String("&lt;"));
            text.replace(QLatin1Char('>'), QLatin1String("&gt;"));
            textBuffer += text;
        }
        return true;
    }
    if (reader.isEndElement()) {
        if (name == QLatin1String("tspan")) {
            textBuffer += QLatin1String("</span>");
            // The first entry is the style of the text element itself. It stays until endText, so
            // a break that comes after the last span has closed can still reopen it.
            if (m_openTextSpans.size() > 1)
                m_openTextSpans.removeLast();
        } else if (Svg::svgTextElements().contains(name)) {
            endText(object, textBuffer);
        } else {
            return false;
        }
        return true;
    }
    return false;
}

// Hands the new object back through the object reference, for the spans and the end tag that
// follow. If none could be created it returns before m_inText is set, so the characters of that
// element are not taken up as text.
void SvgCodec::startText(QXmlStreamReader &reader, const QString &name, const QString &id,
                         BDocument *document, BPage *page, BObject *&object, QString &textBuffer)
{
    object = createElementObject(freshObjectId(id, document), name, page, reader);
    if (!object)
        return;
    readLinkedResource(object, reader);
    if (m_switchState == 0)
        m_switchState = 1;
    styleNewObject(object, reader, false);
    // a drawing's text loses its line breaks and runs of spaces, as SVG shows it; the program's
    // own texts keep every character
    m_collapsesWhiteSpace = placeOnBaseline(object, reader, name);
    // endText can return early without clearing the tops, so nothing from an earlier text may be
    // relied on here.
    m_paragraphTops.clear();
    m_paragraphTopAwaited = true;
    m_textShowsCharacters = false;
    m_spaceAwaited = false;
    textBuffer.clear();
    // The style takes the id as read from the file, not the one freshObjectId gave the object.
    const QString styleName = nextStyleName(id);
    textBuffer += SvgText::paragraphStart() + SvgText::styleReference(styleName);
    m_openTextSpans = QStringList{styleName};
    // Attributes inherited from enclosing elements are merged in only here. A span passes just its
    // own, and so adds to this style instead of repeating the group's values over it.
    readTextStyle(styleName, reader, nullptr, true);
    SvgText::readTextAlign(reader, textBuffer);
    m_inText = true;
    addToOpenGroup(object);
}

// Works across calls: m_spaceAwaited and m_textShowsCharacters carry over, so spaces on both sides
// of a span tag still shrink to one. For example, two spaces, a, two spaces, b and a space give "a
// b" with a space awaited; if the next token is c, it comes out as a space and c.
QString SvgCodec::collapsedWhiteSpace(QString text)
{
    // Line breaks go without leaving a space: a, line break, b gives ab.
    text.remove(QLatin1Char('\n'));
    text.remove(QLatin1Char('\r'));
    // tabs that only lay the markup out are spaces; a tab among characters is the text's own
    if (text.trimmed().isEmpty())
        text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    QString out;
    // One more than the input, since a space awaited from the previous call may be written in
    // front.
    out.reserve(text.size() + 1);
    for (const QChar c : qAsConst(text)) {
        if (c != QLatin1Char(' ')) {
            // a space between two runs of characters stays, one for any number
            if (m_spaceAwaited && m_textShowsCharacters)
                out += QLatin1Char(' ');
            m_spaceAwaited = false;
            m_textShowsCharacters = true;
            out += c;
        } else {
            // The space is only noted and gets written when a character follows, so spaces at the
            // end of a text never reach the buffer.
            m_spaceAwaited = true;
        }
    }
    return out;
}

// True means a plain SVG text, which startText then reads with collapsed white space. The anchor
// may also come from an enclosing element, as the inherited attributes are merged in first.
bool SvgCodec::placeOnBaseline(BObject *object, QXmlStreamReader &reader, const QString &name)
{
    // The program's own texts name their box (editwidth); an SVG text stands with its first
    // baseline at its x and y, anchored there at its start, middle or end, and does not wrap.
    const QXmlStreamAttributes attributes =
        Svg::withInherited(Svg::presentationAttributes(reader), inheritedText());
    auto *text = dynamic_cast<BText *>(object);
    if (!text || name != QLatin1String("text") || attributes.hasAttribute(QStringLiteral("editwidth")))
        return false;
    // ApplyTextStyles places it once its content is known
    const QString anchor = attributes.value(QStringLiteral("text-anchor")).toString().trimmed();
    // endText also reads this property: while it is null, the text counts as one of the program's
    // own.
    text->setProperty(ApplyTextStyles::baselineProperty, anchor.isEmpty() ? QStringLiteral("start") : anchor);
    return true;
}

void SvgCodec::startTextSpan(QXmlStreamReader &reader, const QString &id, BObject *object,
                             QString &textBuffer)
{
    const QString styleName = nextStyleName(id);
    textBuffer += SvgText::styleReference(styleName);
    // Each style added here is taken off again by the span's end tag in readTextToken, which keeps
    // the list in step with the nesting.
    if (m_inText)
        m_openTextSpans.append(styleName);
    // With the object given, its read opacity is worked into the span's colour.
    readTextStyle(styleName, reader, object);
    SvgText::readTextAlign(reader, textBuffer);
    const QXmlStreamAttributes attributes = reader.attributes();
    // the program writes a paragraph's alignment on its span
    const QString justification = attributes.value(QStringLiteral("justification")).toString();
    // An explicit text-align on the span takes precedence over justification.
    if (m_rules.justificationAligns && !justification.isEmpty() &&
        !attributes.hasAttribute(QStringLiteral("text-align")))
        SvgText::insertParagraphAlign(Svg::svgToCssName(justification), textBuffer);
    // where the paragraph's first line stands, for the space between paragraphs
    if (m_inText && m_paragraphTopAwaited && attributes.hasAttribute(QStringLiteral("y"))) {
        // Only the first span with a y counts for a paragraph; later ones are further lines or
        // runs in it.
        m_paragraphTops.append(double(Svg::number(attributes.value(QStringLiteral("y")).toString())));
        m_paragraphTopAwaited = false;
    }
}

// With a text style and one span open, the buffer gets two span ends, the paragraph end, a new
// paragraph start and both style references again. m_openTextSpans itself stays unchanged, so the
// end tags still to come match the reopened spans.
void SvgCodec::breakTextParagraph(QString &textBuffer)
{
    // a new line starts without the spaces before it
    m_textShowsCharacters = false;
    m_spaceAwaited = false;
    if (m_inText) {
        // A paragraph without a y gets NaN, so that the list keeps one entry per paragraph: tops
        // at 20, none and 60 give 20, NaN, 60.
        if (m_paragraphTopAwaited)
            m_paragraphTops.append(qQNaN());
        m_paragraphTopAwaited = true;
    }
    // The spans open at the break go on in the next paragraph: closed here, opened again there, so
    // that the paragraphs after the first keep the text's style.
    const QStringList open = m_inText ? m_openTextSpans : QStringList();
    for (int i = 0; i < open.size(); ++i)
        textBuffer += QLatin1String("</span>");
    textBuffer += QLatin1String("</p>") + SvgText::paragraphStart();
    for (const QString &styleName : open)
        textBuffer += SvgText::styleReference(styleName);
}

void SvgCodec::endText(BObject *object, QString &textBuffer)
{
    textBuffer += QLatin1String("</p>");
    // Remembered before the reset, because the state has to be cleared even when the object turns
    // out not to be a text.
    const bool wasInText = m_inText;
    m_inText = false;
    m_collapsesWhiteSpace = false;
    m_openTextSpans.clear();
    auto *text = dynamic_cast<BText *>(object);
    if (!text || !wasInText) {
        qCritical() << "Ending text element but casting to BText failed!";
        return;
    }
    text->setProperty("html-src", textBuffer);
    if (m_paragraphTopAwaited)
        m_paragraphTops.append(qQNaN());
    // the program's own texts say where each paragraph's first line stands
    if (m_paragraphTops.size() > 1 && text->property(ApplyTextStyles::baselineProperty).isNull()) {
        // Reached only with two or more paragraphs, as a single one has no space between
        // paragraphs to work out.
        QVariantList tops;
        for (double top : qAsConst(m_paragraphTops))
            tops << top;
        text->setProperty(ApplyTextStyles::paragraphTopsProperty, tops);
    }
    m_paragraphTops.clear();
}

// The first start element opens the object; from then on every token comes to the buffer until the
// end tag of foreignObject.
void SvgCodec::readForeignObjectToken(QXmlStreamReader &reader, const QString &id, BDocument *document,
                                      BPage *page, BObject *&object, QString &textBuffer)
{
    if (!m_inForeignObject) {
        if (!reader.isStartElement())
            return; // a stray end element
        // Set before the object is created, so the content is still consumed up to the end tag if
        // creation fails.
        m_inForeignObject = true;
        object = createElementObject(freshObjectId(id, document), QStringLiteral("text"), page, reader);
        if (object) {
            readLinkedResource(object, reader);
            applyGroupTransform(object);
        }
        textBuffer.clear();
        return;
    }
    if (reader.isEndElement() && reader.name() == QLatin1String("foreignObject")) {
        m_inForeignObject = false;
        textBuffer.replace(QLatin1String("&amp;"), QLatin1String("&"));
        textBuffer.replace(QLatin1String("&gt;"), QLatin1String(">"));
        textBuffer.replace(QLatin1String("&lt;"), QLatin1String("<"));
        if (auto *text = dynamic_cast<BText *>(object))
            text->setHtml(QStringLiteral("<html>%1</html>").arg(textBuffer));
        return;
    }
    // The reader's text is empty for start and end tags, so nested elements add nothing
    // themselves, only the characters within them.
    textBuffer += reader.text();
}

// Turns the presentation attributes into one CSS string. Attributes that are absent add nothing,
// which leaves those properties to the surrounding style.
void SvgCodec::readTextStyle(const QString &styleName, QXmlStreamReader &reader, BObject *object,
                             bool inheriting)
{
    const QXmlStreamAttributes own = Svg::presentationAttributes(reader);
    const QXmlStreamAttributes attributes = inheriting ? Svg::withInherited(own, inheritedText()) : own;
    const auto has = [&](const char *name) { return attributes.hasAttribute(QLatin1String(name)); };
    const auto text = [&](const char *name) { return attributes.value(QLatin1String(name)).toString(); };

    QString css = QStringLiteral("text-indent: 0; ");
    if (has("fill")) {
        const QGraphicsItem *item = object ? object->graphicsItem() : nullptr;
        QVariant opacity = item ? item->data(ToolSelection::ID_READ_OPACITY) : QVariant();
        // a span's own translucence, as the writer gives it
        if (has("fill-opacity"))
            opacity =
                double(Svg::number(text("fill-opacity"))) * (opacity.isValid() ? opacity.toDouble() : 1.0);
        // An opacity needs the colour in parts. An object opacity of 0.5 and a fill-opacity of 0.5
        // multiply to 0.25, written as alpha 64 on the scale of 0 to 255. Without any opacity the
        // fill is passed on as it was read.
        if (opacity.isValid()) {
            QColor color = Svg::parseSvgColor(text("fill"));
            color.setAlphaF(qBound(0.0, opacity.toDouble(), 1.0));
            css += QStringLiteral("color: ") +
                   QStringLiteral("rgba(%1,%2,%3,%4)")
                       .arg(color.red())
                       .arg(color.green())
                       .arg(color.blue())
                       .arg(color.alpha()) +
                   QStringLiteral("; ");
        } else {
            css += QStringLiteral("color:") + text("fill") + QStringLiteral("; ");
        }
    }
    if (has("font-family"))
        css += QStringLiteral("font-family:") + text("font-family") + QStringLiteral("; ");
    if (has("font-size")) {
        QString size = text("font-size");
        // Sizes in points or percent keep their unit; any other is read as a number and written in
        // pixels.
        if (!size.contains(QLatin1String("pt")) && !size.contains(QLatin1Char('%')))
            size = QString::number(Svg::truncated(double(Svg::number(size)))) + QStringLiteral("px");
        css += QStringLiteral("font-size:") + size + QStringLiteral("; ");
    }
    if (has("font-stretch"))
        qWarning() << "font-stretch is in CSS 3 but Qt currently supports CSS 2.1";
    if (has("font-style"))
        css += QStringLiteral("font-style:") + text("font-style") + QStringLiteral("; ");
    if (has("font-weight"))
        css += QStringLiteral("font-weight:") + text("font-weight") + QStringLiteral("; ");
    if (has("text-decoration"))
        css += QStringLiteral("text-decoration:") + text("text-decoration") + QStringLiteral("; ");
    if (has("textLength"))
        css += QStringLiteral("width:") + text("textLength") + QStringLiteral("px; ");
    if (has("x") || has("y"))
        css += QStringLiteral("position: fixed; ");
    if (has("x"))
        css += QStringLiteral("left:") + text("x") + QStringLiteral("px; ");
    if (has("y"))
        css += QStringLiteral("top:") + text("y") + QStringLiteral("px; ");
    if (has("supersuboriginalfont")) {
        const float shift = Svg::number(text("baseline-shift"));
        css += QStringLiteral("baseline-shift:") + QString::number(shift, 'g', 6) + QStringLiteral("px; ");
        // Comes after the font-size above on purpose of order: in CSS the later declaration of a
        // property wins.
        css += QStringLiteral("font-size:") +
               QString::number(Svg::number(text("supersuboriginalfont")), 'g', 6) + QStringLiteral("px; ");
        // A shift of zero counts as sub, like a negative one.
        css += QStringLiteral("vertical-align: ") +
               (shift > 0 ? QStringLiteral("super; ") : QStringLiteral("sub; "));
    }
    m_textStyles.insert(styleName, css);
}
