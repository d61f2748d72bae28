#include "files/svg/applytextstyles.h"

#include "document/btext.h"

#include <QAbstractTextDocumentLayout>
#include <QDebug>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

QString ApplyTextStyles::applyStyles(QString markup, const QMap<QString, QString> &styles,
                                     const QString &objectId)
{
    int at = markup.indexOf(QLatin1Char('#'));
    while (at >= 0) {
        const int end = markup.indexOf(QLatin1Char('>'), at);
        if (end < 0)
            break;
        const QString name = markup.mid(at + 1, end - at - 1);
        const auto it = styles.constFind(name);
        if (it == styles.constEnd()) {
            qWarning(
                "BText object (id=%s) contains style named #%s but given styles map does not have such style",
                qPrintable(objectId), qPrintable(name));
            at = markup.indexOf(QLatin1Char('#'), end + 1);
            continue;
        }
        // One reference at a time: a later one stands behind declarations put in before it,
        // which may hold a "#" of their own (a colour).
        const QString style = QLatin1Char('"') + it.value().trimmed() + QLatin1String("\">");
        markup.replace(at, end - at + 1, style);
        at = markup.indexOf(QLatin1Char('#'), at + style.size());
    }
    return markup;
}

void ApplyTextStyles::visit(BObject *object)
{
    auto *text = dynamic_cast<BText *>(object);
    if (!text || !m_styles)
        return;
    const QString markup = applyStyles(text->property("html-src").toString(), *m_styles, text->objectId());
    const bool onBaseline = text->property(baselineProperty).isValid();
    if (onBaseline) {
        text->setWidth(0);
        text->setTextWidth(-1);
    }
    text->setHtml(markup);
    text->setProperty("styled-html-src", markup);
    if (onBaseline)
        placeOnBaseline(text);
}

void ApplyTextStyles::placeOnBaseline(BText *text)
{
    const QString anchor = text->property(baselineProperty).toString();
    text->setProperty(baselineProperty, QVariant());
    QTextDocument *document = text->document();
    const QTextBlock block = document->firstBlock();
    QTextLayout *layout = block.layout();
    if (!layout || layout->lineCount() == 0)
        return;
    const QTextLine line = layout->lineAt(0);
    const QPointF blockTop = document->documentLayout()->blockBoundingRect(block).topLeft();
    double x = blockTop.x() + line.x();
    if (anchor == QLatin1String("middle"))
        x += line.naturalTextWidth() / 2;
    else if (anchor == QLatin1String("end"))
        x += line.naturalTextWidth();
    const double y = blockTop.y() + line.y() + line.ascent();
    // the move comes first, inside the text's own transform
    text->setTransform(QTransform::fromTranslate(-x, -y) * text->transform());
}
