#include "settingsui/applicationsettingswidget.h"

#include "app/settings/settings.h"
#include "classroom/panels/networksettings.h"
#include "tools/keyboard/keyboard.h"
#include "widgets/customdialogheader.h"
#include "widgets/widgetscaling.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
constexpr int ButtonWidth = 105;
constexpr int ButtonHeight = 33;
constexpr int ButtonSpacing = 12;

CustomWidget *makeButton(QWidget *parent, const QString &text, int width, int height)
{
    auto *button = new CustomWidget(parent);
    button->setThemeObject(QStringLiteral("SettingsButton"));
    button->setFixedWidgetSize(width, height);
    button->setText(text, Qt::AlignCenter);
    button->setBorder(true, Qt::black, 1);
    return button;
}
} // namespace

ApplicationSettingsWidget::ApplicationSettingsWidget(QWidget *parent) : CustomWidget(parent)
{
    buildForm();
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setMovable(true);
    connect(m_header, &CustomDialogHeader::hideWidgetRequest, this, &ApplicationSettingsWidget::closeWidget);
    connect(m_header, &CustomWidget::moveRequest, this, &ApplicationSettingsWidget::onHeaderMoveRequest);
    connect(m_cancel, &CustomWidget::clicked, this, &ApplicationSettingsWidget::closeWidget);
    connect(m_ok, &CustomWidget::clicked, this, &ApplicationSettingsWidget::applySettings);
    updateScale();
    connect(Settings::instance(), &Settings::scaleUpdateRequest, this,
            &ApplicationSettingsWidget::updateScale);
    Keyboard::instance()->addToMonitor(this, true);
}

void ApplicationSettingsWidget::buildForm()
{
    setObjectName(QStringLiteral("ApplicationSettingsWidget"));
    setWindowTitle(tr("Settings"));
    setThemeObject(QStringLiteral("Settings"));
    auto *main = new QVBoxLayout(this);
    main->setSpacing(0);
    main->setContentsMargins(2, 2, 2, 2);
    m_header = new CustomDialogHeader(this);
    m_header->setObjectName(QStringLiteral("header"));
    m_header->setTitle(tr("Settings"));
    m_header->setMinMaxHeight(65);
    m_header->setMoveTarget(true);
    main->addWidget(m_header);
    m_pageBar = new QWidget(this);
    m_pageBar->setObjectName(QStringLiteral("pageBar"));
    m_pageBar->setFixedHeight(80);
    new QHBoxLayout(m_pageBar);
    main->addWidget(m_pageBar);
    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setWidgetResizable(true);
    auto *content = new QWidget;
    content->setStyleSheet(QStringLiteral("background-color: rgba(255, 255, 255, 0)"));
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(15, 0, 15, 0);
    m_pages = new QStackedWidget(content);
    contentLayout->addWidget(m_pages);
    m_scrollArea->setWidget(content);
    main->addWidget(m_scrollArea, 1);

    m_networkPage = new NetworkSettings(m_pages);
    addPage(tr("Network"), m_networkPage)->setChecked(true);
    qobject_cast<QHBoxLayout *>(m_pageBar->layout())->addStretch();

    m_buttons = new QWidget(this);
    auto *row = new QHBoxLayout(m_buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ButtonSpacing);
    m_cancel = makeButton(m_buttons, tr("Cancel"), ButtonWidth, ButtonHeight);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_ok = makeButton(m_buttons, tr("OK"), ButtonWidth, ButtonHeight);
    m_ok->setObjectName(QStringLiteral("okButton"));
    row->addWidget(m_cancel);
    row->addWidget(m_ok);
}

CustomWidget *ApplicationSettingsWidget::addPage(const QString &title, QWidget *page)
{
    auto *button = makeButton(m_pageBar, title, 100, 35);
    button->setObjectName(title + QStringLiteral("PageButton"));
    button->setCheckable(true);
    m_pageBar->layout()->addWidget(button);
    m_pageButtons.append(button);
    m_pages->addWidget(page);
    connect(button, &CustomWidget::clicked, this, &ApplicationSettingsWidget::changePage);
    return button;
}

void ApplicationSettingsWidget::changePage()
{
    auto *sender = qobject_cast<CustomWidget *>(QObject::sender());
    const int index = m_pageButtons.indexOf(sender);
    if (index < 0)
        return;
    m_scrollArea->ensureVisible(0, 0);
    for (CustomWidget *button : qAsConst(m_pageButtons))
        button->setChecked(button == sender);
    m_pages->setCurrentIndex(index);
}

void ApplicationSettingsWidget::loadSettings()
{
    m_networkPage->loadSettings();
    centreOnScreen();
}

void ApplicationSettingsWidget::applySettings()
{
    m_networkPage->applySettings();
    Settings::instance()->writeSettings();
    close();
}

void ApplicationSettingsWidget::closeWidget()
{
    loadSettings();
    close();
}

void ApplicationSettingsWidget::onHeaderMoveRequest(QPoint delta)
{
    move(pos() + delta);
}

void ApplicationSettingsWidget::centreOnScreen()
{
    const QRect area = Settings::instance()->currentScreenAvailableGeometry();
    if (area.isValid())
        move(area.center() - QPoint(width() / 2, height() / 2));
}

void ApplicationSettingsWidget::placeButtons()
{
    const double scale = Settings::instance()->uiScale();
    m_buttons->adjustSize();
    m_buttons->move(width() - m_buttons->width() - int(32 * scale),
                    height() - m_buttons->height() - int(22 * scale));
    m_buttons->raise();
}

void ApplicationSettingsWidget::resizeEvent(QResizeEvent *event)
{
    CustomWidget::resizeEvent(event);
    placeButtons();
}

void ApplicationSettingsWidget::updateScale()
{
    Settings *settings = Settings::instance();
    const double scale = settings->uiScale();
    int height = int(770 * scale);
    const QRect screen = settings->currentScreenGeometry();
    if (screen.isValid())
        height = qMin(height, screen.height());
    setFixedSize(int(720 * scale), height);
    m_header->setMinMaxHeight(int(65 * scale));
    scaleWidgetTree(m_pageBar, settings->scaleRatio());
    for (CustomWidget *button : {m_ok, m_cancel}) {
        button->setFixedWidgetSize(int(ButtonWidth * scale), int(ButtonHeight * scale));
        button->setTextPixelSize(qMax(1, int(16 * scale)));
    }
    for (CustomWidget *button : qAsConst(m_pageButtons))
        button->setTextPixelSize(qMax(1, int(16 * scale)));
    m_buttons->layout()->setSpacing(int(ButtonSpacing * scale));
    placeButtons();
    if (isVisible())
        centreOnScreen();
}
