#pragma once

#include "widgets/customwidget.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <QUrl>
#include <QWebEnginePage>

class CustomDialogHeader;
class ProgressLineEdit;
class QAuthenticator;
class QHBoxLayout;
class QLabel;
class QToolButton;
class QVBoxLayout;
class QWebEngineView;

// A small browser over the board: shows a web page and hands it to the document as a picture or
// as a link that reopens it here. Every request opens a window of its own; closing deletes it.
class WebViewWidget : public CustomWidget
{
    Q_OBJECT

public:
    explicit WebViewWidget(QWidget *parent = nullptr);
    ~WebViewWidget() override;

    Q_INVOKABLE void openUrl(const QUrl &url);
    void setStatusMessage(const QString &text);
    void setTitle(const QString &text);

    QWebEngineView *webView() const { return m_view; }
    ProgressLineEdit *urlEdit() const { return m_url; }
    QLabel *statusLabel() const { return m_status; }
    CustomDialogHeader *header() const { return m_header; }
    // The address the home button opens.
    static QUrl homeUrl();

signals:
    void webScreen(QImage img);
    void addWebPageObjectLink(QString url);

public slots:
    void back();
    void forward();
    void reload();
    void home();
    void onUrlEditFinished();
    void onUrlChanged(const QUrl &url);
    void onProxyAuth(const QUrl &requestUrl, QAuthenticator *auth, const QString &proxyHost);
    void addScreenShootToDocument();
    void addWebPageLinkToDocument();
    void updateScale();
    void triggerPageAction(QWebEnginePage::WebAction action, bool checked = false);

private:
    void buildForm();
    QToolButton *navigationButton(QHBoxLayout *row, const char *name);
    void setButtonImages();
    void makeConnections();

    CustomDialogHeader *m_header = nullptr;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_mainLayout = nullptr;
    QToolButton *m_back = nullptr;
    QToolButton *m_forward = nullptr;
    QToolButton *m_reload = nullptr;
    QToolButton *m_home = nullptr;
    ProgressLineEdit *m_url = nullptr;
    QToolButton *m_takeShot = nullptr;
    QToolButton *m_addLink = nullptr;
    QLabel *m_status = nullptr;
    QWebEngineView *m_view = nullptr;
    // The navigation buttons' icon size before any scaling: a new scale is applied to it, so
    // successive changes do not multiply on each other.
    QSize m_baseIconSize;
};
