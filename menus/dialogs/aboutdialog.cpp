/*
 * Keeps one about box through a guarded pointer, builds it when instance() finds none and drops it
 * when it is closed. The constructor creates the children and leaves their sizes and places to
 * updateScale, which also answers later scale changes. showWidget centres the box anew before
 * showing it.
 */
#include "menus/dialogs/aboutdialog.h"

#include "app/settings/settings.h"

#include <QDesktopServices>
#include <QLabel>
#include <QPointer>
#include <QUrl>

#include <cmath>

namespace {
// QPointer turns null by itself when the box is destroyed, for example along with its parent, so
// instance() then builds a new one.
QPointer<AboutDialog> s_about;
const char *const kSplash = ":/splash/icons/appSplash/splashTeacher.png";
} // namespace

AboutDialog *AboutDialog::instance(QWidget *parent)
{
    if (!s_about)
        s_about = new AboutDialog(parent);
    return s_about;
}

AboutDialog *AboutDialog::existing()
{
    return s_about;
}

QString AboutDialog::helpPageUrl()
{
    return QStringLiteral("https://www.lumora-teacher.example/help");
}

AboutDialog::AboutDialog(QWidget *parent) : CustomWidget(parent)
{
    setObjectName(QStringLiteral("AboutDialog"));
    setMovable(true, true, true, false);
    setWindowFlags(windowFlags() | Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    m_splash = QPixmap(QLatin1String(kSplash));
    // The size must be set before the move below, which centres by rect().
    resize(m_splash.size());
    if (parent)
        move(parent->mapToGlobal(parent->rect().center()) - rect().center());
    setBackgroundImages(m_splash, QPixmap(), Qt::IgnoreAspectRatio);

    m_close = new CustomWidget(this);
    m_close->setObjectName(QStringLiteral("closeButton"));
    m_close->setIconPaths(QStringLiteral(":/icons/icons/Settings/Remove.png"),
                          QStringLiteral(":/icons/icons/Settings/RemoveActive.png"));
    m_version = new QLabel(this);
    // Mouse events pass through the label to the box beneath it.
    m_version->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_version->setStyleSheet(QStringLiteral("QLabel { color : white; }"));
    m_version->setText(QStringLiteral("v") + Settings::instance()->appVersion() + QStringLiteral(" (") +
                       Settings::buildDate() + QLatin1Char(')'));
    m_link = new CustomWidget(this);
    m_link->setObjectName(QStringLiteral("linkArea"));
    m_link->setCursor(Qt::PointingHandCursor);
    updateScale();
    connect(m_close, &CustomWidget::clicked, this, &AboutDialog::closeWindow);
    connect(m_link, &CustomWidget::clicked, this, &AboutDialog::linkClicked);
    connect(Settings::instance(), &Settings::scaleUpdateRequest, this, &AboutDialog::updateScale);
}

// Sizes come from the picture times the current factor, so repeated changes do not compound.
void AboutDialog::updateScale()
{
    const double s = Settings::instance()->uiScale();
    const int width = int(m_splash.width() * s);
    const int height = int(m_splash.height() * s);
    setFixedSize(width, height);
    // Rounded to the nearest pixel: 38 * 1.25 = 47.5 gives 48.
    const int side = int(std::lround(38 * s));
    m_close->setFixedWidgetSize(side, side);
    m_close->move(int(width - 60 * s), int(20 * s));
    QFont font = m_version->font();
    // setPixelSize needs a value above zero, which a very small factor would otherwise not give.
    font.setPixelSize(std::max(1, int(18 * s)));
    m_version->setFont(font);
    m_version->adjustSize();
    m_version->move(int(50 * s), int(80 * s));
    m_link->setGeometry(int(width * 0.15), int(height * 0.55), int(width * 0.7), int(height * 0.3));
}

void AboutDialog::showWidget()
{
    showWidget(false);
}

// A dialog window: its position is on the screen, centred on its parent and 10 pixels lower.
void AboutDialog::showWidget(bool showLower)
{
    QPoint centre = Settings::instance()->currentScreenGeometry().center();
    if (QWidget *parent = parentWidget())
        centre = parent->mapToGlobal(parent->rect().center());
    centre.ry() += 10;
    move(centre - QPoint(width() / 2, height() / 2));
    m_version->adjustSize();
    CustomWidget::showWidget(showLower, true);
}

void AboutDialog::linkClicked()
{
    QDesktopServices::openUrl(QUrl(helpPageUrl()));
}

void AboutDialog::closeWindow()
{
    // deleteLater destroys the box only once control is back in the event loop; without this reset
    // instance() could hand out the closing box until then.
    if (s_about == this)
        s_about = nullptr;
    hide();
    // The close button's signal may still be running here, so the box must outlive this call.
    deleteLater();
}
