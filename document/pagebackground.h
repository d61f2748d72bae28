#pragma once

#include "document/bproperties.h"

#include <QColor>
#include <QGradient>
#include <QPixmap>
#include <QString>

// How the board paints a page behind its objects.
enum class BgType : qint16 { STRETCHED = 0, STRETCHED_FORCED = 1, TILED = 2, UNTRANSFORMED = 3, CENTER = 4 };

QDebug operator<<(QDebug debug, BgType type);

// Where a background map came from decides whether a file path in it may be opened.
enum class PathPolicy {
    AnyPath,     // settings and the program's own values
    MediaFolder, // documents: only paths inside the document's media folder
    NoPaths      // maps from classroom peers: embedded data only
};

class PageBackground
{
public:
    PageBackground();

    QColor color;
    QGradient gradient; // type NoGradient when there is none
    QPixmap pixmap;
    QString pixmapPath;
    qint16 placement = qint16(BgType::TILED);

    BProperties toProperties() const;
    // Applies the five background keys of the map in the map's order; other keys are ignored.
    void fromProperties(const BProperties &map, PathPolicy policy = PathPolicy::AnyPath,
                        const QString &mediaFolder = QString());

    QString toBase64() const;
    void fromBase64(const QString &text);

    static QString gradientToString(const QGradient &gradient);
    static QString colorToString(const QColor &color);

private:
    bool loadPixmapPath(const QString &path, PathPolicy policy, const QString &mediaFolder);
    // The PNG text of pixmap, made again only when pixmap is another picture.
    QString pixmapText() const;

    // Every page change writes the map of every page; encoding a page-sized picture each time
    // takes tens of milliseconds per page.
    mutable QString _pixmapText;
    mutable qint64 _pixmapTextKey = 0; // the key of a null pixmap, whose text is empty
};

Q_DECLARE_METATYPE(PageBackground)
