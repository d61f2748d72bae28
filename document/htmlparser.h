#pragma once

#include <QObject>

// Rewrites the point font sizes of rich text made on a screen of another pixel density, so the
// text keeps its pixel size. Pure string splitting; the HTML is not parsed.
class HtmlParser : public QObject
{
    Q_OBJECT
public:
    explicit HtmlParser(QObject *parent = nullptr);
    ~HtmlParser() override;

    // Every point size is multiplied by sourceDpi / the local screen DPI; pixel sizes stay.
    QString scaleFontSizes(const QString &html, double sourceDpi) const;
    static QString scaleFontSizes(const QString &html, double sourceDpi, double screenDpi);
};
