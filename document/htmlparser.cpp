/*
 * Cuts the HTML at each '<', then at quotes, then at semicolons, rewrites the pieces that hold a
 * point size and joins everything again with the same separators, so pieces without a font size
 * come back as they were.
 */
#include "document/htmlparser.h"

#include "app/settings/settings.h"

#include <QStringList>

HtmlParser::HtmlParser(QObject *parent) : QObject(parent) {}

HtmlParser::~HtmlParser() = default;

QString HtmlParser::scaleFontSizes(const QString &html, double sourceDpi) const
{
    return scaleFontSizes(html, sourceDpi, Settings::instance()->screenDpi());
}

QString HtmlParser::scaleFontSizes(const QString &html, double sourceDpi, double screenDpi)
{
    if (html.isEmpty())
        return html;
    // A source of 144 DPI on a 96 DPI screen gives 1.5, so 12pt becomes 18pt. A screen DPI of zero
    // or less gives factor 1 instead of a division by zero.
    const double factor = screenDpi > 0 ? sourceDpi / screenDpi : 1.0;
    const QString marker = QStringLiteral("font-size:");
    QStringList pieces = html.split(QLatin1Char('<'));
    for (QString &piece : pieces) {
        if (!piece.contains(marker))
            continue;
        QStringList quoted = piece.split(QLatin1Char('"'));
        for (QString &sub : quoted) {
            if (!sub.contains(QLatin1String("font-size")) || sub.contains(QLatin1String("px")))
                continue;
            QStringList parts = sub.split(QLatin1Char(';'));
            for (QString &part : parts) {
                if (!part.contains(QLatin1String("font-size")))
                    continue;
                QString number = part;
                number.remove(marker);
                number.remove(QLatin1String("pt"));
                const double size = number.trimmed().toDouble();
                // Written with six significant digits: 10pt at 128 to 96 DPI becomes 13.3333pt.
                part = marker + QString::number(size * factor, 'g', 6) + QLatin1String("pt");
            }
            sub = parts.join(QLatin1Char(';'));
        }
        piece = quoted.join(QLatin1Char('"'));
    }
    return pieces.join(QLatin1Char('<'));
}
