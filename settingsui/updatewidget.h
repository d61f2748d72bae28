#pragma once

#include "app/update/appupdate.h"
#include "widgets/customwidget.h"

#include <QPointer>

class CustomProgressBar;
class QFrame;
class QLabel;
class QStackedWidget;
class QTextEdit;

// The "Update" page of the settings dialog: the update checker's state with an icon and a text,
// the buttons that check, download and install, the new version's description and the download's
// progress. Installing at once first offers to save the open document.
class UpdateWidget : public CustomWidget
{
    Q_OBJECT

public:
    explicit UpdateWidget(QWidget *parent = nullptr);

    AppUpdate::Status status() const { return m_status; }

signals:
    void showUpdateWidgetRequest();
    void closeUpdateWidgetRequest();

public slots:
    void updateScale();

private slots:
    void setStatusInfo(AppUpdate::Status status, const QString &text);
    void setStatusInfo(AppUpdate::Status status);
    void updateProgress(qint64 received, qint64 total);
    void installUpdate();
    void changePage();
    void saveAndInstallNow();
    void installNow();
    void saveFinished(bool saved);

private:
    void buildStatusPage();
    void buildDetailsPage();
    void buildSavePage();
    void buildButtons();
    QFrame *buttonRow(const QString &name, CustomWidget *&left, const QString &leftName,
                      const QString &leftText, CustomWidget *&right, const QString &rightName,
                      const QString &rightText);
    void setStatusIcon(const QString &path);

    QStackedWidget *m_stack = nullptr;
    QWidget *m_statusPage = nullptr;
    QWidget *m_detailsPage = nullptr;
    QWidget *m_savePage = nullptr;
    CustomWidget *m_logo = nullptr;
    CustomWidget *m_title = nullptr;
    QLabel *m_description = nullptr;
    CustomWidget *m_icon = nullptr;
    CustomWidget *m_showDetails = nullptr;
    QTextEdit *m_details = nullptr;
    CustomWidget *m_hideDetails = nullptr;
    QLabel *m_question = nullptr;
    CustomWidget *m_buttons = nullptr;
    QFrame *m_frameUpdate = nullptr;
    QFrame *m_frameInstall = nullptr;
    QFrame *m_frameSave = nullptr;
    CustomWidget *m_check = nullptr;
    CustomWidget *m_update = nullptr;
    CustomWidget *m_installLater = nullptr;
    CustomWidget *m_installNow = nullptr;
    CustomWidget *m_discard = nullptr;
    CustomWidget *m_save = nullptr;
    CustomProgressBar *m_progress = nullptr;
    QLabel *m_progressLabel = nullptr;
    // The receiver of the Save choice; its save dialog reports through documentSaveFinished(bool).
    QPointer<QWidget> m_mainWindow;
    AppUpdate::Status m_status = AppUpdate::UpToDate;
};
