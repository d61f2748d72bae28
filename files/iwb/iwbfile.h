#pragma once

#include "document/bobjectaction.h"
#include "files/iopages.h"
#include "files/sorvel/sorvelmedialist.h"
#include "files/svg/iriresolver.h"
#include "files/zip/zipfile.h"

#include <QList>
#include <QPair>
#include <QStringList>
#include <QTemporaryDir>

class BImage;
class QXmlStreamReader;
class QXmlStreamWriter;

// The IWB common file format (".iwb"): a zip package whose "content.xml" holds the pages as SVG,
// next to the media files they name. A bare XML document is read as well.
class IwbFile : public IOPages
{
    Q_OBJECT
public:
    explicit IwbFile(QObject *parent = nullptr);
    ~IwbFile() override;

    QByteArray readContent(const QString &password, QIODevice *device) override;
    bool generateContent(const QString &password, QIODevice *device) override;
    void parseContent(const QByteArray &content, bool clearDocument) override;

    static QString iwbNamespace() { return QStringLiteral("http://www.imsglobal.org/xsd/iwb_v1p0"); }
    // The namespace the program's older files declare; read as well, with their matrix order.
    static QString olderIwbNamespace() { return QStringLiteral("http://www.becta.org.uk/iwb"); }
    static QString svgNamespace() { return QStringLiteral("http://www.w3.org/2000/svg"); }
    static QString xlinkNamespace() { return QStringLiteral("http://www.w3.org/1999/xlink"); }

    // The temporary copy of a package entry, or an empty string when the package holds no such
    // entry (or there is no package): references never fall back to other files.
    QString extractEntry(const QString &name);

    // An element of the IWB vocabulary, by either namespace or by the prefix files give it.
    static bool isIwbElement(const QXmlStreamReader &reader);

private:
    void readIwbElement(QXmlStreamReader &reader);

    ZipFile m_zip;
};

// Media references of an IWB file: inside the package unless the file links them as external.
class IwbIriResolver : public IriResolver
{
public:
    IwbIriResolver(const QByteArray *content, IwbFile *file) : m_content(content), m_file(file) {}
    QString resolve(const QString &reference, const QString &objectId) override;
    QString targetPath(const QString &sourcePath, int objectType) override;

private:
    bool isInternal(const QString &objectId) const;

    const QByteArray *m_content;
    IwbFile *m_file;
};

// Writes one svg:page per page, its objects through the SVG object writer, and collects the media
// files the package must carry.
class IwbFile_SavePage : public BPageAction
{
public:
    explicit IwbFile_SavePage(QXmlStreamWriter *writer) : m_writer(writer), m_link(this) {}
    void visit(BPage *page) override;

    class SaveObjectAsIwbTag : public BObjectAction
    {
    public:
        explicit SaveObjectAsIwbTag(IwbFile_SavePage *owner) : m_owner(owner) {}
        void visit(BObject *object) override;

    private:
        IwbFile_SavePage *m_owner;
    };

    // Writes an object's link on its element; a link to a file of this computer names the
    // file's entry in the package, which goes in with the media.
    class SaveLink : public BObjectAction
    {
    public:
        explicit SaveLink(IwbFile_SavePage *owner) : m_owner(owner) {}
        void visit(BObject *object) override;

    private:
        IwbFile_SavePage *m_owner;
    };

    // The media files to package under their entry names, and the ids of the objects showing them.
    SorvelMediaList media;
    QStringList resourceIds;

private:
    void collectMedia(BObject *object, QList<QPair<BImage *, QString>> &fullPaths);
    // A picture whose file is gone is packaged from what the page shows.
    QString pictureFile(BImage *image);

    QXmlStreamWriter *m_writer;
    SaveLink m_link;
    QTemporaryDir m_pictures;
};
