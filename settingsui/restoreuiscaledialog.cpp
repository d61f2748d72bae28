/*
 * Runs a timed trial of a new UI scale. showDialog sizes the dialog for the trial scale and stores
 * both scales; becoming visible starts the ticker, and each tick takes one from the progress bar,
 * whose value is the count itself. Accepting leaves the scale as it stands, while refusing or
 * running out of time puts the previous one back through restore before changesRejected is
 * emitted. The dialog then hides, and the ticker stops.
 */
#include "settingsui/restoreuiscaledialog.h"

#include "app/settings/settings.h"
#include "app/services/secondticker.h"
#include "widgets/customprogressbar.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QString secondsText(int seconds)
{
    return QStringLiteral(" %1 ").arg(seconds);
}

CustomWidget *iconButton(QWidget *parent, const QString &name, const QString &icon)
{
    const QString folder = QStringLiteral(":/icons/icons/Settings/");
    auto *button = new CustomWidget(parent);
    button->setObjectName(name);
    button->setFixedWidgetSize(50, 50);
    button->setIconPaths(folder + icon + QStringLiteral(".png"),
                         folder + icon + QStringLiteral("Active.png"));
    // The glyphs are light: they sit on a dark disc on the light dialog.
    button->setCircleShape(true);
    button->setBackgroundColor(QColor(38, 41, 47));
    return button;
}

void setPixelSize(QLabel *label, int pixels)
{
    QFont font = label->font();
    font.setPixelSize(qMax(1, pixels));
    label->setFont(font);
}

// The pixel size, from the given one down, at which every line of the text fits the width: the
// dialog keeps its size whatever the font's width.
int fittingPixels(const QFont &base, const QString &text, int width, int pixels)
{
    QFont font = base;
    // Steps down one pixel at a time and stops at the first size where no line is too wide:
    // starting at 26, with lines that first fit at 22, it returns 22. Size 1 is returned untested
    // when nothing larger fits, and a start of 0 is raised to 1.
    for (; pixels > 1; --pixels) {
        font.setPixelSize(pixels);
        const QFontMetrics metrics(font);
        bool fits = true;
        for (const QString &line : text.split(QLatin1Char('\n')))
            fits = fits && metrics.horizontalAdvance(line) <= width;
        if (fits)
            break;
    }
    return qMax(1, pixels);
}

} // namespace

RestoreUiScaleDialog::RestoreUiScaleDialog(QWidget *parent) : CustomWidget(parent)
{
    setObjectName(QStringLiteral("RestoreUiScaleDialog"));
    setWindowTitle(tr("UI scale"));
    resize(380, 200);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setBackgroundColor(QColor(254, 254, 254));
    setBorder(true, QColor(66, 71, 82), 2);

    auto *layout = new QVBoxLayout(this);
    m_question = new QLabel(tr("The UI scale has been changed.\nDo you want to accept the changes?"), this);
    m_question->setObjectName(QStringLiteral("labelQuestion"));
    m_question->setFont(QFont(QStringLiteral("Source Sans Pro"), 15));
    m_question->setAlignment(Qt::AlignCenter);
    m_question->setWordWrap(true);
    layout->addWidget(m_question);

    auto *row = new QHBoxLayout;
    m_before = new QLabel(tr("The previous settings will be restored in"), this);
    m_before->setObjectName(QStringLiteral("label1"));
    m_timeLeft = new QLabel(secondsText(TrialSeconds), this);
    m_timeLeft->setObjectName(QStringLiteral("labelTimeLeft"));
    m_after = new QLabel(tr("sec"), this);
    m_after->setObjectName(QStringLiteral("label2"));
    row->addStretch(1);
    row->addWidget(m_before);
    row->addWidget(m_timeLeft);
    row->addWidget(m_after);
    row->addStretch(1);
    layout->addLayout(row);

    m_progress = new CustomProgressBar(this);
    m_progress->setObjectName(QStringLiteral("progressBar"));
    m_progress->setRange(0, TrialSeconds);
    m_progress->setValue(TrialSeconds);
    m_progress->setTextVisible(false);
    m_progress->setMinimumHeight(22);
    layout->addWidget(m_progress);

    auto *buttons = new QHBoxLayout;
    m_accept = iconButton(this, QStringLiteral("buttonAccept"), QStringLiteral("Accept"));
    m_cancel = iconButton(this, QStringLiteral("buttonCancel"), QStringLiteral("Remove"));
    m_accept->setToolTip(tr("Keep the new scale"));
    m_cancel->setToolTip(tr("Restore the previous scale"));
    buttons->addStretch(1);
    buttons->addWidget(m_accept);
    buttons->addWidget(m_cancel);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    setTicker(new SecondTicker(this));
    connect(this, &CustomWidget::visibleChanged, this, &RestoreUiScaleDialog::onVisibleChanged);
    connect(m_accept, &CustomWidget::clicked, this, &RestoreUiScaleDialog::applyChanged);
    connect(m_cancel, &CustomWidget::clicked, this, &RestoreUiScaleDialog::rejectChanges);
}

// Swaps the source of the ticks and takes ownership of the new one. A count in progress goes on
// from the value in the progress bar. The old ticker is stopped at once but deleted later, so a
// swap from within its own tick does not destroy it while it is still emitting.
void RestoreUiScaleDialog::setTicker(SecondTicker *ticker)
{
    const bool running = m_ticker && m_ticker->isActive();
    if (m_ticker) {
        m_ticker->stop();
        m_ticker->deleteLater();
    }
    m_ticker = ticker;
    m_ticker->setParent(this);
    connect(m_ticker, &SecondTicker::tick, this, &RestoreUiScaleDialog::onTimeOut);
    if (running)
        m_ticker->start();
}

void RestoreUiScaleDialog::showDialog(double previousScale, double currentScale)
{
    // The sizes are worked out from their values at scale 1, so repeated calls do not add up: at
    // 1.5 the dialog is 570x390.
    const double s = currentScale;
    setFixedSize(int(380 * s), int(260 * s));
    m_progress->setFixedHeight(int(22 * s));
    m_accept->setFixedWidgetSize(int(50 * s), int(50 * s));
    m_cancel->setFixedWidgetSize(int(50 * s), int(50 * s));
    // The text width inside the layout's margins, with 8 pixels to spare. It has to follow
    // setFixedSize, which sets the width read here.
    const int room = width() - layout()->contentsMargins().left() - layout()->contentsMargins().right() - 8;
    setPixelSize(m_question, fittingPixels(m_question->font(), m_question->text(), room, int(26 * s)));
    // The three labels stand in one row and share a pixel size, so they are measured as a single
    // text, in the room less the two gaps between them.
    const QString row = m_before->text() + m_timeLeft->text() + m_after->text();
    const int rowPixels = fittingPixels(m_before->font(), row, room - 2 * layout()->spacing(), int(16 * s));
    for (QLabel *label : {m_before, m_timeLeft, m_after})
        setPixelSize(label, rowPixels);
    m_previousScale = previousScale;
    m_currentScale = currentScale;
    m_progress->setValue(TrialSeconds);
    m_timeLeft->setText(secondsText(TrialSeconds));
    // A second trial while one runs starts the count again.
    if (isVisible())
        m_ticker->start();
    const QRect area = Settings::instance()->currentScreenAvailableGeometry();
    if (area.isValid())
        move(area.center() - QPoint(width() / 2, height() / 2));
    showWidget(false, true);
}

// A hidden dialog must not go on counting, or it would restore the old scale after the user has
// accepted the new one.
void RestoreUiScaleDialog::onVisibleChanged(bool visible)
{
    if (visible)
        m_ticker->start();
    else
        m_ticker->stop();
}

void RestoreUiScaleDialog::onTimeOut()
{
    const int left = m_progress->value() - 1;
    m_progress->setValue(left);
    m_timeLeft->setText(secondsText(left));
    if (left > 0)
        return;
    // Stopped before the listeners are told, so that no further tick can arrive while they work
    // and take the count below zero.
    m_ticker->stop();
    restore();
    emit changesRejected();
    hideWidget();
}

void RestoreUiScaleDialog::applyChanged()
{
    // Touches no settings: the trial scale stays as it was set, and listeners learn of the choice
    // through the signal.
    emit changesAccepted();
    hideWidget();
}

void RestoreUiScaleDialog::rejectChanges()
{
    restore();
    emit changesRejected();
    hideWidget();
}

// Both values are set before the request goes out, because a re-lay reads them from Settings, as
// ApplicationSettingsWidget::updateScale does.
void RestoreUiScaleDialog::restore()
{
    Settings *settings = Settings::instance();
    settings->setUiScale(m_previousScale);
    // The factor from the present sizes to the restored ones: going back from 1.25 to 1.0 gives
    // 0.8, so a widget 50 pixels wide becomes 40.
    settings->setScaleRatio(m_previousScale / m_currentScale);
    settings->writeSettings();
    emit settings->scaleUpdateRequest();
}
