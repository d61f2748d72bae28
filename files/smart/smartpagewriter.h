#pragma once

#include "document/bobjectaction.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class BGroup;
class BImage;
class BPath;
class BSmartAnimation;
class SmartIriResolver;
class SvgCodec;
class Table;
class ZipFile;
class QXmlStreamWriter;

// Writes every page of a document as one SVG document of a SMART Notebook package and collects the
// media files the package must carry.
class SmartFile_SavePage : public BPageAction
{
public:
    SmartFile_SavePage(ZipFile *zip, SmartIriResolver *resolver, SvgCodec *codec);
    ~SmartFile_SavePage() override;
    void visit(BPage *page) override;

    QStringList pages;

    // Adds the SMART attributes to the element just opened.
    class SmartFile_CustomSaving : public BObjectAction
    {
    public:
        QXmlStreamWriter *writer = nullptr;
        SmartIriResolver *resolver = nullptr;
        void visit(BObject *object) override;

    private:
        void writeLink(const QString &link);
        void writeAnimation(const BSmartAnimation *animation);
        void writeMarkers(const BPath *path);
    };

    // Writes one object by its kind, and through it the members of groups.
    class SmartFile_SaveObject : public BObjectAction
    {
    public:
        explicit SmartFile_SaveObject(SmartFile_SavePage *owner) : m_owner(owner) {}
        void visit(BObject *object) override;

    private:
        void writeFancyPen(BPath *stroke);
        void writePicture(BImage *image);
        void writeRendered(BObject *object);
        // In smartpagewriter_table.cpp.
        void writeTable(Table *table);
        BGroup *splitLine(BPath *line);

        SmartFile_SavePage *m_owner;
    };

    // The page text as stored: groups as "g" elements, text breaks as spans, sizes without "pt".
    static QString rewritten(QString text);

private:
    void writeBackground(BPage *page);
    void writeTools(BPage *page);

    ZipFile *m_zip;
    SmartIriResolver *m_resolver;
    SvgCodec *m_codec;
    QXmlStreamWriter *m_writer = nullptr;
    SmartFile_CustomSaving m_custom;
    SmartFile_SaveObject m_saveObject;
    QList<BGroup *> m_temporaryGroups;
    // Background pictures, each page's in a folder of its own, so that no page takes another's.
    QTemporaryDir m_backgrounds;
    int m_counter = 0;
    int m_tableParts = 0; // the "st_id" of the page's table parts
};
