/*
 * Stacks a bar with two buttons above a clock face and ties the face's running to the window:
 * showing starts it, hiding stops it. The close button takes the same path as a call to hideClock.
 * Position and sizes come from the interface scale in Settings, applied at construction and again
 * on each scale request.
 */
#include "tools/presentation/clock.h"

#include "app/settings/settings.h"
#include "tools/presentation/clockwidget.h"

#include <QVBoxLayout>

namespace {
const QString clockIconFolder = QStringLiteral(":/icons/icons/SessionTools/PresentationTools/ClockAnalogue/");
} // namespace

Clock::Clock(QWidget *parent) : CustomWidget(parent)
{
    setCloseOnCtrlW(true);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_topBar = new CustomWidget(this);
    m_face = new ClockWidget(this);
    m_layout->addWidget(m_topBar);
    m_layout->addWidget(m_face);
    m_move = new CustomWidget(m_topBar);
    m_move->setIconPaths(clockIconFolder + QStringLiteral("Move.png"));
    m_close = new CustomWidget(m_topBar);
    m_close->setIconPaths(clockIconFolder + QStringLiteral("Close.png"));
    m_move->setMoveTarget(true, this);
    m_face->setMoveTarget(true, this);
    // Must come after the bar, face and buttons exist, since it uses all of them through their
    // pointers.
    updateScale();
    connect(m_close, &CustomWidget::clicked, this, &Clock::hideClock);
    connect(Settings::instance(), &Settings::scaleUpdateRequest, this, &Clock::updateScale);
}

void Clock::showClock()
{
    showWidget(false, true);
    m_face->startClock();
}

void Clock::hideClock()
{
    m_face->stopClock();
    hideWidget();
}

// Always from the absolute scale, and centred in the main window again.
void Clock::updateScale()
{
    const double s = Settings::instance()->uiScale();
    m_scale = s;
    const QSize parent = parentWidget() ? parentWidget()->size() : QSize();
    setGeometry(int(parent.width() / 2.0 - 200 * s), int(parent.height() / 2.0 - 150 * s), int(240 * s),
                int(300 * s));
    m_topBar->setMaximumHeight(int(60 * s));
    const int side = int(45 * s);
    // The buttons are in no layout, so they are placed by hand inside the bar. At scale 1 they
    // span 70 to 115 and 130 to 175, and end at 15 + 45 = 60, the bar's height limit.
    m_move->setGeometry(int(70 * s), int(15 * s), side, side);
    m_close->setGeometry(int(130 * s), int(15 * s), side, side);
    m_face->setScale(s);
}
