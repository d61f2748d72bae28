/*
 * Builds a notice as a click-through window of its own, sized for the interface scale, and ends it
 * by a timer. The constructor sets the window flags, scales sizes and fonts, then fits the title
 * and the height to the finished layout. showWithTimeout() starts the timer and keeps its
 * interval; until then restartTimeout() has no effect.
 */
#include "app/messages/notificationwidget.h"

#include "app/settings/settings.h"
#include "ui_notificationwidget.h"

#include <QFontMetrics>
#include <QTimerEvent>

namespace {
QSize scaled(const QSize &size, double scale)
{
    return QSize(int(size.width() * scale), int(size.height() * scale));
}

void scaleSizes(QWidget *widget, double scale)
{
    widget->resize(scaled(widget->size(), scale));
    if (widget->minimumSize().isValid())
        widget->setMinimumSize(scaled(widget->minimumSize(), scale));
    // QWIDGETSIZE_MAX means no limit and is left alone; scaled down it would become a real one.
    const QSize maximum = widget->maximumSize();
    if (maximum.isValid() && maximum != QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX))
        widget->setMaximumSize(scaled(maximum, scale));
}

void scaleFont(QWidget *widget, double scale)
{
    QFont font = widget->font();
    // A font set in pixels reports a point size of -1 and is left as it is.
    if (font.pointSizeF() > 0) {
        font.setPointSizeF(font.pointSizeF() * scale);
        widget->setFont(font);
    }
}
} // namespace

NotificationWidget::NotificationWidget(const QString &message, const QString &title, QWidget *parent)
    : QWidget(parent), ui(new Ui::NotificationWidget)
{
    ui->setupUi(this);
    const double scale = Settings::instance()->uiScale();

    ui->labelMessage->setText(message);

    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    // This call replaces all flags, so the next one adds to windowFlags(). Without Qt::Tool a
    // pop-up with a parent would be drawn inside it.
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // Not a click target: a notice over the board must not swallow the strokes drawn there.
    setWindowFlags(windowFlags() | Qt::Tool | Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);

    for (QLabel *label : {ui->labelTitle, ui->labelMessage}) {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::MinimumExpanding);
        // Lets the layout tell the height that wrapped text needs; the height check at the end of
        // the constructor relies on it.
        policy.setHeightForWidth(true);
        label->setSizePolicy(policy);
        label->setWordWrap(true);
    }

    scaleSizes(this, scale);
    scaleSizes(ui->labelIcon, scale);
    scaleFont(ui->labelMessage, scale);
    scaleFont(ui->labelTitle, scale);

    // Laid out at its own size, the title has the width it gets on screen: shortened to that
    // and no shorter.
    const QString shownTitle = title.isEmpty() ? tr("Information") : title;
    // Activated by hand, because before the first show the layouts have not yet given the label
    // its real width.
    ensurePolished();
    layout()->activate();
    ui->contentWidget->layout()->activate();
    ui->labelTitle->setText(
        QFontMetrics(ui->labelTitle->font())
            .elidedText(shownTitle, Qt::ElideRight, ui->labelTitle->contentsRect().width()));
    // A message that wraps to more lines than the pop-up's first height holds makes it taller,
    // so that none of its words is cut off.
    if (layout()->hasHeightForWidth()) {
        // At a height of 80, a need of 110 gives 110, while a need of 60 leaves 80.
        const int needed = layout()->totalHeightForWidth(width());
        if (needed > height())
            resize(width(), needed);
    }
}

NotificationWidget::~NotificationWidget()
{
    delete ui;
}

void NotificationWidget::setIcon(const QPixmap &pixmap)
{
    ui->labelIcon->setPixmap(pixmap);
}

void NotificationWidget::setMessage(const QString &message)
{
    ui->labelMessage->setText(message);
}

QString NotificationWidget::message() const
{
    return ui->labelMessage->text();
}

void NotificationWidget::showWithTimeout(int milliseconds)
{
    showNormal();
    m_timeoutMs = milliseconds;
    m_timerId = startTimer(milliseconds, Qt::CoarseTimer);
}

void NotificationWidget::restartTimeout()
{
    // -1 means not shown yet or already closing.
    if (m_timerId == -1)
        return;
    killTimer(m_timerId);
    m_timerId = startTimer(m_timeoutMs, Qt::CoarseTimer);
}

void NotificationWidget::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_timerId)
        return;
    // A timer from startTimer() repeats, so it is stopped at its first event. close() then deletes
    // the widget through WA_DeleteOnClose.
    killTimer(m_timerId);
    m_timerId = -1;
    close();
}

void NotificationWidget::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
}
