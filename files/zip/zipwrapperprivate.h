#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// Runs on the wrapper's worker thread: extracts one archive or lists its entries.
class ZipWrapperPrivate : public QObject
{
    Q_OBJECT
public:
    explicit ZipWrapperPrivate(QObject *parent = nullptr);

    // Set on the GUI thread before the worker thread starts, untouched while it runs.
    QString archivePath;
    QString destination;

    void extractFile(const QString &archive, const QString &folder);

public slots:
    void startUnpacking();
    void startFileNamesGet();

signals:
    void finishedExtraction();
    void fileNames(const QStringList &names);
    void errorExtraction();
};
