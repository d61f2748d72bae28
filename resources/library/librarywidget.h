#pragma once

#include "resources/library/libraryupdate.h"
#include "widgets/customwidget.h"

class CustomProgressBar;
class QGridLayout;
class QLabel;
class QStackedWidget;
class QTextEdit;

// The library page of the settings window: what the clip-art library update is doing (a status
// icon and text, a progress bar), the installed version and date, the release notes on a second
// page, and the two buttons that start an update. Built with its page as parent; it needs
// nothing more from its host.
class LibraryWidget : public CustomWidget
{
    Q_OBJECT
public:
    explicit LibraryWidget(QWidget *parent = nullptr);

    QLabel *description() const { return m_description; }
    CustomWidget *statusIcon() const { return m_icon; }
    CustomProgressBar *progressBar() const { return m_progressBar; }
    QStackedWidget *stackedWidget() const { return m_stackedWidget; }
    QTextEdit *textDetails() const { return m_textDetails; }
    CustomWidget *buttonGetLibrary() const { return m_buttonGetLibrary; }
    CustomWidget *buttonUpdateAnyway() const { return m_buttonUpdateAnyway; }
    CustomWidget *buttonDetails() const { return m_buttonDetails; }
    CustomWidget *buttonHideDetails() const { return m_buttonHideDetails; }
    // The resource path of the status picture shown last.
    QString statusPicture() const { return m_statusPicture; }

public slots:
    void setStatusInfo(LibraryUpdate::Status status, const QString &text = QString());
    void updateProgress(qint64 value, qint64 max);
    void showDetails();
    void updateScale();

private:
    void buildForm();
    void setStatusPicture(const QString &path);

    QGridLayout *m_mainLayout = nullptr;
    QStackedWidget *m_stackedWidget = nullptr;
    QWidget *m_page = nullptr;
    QWidget *m_page2 = nullptr;
    CustomWidget *m_libraryLogo = nullptr;
    QLabel *m_description = nullptr;
    CustomWidget *m_icon = nullptr;
    CustomProgressBar *m_progressBar = nullptr;
    CustomWidget *m_buttonDetails = nullptr;
    CustomWidget *m_buttonHideDetails = nullptr;
    CustomWidget *m_showDetailsIcon = nullptr;
    QTextEdit *m_textDetails = nullptr;
    CustomWidget *m_widgetButtons = nullptr;
    CustomWidget *m_buttonGetLibrary = nullptr;
    CustomWidget *m_buttonUpdateAnyway = nullptr;
    QString m_statusPicture;
};
