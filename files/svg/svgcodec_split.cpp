// Imported texts split into one text object per paragraph.
#include "files/svg/svgcodec.h"

#include "document/bgroup.h"
#include "document/bpage.h"
#include "document/btext.h"
#include "document/toolselection.h"
#include "objects/table/table.h"
#include "objects/table/tablecell.h"

#include <QRegularExpression>

#include <cmath>

namespace {

// Cuts off the fraction, so "12.7" gives 12. Text that is no number, and infinite values, give 0;
// the limits keep the conversion within the range of int.
int wholeNumber(const QString &text)
{
    const double value = text.toDouble();
    return std::isfinite(value) ? int(qBound(-1e9, value, 1e9)) : 0;
}

// "<br />" before every span that starts a new visual line.
QString paragraphWithLineBreaks(QString paragraph, bool splitByTop, double textLeft, int &verticalOffset)
{
    // Group 1 is the left position in both patterns; the top position, group 2, exists in this one
    // alone.
    static const QRegularExpression byTop(
        QStringLiteral("<span style=\"[^\"]*?left:(.+?)px;\\s??top:(.+?)px;.*?\">"));
    static const QRegularExpression byLeft(QStringLiteral("<span style=\"[^\"]*?left:(.+?)px;\\s??.*?\">"));
    QList<int> breaks;
    bool first = true;
    int previousTop = 0;
    QRegularExpressionMatchIterator it = (splitByTop ? byTop : byLeft).globalMatch(paragraph);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        if (splitByTop) {
            // Tops of 10, 10 and 30 set the offset to 10 and put one break before the third span.
            // A top equal to or above the previous one starts no new line.
            const int top = wholeNumber(match.captured(2));
            if (first)
                verticalOffset = top;
            else if (top > previousTop)
                breaks.prepend(match.capturedStart());
            // Compared with the span just before, not with the highest or lowest so far.
            previousTop = top;
        } else if (!first && wholeNumber(match.captured(1)) <= textLeft) {
            // Without tops, a span that is back at the text's left edge, or beyond it, starts a
            // new line; verticalOffset then keeps the caller's value.
            breaks.prepend(match.capturedStart());
        }
        first = false;
    }
    for (const int at : breaks) // back to front, so the positions stay valid
        paragraph.insert(at, QStringLiteral("<br />"));
    return paragraph;
}

} // namespace

// Font size 16 and top 40 give x = -1.6 and y = 40 - 1 - 16 = 23; the tenth is cut to a whole
// number for y but not for x.
QPointF SvgCodec::paragraphShift(int fontSize, int top)
{
    return QPointF(-0.1 * fontSize, top - int(0.1 * fontSize) - fontSize);
}

double SvgCodec::paragraphWidening(int fontSize)
{
    return 0.8 * fontSize;
}

// Returns the new texts of a plain text; a group or table is worked through in place and gives an
// empty list. Outside a cell the source is taken out of its group or page, so the caller must not
// use it afterwards. With a cell, the copies are placed nowhere and belong to the caller.
QVector<BObject *> SvgCodec::splitTextIntoParagraphs(BObject *object, BPage *page, BGroup *group,
                                                     BObject *cell)
{
    QVector<BObject *> made;
    if (!object)
        return made;
    if (object->objectType() == ToolSelection::T_GROUP) {
        // The members are split with this group as their parent, so that their paragraphs join it
        // and not the page.
        if (auto *members = dynamic_cast<BGroup *>(object)) {
            for (BObject *member : members->memberList())
                splitTextIntoParagraphs(member, page, members, nullptr);
        }
        return made;
    }
    if (object->objectType() == ToolSelection::T_TABLE) {
        if (auto *table = dynamic_cast<Table *>(object))
            splitCellTexts(table, page);
        return made;
    }
    auto *source = dynamic_cast<BText *>(object);
    if (!source || !page)
        return made;

    static const QRegularExpression paragraphs(QStringLiteral("<p\\s.+?>(.+?)</p>"));
    static const QRegularExpression fontSize(QStringLiteral("style=\".*?font-size:(.+?)px;.*?\">"));
    // Line feeds are removed because "." in the patterns doesn't match them; a paragraph written
    // over several lines would be missed.
    const QString markup = source->property("styled-html-src").toString().remove(QLatin1Char('\n'));
    // a text the reader made itself (the name under a file's picture) has no paragraphs to split
    if (markup.isEmpty())
        return made;
    const QTransform sourceTransform = source->transform();

    QRegularExpressionMatchIterator it = paragraphs.globalMatch(markup);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        QString paragraph = match.captured(0);
        paragraph.replace(QStringLiteral("\u00b7"), QStringLiteral("\u00b7 "));
        // Changed when the text is split by tops and the paragraph has a matching span.
        int verticalOffset = -1;
        paragraph = paragraphWithLineBreaks(paragraph, m_splitByTop, sourceTransform.dx(), verticalOffset);

        auto *copy = new BText(*source);
        copy->setHtml(paragraph);
        // Tested on the copy, where the markup is resolved: a paragraph of tags and blanks is
        // dropped before anything else holds it.
        if (copy->toPlainText().trimmed().isEmpty()) {
            delete copy;
            continue;
        }
        int size = 0;
        // Searches inside the paragraph, so the size comes from a span's style and not from that
        // of the paragraph tag. Without a match size stays 0 and the width is unchanged.
        const QRegularExpressionMatch sized = fontSize.match(match.captured(1));
        if (sized.hasMatch()) {
            size = wholeNumber(sized.captured(1));
            copy->setWidth(float(copy->width() + paragraphWidening(size)));
            copy->setTextWidth(copy->width());
        }
        const QPointF shift = paragraphShift(size, verticalOffset);
        // The shift is applied before the source's transform, in the text's own coordinates: under
        // a scale of 2 a shift of 23 moves the paragraph by 46.
        copy->setTransform(QTransform(sourceTransform).translate(shift.x(), shift.y()));
        if (!cell) {
            if (group)
                group->addObject(copy);
            else
                page->addObject(copy);
        }
        BPage::setObjectZValue(copy, source->zValue());
        copy->setLocked(source->isLocked());
        made.append(copy);
    }
    if (cell)
        return made; // the cell lets its text go once it holds the paragraphs
    // Copied before the source is given up. The id is handed on after that, so two objects don't
    // carry it at once.
    const QString id = source->objectId();
    if (group)
        group->deleteMember(source);
    else
        page->removeObject(source, true);
    // the first paragraph goes on under the text's id, so that a file read again names it alike
    if (!made.isEmpty())
        made.first()->setObjectId(id);
    return made;
}

// Passing the cell keeps splitTextIntoParagraphs from placing the copies or removing the text;
// both are done here.
void SvgCodec::splitCellTexts(Table *table, BPage *page)
{
    for (TableCell *cell : table->cells()) {
        BObject *text = cell->textItem();
        if (!text)
            continue;
        const QVector<BObject *> paragraphs = splitTextIntoParagraphs(text, page, nullptr, cell);
        // Nothing to replace it with, so the cell keeps its text.
        if (paragraphs.isEmpty())
            continue;
        // one paragraph stays a text: the cell lays a text out in its box, while a group it
        // scales to fit, which drew the text smaller than its size
        BObject *content = paragraphs.first();
        if (paragraphs.size() > 1) {
            auto *group = new BGroup;
            for (BObject *paragraph : paragraphs)
                group->addObject(paragraph);
            content = group;
        }
        // The cell must take the new content before the old text is deleted, or it would still
        // point to it.
        cell->setTextItem(content, false);
        const QString id = text->objectId();
        delete text;
        // With several paragraphs the id goes to the first text in the group, not to the group.
        paragraphs.first()->setObjectId(id);
    }
}
