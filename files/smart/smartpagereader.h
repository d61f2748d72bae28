#pragma once

#include "files/svg/svgcodec.h"

#include <QByteArray>
#include <QMap>
#include <QPixmap>
#include <QString>
#include <QVector>
#include <QXmlStreamReader>

#include <memory>

class BObject;
class BPage;
class PageBackground;
class QPainter;
class BPath;
class BSmartAnimation;
class SmartFile;

// Reads one page file of a SMART Notebook package into a page: the page's attributes, its
// background with hatches and pattern tiles, and its objects with SMART's own elements (ink
// strokes, file links, group links and locks, line markers, text paragraphs).
class SmartPageReader
{
public:
    SmartPageReader(SmartFile *file, BPage *page, const QByteArray &bytes);
    ~SmartPageReader();
    void read();
    // How the SVG codec reads SMART pages.
    SvgCodec::ReadingRules readingRules() const;

private:
    struct GroupEntry
    {
        QString shortcut;
        bool locked = false;
        BSmartAnimation *animation = nullptr;
    };

    // Header and background, in smartpagereader_background.cpp.
    void readHeader();
    void readBackground();
    void readBackgroundRect(const QXmlStreamAttributes &attributes, PageBackground &background,
                            SvgCodec &codec, const QMap<QString, QPixmap> &tiles, QPixmap &canvas,
                            bool &canvasUsed);
    QPixmap patternTile(QString content, const QSizeF &size) const;

    // Objects, in smartpagereader_objects.cpp.
    void readObjects();
    void readObjectToken();
    void startGroupEntry();
    bool endGroupEntry();
    void attributePass(BObject *object);
    void readTextSpan(bool start);
    void readToolPlacement(const QStringRef &name);
    void readAnimation(BObject *object);
    BObject *readFancyPen();
    void addPathInk(BPath *stroke, double width);
    void addMetafileInk(BPath *stroke, double width);
    BObject *readFileLink();
    // Tables, in smartpagereader_tables.cpp.
    BObject *readTable();
    QString resolvedLink(const QString &link) const;
    QString resolve(const QString &reference) const;

    SmartFile *m_file;
    BPage *m_page;
    QByteArray m_bytes;
    std::unique_ptr<SvgCodec> m_codec;
    QXmlStreamReader m_reader;
    BObject *m_current = nullptr;
    QString m_text;
    QVector<GroupEntry> m_groupStack;
    int m_depth = 0;
    QVector<int> m_groupDepths;
    QString m_pendingLink;
    bool m_pendingLock = false;
    int m_tspanDepth = 0;
};
