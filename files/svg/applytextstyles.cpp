#include "files/svg/applytextstyles.h"

#include "document/btext.h"

#include <QDebug>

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
    text->setHtml(markup);
    text->setProperty("styled-html-src", markup);
}
