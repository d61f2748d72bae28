#pragma once

#include "classroom/uifileinfo.h"
#include "exchange/window/historyfile.h"

#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class CustomCheckBox;
class CustomWidget;
struct FilePeerInfo;
class QDropboxAccount;
class QHBoxLayout;
class QModelIndex;
struct QueueItem;
class QCheckBox;
class QDateTimeEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QSizeGrip;
class QSpinBox;
class QSplitter;
class QStackedWidget;
class QTextEdit;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class WindowHeader;

// The one window of the file exchange: the send and receive queues, the send page where files
// and recipients are chosen, the history of finished transfers and the local settings. Shown as
// a frameless window of its own, or embedded into the teacher's class panel. The transports
// write into its rows and hand each row back through fileSendToPeer or fileReceivedFromPeer when
// its transfer ended.
class FileExchangeWidget : public QWidget
{
    Q_OBJECT

public:
    enum Page {
        QueuePage = 0,
        SendPage = 1,
        HistoryPage = 2,
        SettingsPage = 3,
        DropBoxLogInPage = 4,
        FileManagerPage = 5
    };

    // The window, made on the first call with the given parent; later calls ignore the parent.
    static FileExchangeWidget *instance(QWidget *parent = nullptr);
    ~FileExchangeWidget() override;

    // Into a panel (a plain child, no title bar), or back to a window of its own.
    void embedInto(QWidget *parent);
    bool isEmbedded() const { return m_embedded; }
    // Who shows the window when a page is asked for; without one it shows itself.
    void setPresenter(std::function<void(FileExchangeWidget *)> presenter)
    {
        m_presenter = std::move(presenter);
    }
    void showPage(int page);
    void setPeerType(int type);
    int peerType() const { return m_peerType; }
    bool isConfirmationRequired() const;
    // This program sends as the class's teacher: the receive size limit does not hold its files.
    void setSendsAsTeacher(bool teacher) { m_sendsAsTeacher = teacher; }
    bool sendsAsTeacher() const { return m_sendsAsTeacher; }
    QTreeWidget *peerList() const { return m_peerList; }
    QTreeWidget *sendQueue() const { return m_sendQueue; }
    QTreeWidget *receiveQueue() const { return m_receiveQueue; }
    QListWidget *historyList() const { return m_history; }
    QStackedWidget *pages() const { return m_stackedWidget; }
    QTreeWidgetItem *addNewReceiveItem(int type, const QString &address, const QString &name,
                                       const QString &fileName);
    void removeHistoryEntry(QWidget *entry);
    void clearHistory();
    // The files chosen for sending, as the file dialog gives them.
    void chooseFiles(const QStringList &files);
    QStringList chosenFiles() const { return m_chosenFiles; }
    QString historyFilePath() const;

    // The Dropbox pages, as the Dropbox logic fills them (fileexchangewidget_dropbox.cpp).
    void clearRemoteFileList();
    void addRemoteFileItem(const QString &size, const QString &name, bool isDir);
    QTreeWidgetItem *remoteFileItem(const QModelIndex &index) const;
    void showAccountInfo(const QDropboxAccount &account);
    void addPathItem(const QString &name);
    QTreeWidget *remoteFileList() const { return m_remoteFileList; }
    QStackedWidget *dropBoxAccountPages() const { return m_dropBoxAccount; }
    QStringList pathItems() const;

    static QString formatSize(qint64 bytes);
    static QString peerTypeName(int type);
    QPixmap peerTypeIcon(int type) const;

signals:
    void sendFileToLocalPeer(FilePeerInfo *filePeerInfo);
    void fileSendToPeer(QTreeWidgetItem *item);
    void fileReceivedFromPeer(QTreeWidgetItem *item);
    void receivingFiles(bool receiving);
    void sendFileToDropBox(QueueItem *item);
    void signIntoDropBox(QString email, QString password, bool saveAuth);
    void signOutFromDropBox();
    void fileDoubleClicked(QModelIndex index);
    void clickedParentDir(QString path);

public slots:
    void addFileToQueue(UiFileInfo filePeerInfo);
    void peerLeft(QString peerId);

private slots:
    void updateScale();
    void switchPage();
    void sendFileUiUpdate(int type);
    void chooseFile();
    void closeWindow();
    void addToQueue();
    void onFileSendToPeer(QTreeWidgetItem *item);
    void onFileSendAbort(QTreeWidgetItem *item);
    void onFileReceivedFromPeer(QTreeWidgetItem *item);
    void sendAbort();
    void sendPauseToggle();
    void sendMoveUp();
    void sendMoveDown();
    void receiveAbort();
    void receiveAcceptFiles();
    void receiveRejectFiles();
    void toggleQueueLayout();
    void getSavePath();
    void notifyAboutDueDate(bool checked);
    void maxFileSendSizeChanged(int value);
    void speedLimitChanged(int value);
    void requireConfirmToggled(bool checked);
    void udpToggled(bool checked);
    void udpMulticastToggled(bool checked);
    void clearSendInfo();
    void onReceiveQueueItemChanged();
    void signIn();
    void signOut();
    void onClickedParentDir();
    void savePathEditFinished();
    void dbFileOverwriteChanged(bool checked);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit FileExchangeWidget(QWidget *parent);

    // The form (fileexchangewidget_form.cpp)
    void buildForm();
    QWidget *buildQueuePage();
    QWidget *buildSendPage();
    QWidget *buildHistoryPage();
    QWidget *buildSettingsPage();
    QWidget *buildDropBoxLogInPage();
    QWidget *buildFileManagerPage();
    void connectDropBoxSignals();
    void loadDropBoxSettings();
    void storeDropBoxSettings();
    void startDropBoxSend(QTreeWidgetItem *row);
    void clearPathItems(int keep);
    static QueueItem *queueItemOf(const QTreeWidgetItem *row);
    CustomWidget *makeButton(const QString &name, const QString &text, QWidget *parent = nullptr);
    QTreeWidget *makeQueue(const QString &name, const QStringList &headers);
    void styleActionButton(CustomWidget *button, const QString &icon, const QString &activeIcon);
    void connectSignals();

    // Pages and the send page (fileexchangewidget.cpp)
    void updateFileSizeLabel();
    void showChosenFiles();
    void placeOnScreen();
    // The pictures of the kinds of peer, at the size given (their own when it is not valid).
    void loadPeerTypeIcons(const QSize &size);
    // The pictures of a folder and a file in the Dropbox list, likewise.
    void loadFileKindIcons(const QSize &size);

    // The queues (fileexchangewidget_queue.cpp)
    void updatePeerSelection(const QString &address);
    bool isTooLarge(const QString &path) const;
    void enqueueSend(UiFileInfo request);
    QTreeWidgetItem *newSendItem(const UiFileInfo &request);
    void startQueue();
    bool removeWaitingRow(QTreeWidgetItem *item);
    void startSend(QTreeWidgetItem *row);
    void startPeerSend(QTreeWidgetItem *row, bool startJob);
    void startUdpJob(int jobId);
    void startTcpJob(int jobId);
    void confirmReceive(bool accept);
    QList<QTreeWidgetItem *> selectedRows(QTreeWidget *tree) const;
    static FilePeerInfo *recordOf(const QTreeWidgetItem *row);

    // The history (fileexchangewidget_history.cpp)
    void addHistoryEntry(QTreeWidgetItem *row, bool sent);
    void addEntry(const HistoryFile::Record &record);
    void readHistory();
    void writeHistory();

    // The settings page and the scale (fileexchangewidget_settings.cpp)
    void loadSettings();
    void storeSettings();
    void scaleFonts(double factor);
    void fitToText(CustomWidget *button);
    // The page buttons' widths, and a caption size at which every caption is whole.
    void sizePageButtons();
    void fitPageCaptions();
    int pageCaptionPixels() const;
    static int pageCaptionAir(const CustomWidget *button);

    QSizeGrip *m_sizeGrip = nullptr;
    QStringList m_chosenFiles;
    QString m_senderName;
    int m_peerType = PT_LOCAL;
    QString m_lastSaveDir;
    QPixmap m_p2pIcon;
    QPixmap m_dropBoxIcon;
    QPixmap m_googleDriveIcon;
    QPixmap m_iCloudIcon;
    QPixmap m_directoryIcon;
    QPixmap m_fileIcon;
    int m_udpJobCounter = 0;
    int m_tcpJobCounter = 0;
    bool m_sendsAsTeacher = false;
    bool m_firstShow = true;
    bool m_embedded = false;
    QPointer<QWidget> m_homeParent;
    std::function<void(FileExchangeWidget *)> m_presenter;

    // The form's widgets
    WindowHeader *m_header = nullptr;
    QWidget *m_content = nullptr;
    QStackedWidget *m_stackedWidget = nullptr;
    QList<CustomWidget *> m_pageButtons;
    CustomWidget *m_queueButton = nullptr;
    CustomWidget *m_sendFileButton = nullptr;
    CustomWidget *m_historyButton = nullptr;
    CustomWidget *m_settingsButton = nullptr;
    QList<CustomWidget *> m_queueActions;
    QSplitter *m_queueSplitter = nullptr;
    QTreeWidget *m_sendQueue = nullptr;
    QTreeWidget *m_receiveQueue = nullptr;

    QLabel *m_fileSendType = nullptr;
    QLineEdit *m_filePath = nullptr;
    CustomWidget *m_chooseFile = nullptr;
    QLabel *m_fileSizeData = nullptr;
    QWidget *m_additionalData = nullptr;
    QCheckBox *m_dueDate = nullptr;
    QDateTimeEdit *m_dueDateTime = nullptr;
    QCheckBox *m_annotation = nullptr;
    QTextEdit *m_annotationText = nullptr;
    QWidget *m_peerListBox = nullptr;
    QTreeWidget *m_peerList = nullptr;
    CustomWidget *m_clearField = nullptr;
    CustomWidget *m_addToQueue = nullptr;

    CustomWidget *m_clearHistory = nullptr;
    CustomCheckBox *m_notifyAboutDueDate = nullptr;
    QListWidget *m_history = nullptr;

    QCheckBox *m_requireConfirmation = nullptr;
    QSpinBox *m_maxFileSize = nullptr;
    QSpinBox *m_speedLimit = nullptr;
    QLineEdit *m_fileSavePath = nullptr;
    QToolButton *m_selectSaveDir = nullptr;
    QGroupBox *m_udp = nullptr;
    QCheckBox *m_udpBroadcast = nullptr;
    QCheckBox *m_udpMulticast = nullptr;
    QSpinBox *m_udpPort = nullptr;
    QLineEdit *m_multicastIp = nullptr;
    QSpinBox *m_udpTtl = nullptr;

    CustomWidget *m_dropBoxLogInButton = nullptr;
    CustomWidget *m_dropBoxFilesButton = nullptr;
    QStackedWidget *m_dropBoxAccount = nullptr;
    CustomWidget *m_signInDropBox = nullptr;
    CustomWidget *m_signOutDropBox = nullptr;
    CustomCheckBox *m_autoAuthDropBox = nullptr;
    CustomCheckBox *m_overwriteOnDownload = nullptr;
    QLabel *m_dbDisplayName = nullptr;
    QLabel *m_dbSpaceTotal = nullptr;
    QLabel *m_dbSpaceNormal = nullptr;
    QLabel *m_dbSpaceShared = nullptr;
    QLabel *m_dbFreeSpace = nullptr;
    QLabel *m_dbEmail = nullptr;
    QLineEdit *m_dropBoxSavePath = nullptr;
    QToolButton *m_pickDropBoxSavePath = nullptr;
    QHBoxLayout *m_remotePathLayout = nullptr;
    QTreeWidget *m_remoteFileList = nullptr;
    CustomWidget *m_sendFileToDropBox = nullptr;
};
