#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <QWidget>

class QLabel;
class QTextEdit;
class QToolButton;

// One entry of the transfer history: the file's path, or the note and due date that travelled
// with it, a button that opens the file's folder and one that removes the entry, and a notice
// shortly before the due date of a received task.
class HistoryItemWidget : public QWidget
{
    Q_OBJECT

public:
    // A due date this close ahead, or closer, gets its notice.
    static constexpr int NoticeWindowSeconds = 3599;

    explicit HistoryItemWidget(QWidget *parent = nullptr);
    ~HistoryItemWidget() override;

    void setFilePath(const QString &path);
    QString filePath() const { return m_filePath; }
    // notices: remind the user of a received file's due date.
    void setMetaData(const QHash<QString, QVariant> &metaData, bool notices);
    QHash<QString, QVariant> metaData() const { return m_metaData; }
    void setSent(bool sent) { m_sent = sent; }
    bool sent() const { return m_sent; }
    void setPeerType(int type) { m_peerType = type; }
    int peerType() const { return m_peerType; }
    void setTypeIcon(const QPixmap &icon);
    // Seconds until the due notice shows; -1 when none is waiting.
    int secondsToNotice() const { return m_noticeIn; }
    // The folder the open button shows.
    QString folderToOpen() const;

private slots:
    void removeHistoryEntry();
    void openFile();
    void showDueNotify();

private:
    void scheduleDueNotice(const QDateTime &due);

    QLabel *m_typeIcon = nullptr;
    QWidget *m_filePathRow = nullptr;
    QLabel *m_filePathLabel = nullptr;
    QWidget *m_metaInfo = nullptr;
    QTextEdit *m_fileMessage = nullptr;
    QLabel *m_dueDate = nullptr;
    QToolButton *m_remove = nullptr;
    QToolButton *m_openFile = nullptr;
    QString m_filePath;
    QHash<QString, QVariant> m_metaData;
    bool m_sent = false;
    int m_peerType = -1;
    int m_noticeIn = -1;
};
