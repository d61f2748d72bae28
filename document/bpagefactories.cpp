// Factories with which importers put ready-made objects on a page. The path shapes (circle,
// ellipse, line, path, polygon, polyline, rectangle) and the image and media factories belong with
// their object kinds and are added there.
#include "document/bpage.h"

#include "document/btext.h"

#include <QFont>
#include <QFontMetricsF>

BObject *BPage::addText(const QRectF &rect, const QString &html, const QString &id)
{
    auto *text = new BText(rect.x(), rect.y(), rect.width(), rect.height(), html, id);
    addObject(text);
    return text;
}

BObject *BPage::addTextObject(const QString &content, const QString &id)
{
    const QFontMetricsF metrics{QFont()};
    const int width = int(metrics.horizontalAdvance(content));
    const int height = int(metrics.height());
    auto *text = new BText(0, 0, width, height, QString(), id);
    text->setPlainText(content);
    addObject(text);
    return text;
}
