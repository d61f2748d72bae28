#pragma once

#include <QObject>
#include <QStringList>

class QThread;
class ZipWrapperPrivate;

// Extracts a whole archive file into a folder on a worker thread. On the GUI thread the
// wrapper then emits errorExtraction (only on failure) and always finishedExtraction.
class ZipWrapper : public QObject
{
    Q_OBJECT
public:
    explicit ZipWrapper(QObject *parent = nullptr);
    // Waits for an extraction still running.
    ~ZipWrapper() override;

    void setFiles(const QString &archivePath, const QString &destination);
    void unpack();
    void requestFileNames(const QString &archivePath);

signals:
    void fileNames(const QStringList &names);
    void finishedExtraction();
    void errorExtraction();

private:
    void startWith(void (ZipWrapperPrivate::*slot)());

    ZipWrapperPrivate *m_worker;
    QThread *m_thread;
};
