#pragma once

#include "files/iopages.h"

#include <QHash>

class BPage;

// Opens Promethean flipcharts (read only): extracts the container into an import folder under the
// application temp folder, links its entries into a graph, turns the graph into pages of the
// document and writes two diagnostic dumps of the graph beside the entries. The import folder is
// removed when the last page made from it is gone (the document was closed or replaced).
class PrometheanFile : public IOPages
{
public:
    explicit PrometheanFile(QObject *parent = nullptr);
    ~PrometheanFile() override;

    QByteArray readContent(const QString &password, QIODevice *device) override;
    bool generateContent(const QString &password, QIODevice *device) override;
    void parseContent(const QByteArray &content, bool clearDocument) override;

    // "PrometheanImport_" and the file's base name (up to its first '.') under the temp folder.
    static QString outputFolderFor(const QString &fileName);

private:
    struct Outcome
    {
        QList<BPage *> made; // none when the file could not be read
        int listed = 0;      // pages the file's index names
        int damaged = 0;     // entries that could not be read whole
        bool extracted = false;
    };
    Outcome import(const QString &outputFolder);
    // Tells the user when pages or parts of them did not come through.
    void reportIncomplete(const Outcome &outcome) const;
    void keepFolder(const QString &folder, const QList<BPage *> &pages);
    void releaseFolder(const QString &folder);

    QHash<QString, int> m_folderHolders; // import folder -> pages alive that were made from it
};
