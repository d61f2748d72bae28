#pragma once

#include "document/bobjectaction.h"
#include "files/iopages.h"
#include "files/zip/zipfile.h"

#include <QMap>
#include <QPixmap>
#include <QString>

class QXmlStreamReader;
class SmartFile;

// Turns the "page://" links read from a package into links to page indexes of the document.
class ApplyPageShortcuts : public BObjectAction
{
public:
    explicit ApplyPageShortcuts(SmartFile *file) : m_file(file) {}
    ~ApplyPageShortcuts() override;
    void visit(BObject *object) override;

private:
    SmartFile *m_file;
};

// SMART Notebook packages (".notebook"; ".gallery" and ".galleryitem" are read only): a zip of one
// SVG document per page, the media, a preview and an IMS content-packaging manifest.
class SmartFile : public IOPages
{
    Q_OBJECT
public:
    explicit SmartFile(QObject *parent = nullptr);
    ~SmartFile() override;

    QByteArray readContent(const QString &password, QIODevice *device) override;
    bool generateContent(const QString &password, QIODevice *device) override;
    void parseContent(const QByteArray &content, bool clearDocument) override;

    // Galleries nested deeper than this are left out, so a package naming itself ends.
    static constexpr int maxNestingDepth = 4;

    // Reads one page file of the package into the page.
    void readPage(BPage *page, const QByteArray &bytes);

    const QMap<QString, int> &pageIndexes() const { return m_pageIndexes; }
    ZipFile *zip() { return &m_zip; }
    bool isGallery() const;
    // Whether the package comes from the program's earlier writer, which put the second and third
    // "matrix" numbers the other way round (its newer one writes no matrix).
    bool hasTransposedMatrices() const { return m_ownSource; }
    // Whether the package says the program wrote it (its earlier writer included).
    bool isOwnPackage() const { return m_ownSource; }
    // The manifest's "filesource" of the packages the program writes.
    static QString ownFileSource() { return QStringLiteral("Kestrovi"); }

    // The marker shapes of line ends, by the name a marker reference holds.
    static const QMap<QString, QPainterPath> &smartMarkerShapes();
    static QString markerName(const QString &reference);

private:
    void readOrganization(QXmlStreamReader &reader);
    void readPageList(QXmlStreamReader &reader);
    void readGroupResource(QXmlStreamReader &reader, const QString &itemKey);
    void readNestedPackage(const QString &href);
    void loadPage(const QString &href, const QString &group);

    QMap<QString, QString> m_itemReferences;
    QMap<QString, QString> m_groupTitles;
    QMap<QString, QString> m_pageGroups;
    ZipFile m_zip;
    QMap<QString, int> m_pageIndexes;
    ApplyPageShortcuts *m_shortcutVisitor;
    bool m_hasPageGroups = false;
    bool m_ownSource = false;
    int m_depth = 0;
};
