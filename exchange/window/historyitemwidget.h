#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVariant>
#include <QWidget>

class QLabel;
class QTextEdit;
class QToolButton;

// One entry of the transfer history: a line with the file's name, its direction, the other side
// and the date, then the file's path, or the note and due date that travelled with it, a button
// that opens the file's folder and one that removes the entry, and a notice shortly before the
// due date of a received task.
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
    void setSent(bool sent);
    bool sent() const { return m_sent; }
    void setPeerType(int type) { m_peerType = type; }
    int peerType() const { return m_peerType; }
    void setTypeIcon(const QPixmap &icon);
    // Who the file went to or came from, and when: the first line of the entry says it with the
    // file's name and the direction.
    void setOtherSide(const QString &name);
    QString otherSide() const { return m_otherSide; }
    void setTransferred(const QDateTime &when);
    QDateTime transferred() const { return m_transferred; }
    QString summary() const;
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
    void showSummary();

    QLabel *m_typeIcon = nullptr;
    QLabel *m_summary = nullptr;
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
    QString m_otherSide;
    QDateTime m_transferred;
    int m_peerType = -1;
    int m_noticeIn = -1;
};
