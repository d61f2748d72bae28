#pragma once

#include <QFile>
#include <QHash>
#include <QNetworkReply>
#include <QObject>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QUrl>
#include <QVector>

class QNetworkAccessManager;
class QTreeWidgetItem;

// Fetches the data files of OCR languages into the settings folder's "tessdata", one language
// and one file at a time, and marks the languages' rows of the window's list as it goes.
class LanguageUpdater : public QObject
{
    Q_OBJECT

public:
    // A data file is never larger than this; a transfer that grows past it is stopped.
    static constexpr qint64 DefaultMaximumFileSize = 256ll * 1024 * 1024;

    explicit LanguageUpdater(QObject *parent = nullptr);
    ~LanguageUpdater() override;

    void download(QTreeWidgetItem *item);
    void cancelDownload(QTreeWidgetItem *item);
    bool isDownloading() const { return !m_queue.isEmpty(); }
    QString languageName(const QString &code) const;
    // The names of the files of a language, in download order.
    QStringList files(const QString &code) const;

    // Where the files are fetched from: the repository's address, ending with "/". Only this
    // server and https addresses are followed when it redirects.
    QUrl baseUrl() const { return m_baseUrl; }
    void setBaseUrl(const QUrl &url) { m_baseUrl = url; }
    static QUrl defaultBaseUrl();
    // The folder the files go to, ending with a separator.
    QString downloadFolder() const;
    void setDownloadFolder(const QString &folder) { m_folder = folder; }
    void setMaximumFileSize(qint64 bytes) { m_maximumSize = bytes; }

    QHash<QString, QString> languages;

signals:
    void remoteLanguageList(QHash<QString, QString> langs);
    void onFinished();

private slots:
    void readyRead();
    void finished();
    void downloadProgress(qint64 rec, qint64 total);
    void error(QNetworkReply::NetworkError err);

private:
    void processQueue();
    void startNextLanguage();
    void startDownload(const QUrl &url);
    void reportError(const QString &message);
    void clearProgress(QTreeWidgetItem *item);
    bool followable(const QUrl &target) const;
    void failTransfer(const QString &reason);

    QNetworkAccessManager *m_manager = nullptr;
    QNetworkReply *m_reply = nullptr;
    QFile *m_file = nullptr;
    qint64 m_expectedSize = 0;
    bool m_cancelled = false;
    QHash<QString, QStringList> m_files;
    QVector<QTreeWidgetItem *> m_queue;
    QStringList m_pending;
    // The file's own name, from the table, whatever address serves it.
    QString m_fileName;
    QUrl m_baseUrl;
    QString m_folder;
    bool m_tooLarge = false;
    qint64 m_maximumSize = DefaultMaximumFileSize;
};

// Paints the download progress kept in a row's status cell as a bar.
class LangListProgressDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
};
