#pragma once

#include "import/flipchart/item.h"
#include "import/flipchart/stylerun.h"

#include <QList>
#include <QSizeF>

namespace PrometheanImport {

// A piece of text as the flipchart's own renderer laid it out, with its place and rectangle.
struct SpanTextSegment
{
    QString text;
    double x = 0;
    double y = 0;
    qint32 left = 0;
    qint32 top = 0;
    qint32 right = -1;
    qint32 bottom = -1;
    qint32 runIndex = 0;
};

// A text element: its rich text, with "<br/>" put where the flipchart's own layout broke lines,
// and fitted into the element's box by lighter and then smaller fonts.
struct TextItem : Item
{
    TextItem(const FlipchartVertexPtr &element, const FlipchartVertexPtr &data);

    // The HTML for the board's text object.
    QString fitHtml() const;
    // The size of the HTML laid out as rich text in the default font, without a width limit.
    static QSizeF measure(const QString &html);

    QString html;
    QString imagePath;
    QList<StyleRun> styleRuns;
    QList<SpanTextSegment> spanTextSegments;

private:
    void readSegments(RecordFile &file);
    void writeDebugFiles(const QString &prefix, bool segments) const;
    void parseRichText();
    void insertLineBreaks();
};

} // namespace PrometheanImport
