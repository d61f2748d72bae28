/*
 * Runs a browser window around a web engine view. Buttons and the address line send commands to
 * the view, and its signals come back to the address line, the status row and the progress band.
 * The page leaves the window only as signals, either as a rendered picture or as its address, so
 * the receiver decides what happens to the document.
 */
#include "tools/presentation/browser/webviewwidget.h"

#include "app/platform/webengine.h"
#include "app/settings/settings.h"
#include "menus/dialogs/proxyauthdialog.h"
#include "tools/presentation/browser/progresslineedit.h"
#include "widgets/customdialogheader.h"
#include "widgets/keyboard/keyboard.h"

#include <QAuthenticator>
#include <QDebug>
#include <QFontMetrics>
#include <QLabel>
#include <QSizeGrip>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QtMath>

WebViewWidget::WebViewWidget(QWidget *parent) : CustomWidget(parent)
{
    // Has to come first: the lines after it use the buttons, header and layout, which are null
    // until then.
    buildForm();
    setButtonImages();
    // Must be read before the first updateScale, which overwrites the buttons' icon size with a
    // scaled one.
    m_baseIconSize = m_back->iconSize();
    updateScale();

    setCloseOnCtrlW(true);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setBackgroundColor(QColor(236, 240, 241));
    setBorder(true, QColor(38, 41, 47), 2);
    m_header->setMoveTarget(true, this);
    setTitle(QString());
    setStatusMessage(QString());
    Platform::webEngineGraphicsReady();
    m_view = new QWebEngineView(this);
    m_view->setObjectName(QStringLiteral("webView"));
    // Between the navigation row and the status row.
    m_mainLayout->insertWidget(1, m_view, 1);
    // A frameless window has no border to drag, so the grip is there for resizing. The unchecked
    // cast relies on the window's outer layout being a QVBoxLayout.
    static_cast<QVBoxLayout *>(layout())->addWidget(new QSizeGrip(this), 0, Qt::AlignRight | Qt::AlignBottom);
    setAttribute(Qt::WA_DeleteOnClose);
    // These settings are shared, so both attributes also reach other pages of the default profile
    // that do not override them.
    QWebEngineSettings *settings = QWebEngineSettings::defaultSettings();
    settings->setAttribute(QWebEngineSettings::ScrollAnimatorEnabled, true);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, true);

    // Comes after the view is created, because it connects to the view and to its page.
    makeConnections();
    Keyboard::instance()->addToMonitor(this, true);
}

WebViewWidget::~WebViewWidget() = default;

void WebViewWidget::makeConnections()
{
    connect(m_back, &QToolButton::clicked, this, &WebViewWidget::back);
    connect(m_forward, &QToolButton::clicked, this, &WebViewWidget::forward);
    connect(m_reload, &QToolButton::clicked, this, &WebViewWidget::reload);
    connect(m_home, &QToolButton::clicked, this, &WebViewWidget::home);
    // editingFinished comes on Enter and also when the line loses focus, so leaving the field
    // opens its address too.
    connect(m_url, &QLineEdit::editingFinished, this, &WebViewWidget::onUrlEditFinished);
    connect(m_view, &QWebEngineView::urlChanged, this, &WebViewWidget::onUrlChanged);
    // Bound to the page the view has now; a page set on the view later would need this connection
    // again.
    connect(m_view->page(), &QWebEnginePage::proxyAuthenticationRequired, this, &WebViewWidget::onProxyAuth);
    connect(m_takeShot, &QToolButton::clicked, this, &WebViewWidget::addScreenShootToDocument);
    connect(m_addLink, &QToolButton::clicked, this, &WebViewWidget::addWebPageLinkToDocument);
    connect(Settings::instance(), &Settings::scaleUpdateRequest, this, &WebViewWidget::updateScale);
    connect(m_header, &CustomDialogHeader::hideWidgetRequest, this, &QWidget::close);
    connect(m_view, &QWebEngineView::loadProgress, m_url, &ProgressLineEdit::setProgress);
}

QUrl WebViewWidget::homeUrl()
{
    return QUrl(QStringLiteral("http://www.wikipedia.org/"));
}

void WebViewWidget::openUrl(const QUrl &url)
{
    qDebug() << "----- open URL:" << url;
    m_view->setUrl(url);
}

void WebViewWidget::setStatusMessage(const QString &text)
{
    const QFontMetrics metrics(m_status->font());
    const int width = m_status->width();
    // Text wider than the label is shortened with an ellipsis and kept whole in the tooltip. The
    // width is measured at this moment, so resizing the window later does not refit the text.
    if (metrics.horizontalAdvance(text) > width) {
        m_status->setToolTip(text);
        m_status->setText(metrics.elidedText(text, Qt::ElideRight, width));
    } else {
        m_status->setText(text);
        // Removes the tooltip of an earlier, longer message.
        m_status->setToolTip(QString());
    }
}

void WebViewWidget::setTitle(const QString &text)
{
    QString title = tr("Web Browser");
    // An empty text leaves the plain name; "News" gives "Web Browser - News".
    if (!text.isEmpty())
        title += QStringLiteral(" - ") + text;
    m_header->setTitle(title);
}

void WebViewWidget::back()
{
    triggerPageAction(QWebEnginePage::Back);
}

void WebViewWidget::forward()
{
    triggerPageAction(QWebEnginePage::Forward);
}

void WebViewWidget::reload()
{
    triggerPageAction(QWebEnginePage::Reload);
}

void WebViewWidget::home()
{
    openUrl(homeUrl());
}

void WebViewWidget::triggerPageAction(QWebEnginePage::WebAction action, bool checked)
{
    m_view->page()->triggerAction(action, checked);
}

void WebViewWidget::onUrlEditFinished()
{
    // The page already shown stays as it is; only the status row changes.
    if (m_url->text().isEmpty()) {
        setStatusMessage(tr("Error, url is empty"));
        return;
    }
    // No web search: a bare host becomes an http address, an absolute path a file address.
    const QUrl url = QUrl::fromUserInput(m_url->text());
    openUrl(url);
    setStatusMessage(tr("Opening: %1").arg(url.toString()));
}

void WebViewWidget::onUrlChanged(const QUrl &url)
{
    const QString text = url.toString();
    setStatusMessage(tr("Loaded: %1").arg(text));
    // Rewriting equal text would move the cursor to the end for nothing. setText does not raise
    // editingFinished, so this update does not open the address again.
    if (m_url->text() != text)
        m_url->setText(text);
}

void WebViewWidget::onProxyAuth(const QUrl &requestUrl, QAuthenticator *auth, const QString &proxyHost)
{
    Q_UNUSED(requestUrl)
    Q_UNUSED(proxyHost)
    Settings *settings = Settings::instance();
    // Asked on every demand: the proxy may have refused what the settings hold.
    auto *dialog = new ProxyAuthDialog(settings->mainWidget());
    // exec waits in its own event loop, because the authenticator has to be filled before this
    // slot returns.
    const bool accepted = dialog->exec() == QDialog::Accepted;
    dialog->deleteLater();
    if (!accepted) {
        *auth = QAuthenticator();
        // A null authenticator tells the web engine to give up the authentication.
        return;
    }
    // The name and password come from the settings, not from the dialog, so an accepted dialog
    // must have stored them there by now.
    auth->setUser(settings->proxyUserName());
    auth->setPassword(settings->proxyPassword());
}

void WebViewWidget::addScreenShootToDocument()
{
    if (m_view->url().isEmpty())
        return;
    // The picture has the size of the view and so shows the visible part of the page, not its
    // whole length.
    QImage image(m_view->size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is cleared before anything is drawn on it.
    image.fill(Qt::transparent);
    m_view->render(&image, QPoint(0, 0), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    emit webScreen(image);
}

void WebViewWidget::addWebPageLinkToDocument()
{
    if (m_view->url().isEmpty())
        return;
    // Takes the address of the page in the view, not the text that may be half typed in the
    // address line.
    emit addWebPageObjectLink(m_view->url().toString());
}

void WebViewWidget::updateScale()
{
    const double scale = Settings::instance()->uiScale();
    // Adding 0.5 before the floor rounds to the nearest pixel: a base of 24 gives 31 at scale 1.3
    // (31.2) and 34 at 1.4 (33.6).
    const QSize size(qFloor(m_baseIconSize.width() * scale + 0.5),
                     qFloor(m_baseIconSize.height() * scale + 0.5));
    for (QToolButton *button : {m_back, m_forward, m_home, m_reload})
        button->setIconSize(size);
}
