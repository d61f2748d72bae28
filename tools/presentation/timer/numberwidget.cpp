/*
 * Shows one number on a dark face with an up and a down arrow that step it and wrap at the ends of
 * the range. Each step emits valueChanged, and a wrap emits timeChanged just before it, so a
 * listener can carry into a neighbouring number. Sizes and positions of the parts are all set in
 * resizeEvent(), as no layout is used.
 */
#include "tools/presentation/timer/numberwidget.h"

#include <QDebug>
#include <QLabel>
#include <QResizeEvent>

namespace {
const QString iconFolder = QStringLiteral(":/icons/icons/SessionTools/PresentationTools/Timer/");
} // namespace

NumberWidget::NumberWidget(QWidget *parent) : CustomWidget(parent)
{
    m_upButton = new CustomWidget(this);
    m_upButton->setObjectName(QStringLiteral("upButton"));
    m_upButton->setIconPaths(iconFolder + QStringLiteral("ToggleUp.png"));
    m_upButton->hide();
    connect(m_upButton, &CustomWidget::clicked, this, &NumberWidget::timeUp);

    m_downButton = new CustomWidget(this);
    m_downButton->setObjectName(QStringLiteral("downButton"));
    m_downButton->setIconPaths(iconFolder + QStringLiteral("ToggleDown.png"));
    m_downButton->hide();
    connect(m_downButton, &CustomWidget::clicked, this, &NumberWidget::timeDown);

    m_face = new CustomWidget(this);
    m_face->setObjectName(QStringLiteral("face"));
    m_face->setBackgroundColor(QColor(38, 41, 47));
    m_label = new QLabel(m_face);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setStyleSheet(QStringLiteral("QLabel {  color : white; }"));
    m_label->setText(QStringLiteral("0"));
    // The arrows touch the face's edges; they stay clickable above it.
    m_upButton->raise();
    m_downButton->raise();
}

// Emits no signal and does not check the range, unlike a step by the arrows.
void NumberWidget::setShownValue(int value)
{
    m_shownValue = value;
    m_label->setText(QString::number(value));
}

// With a maximum of 59, a step from 59 reaches 60, shows 0 and emits timeChanged.
void NumberWidget::timeUp()
{
    ++m_shownValue;
    if (m_shownValue > m_maxValue) {
        m_shownValue = 0;
        m_label->setText(QStringLiteral("0"));
        emit timeChanged();
    } else {
        m_label->setText(QString::number(m_shownValue));
    }
    emit valueChanged();
}

// A step below 0 shows the maximum; timeChanged is the same signal as for the upward wrap and
// carries no direction.
void NumberWidget::timeDown()
{
    --m_shownValue;
    if (m_shownValue < 0) {
        m_shownValue = m_maxValue;
        m_label->setText(QString::number(m_shownValue));
        emit timeChanged();
    } else {
        m_label->setText(QString::number(m_shownValue));
    }
    emit valueChanged();
}

// The face is 1.8 times as high as wide, centred; the arrows sit on the top and bottom edges.
void NumberWidget::resizeEvent(QResizeEvent *event)
{
    CustomWidget::resizeEvent(event);
    const int w = event->size().width();
    const int W = width();
    const int H = height();
    // At 100 by 240 the face is 180 high and starts at y = 30, and the arrows are 50 by 33 at x =
    // 25, the lower one at y = 207. A widget lower than the face gets a negative y, which cuts the
    // face equally at top and bottom.
    const int h = int(w * 1.8);
    qDebug() << "WIDGET SIZE:" << event->size() << size() << "face height" << h;
    m_face->setFixedSize(w, h);
    m_face->move(0, int((H - h) * 0.5));
    m_label->setGeometry(0, 0, w, h);
    QFont font = m_label->font();
    // A pixel size must be above zero, which a very narrow widget would otherwise miss.
    font.setPixelSize(qMax(1, int(W * 0.8)));
    font.setWeight(75);
    m_label->setFont(font);
    const int a = int(W * 0.5);
    const int b = int(a * 0.66);
    const int x = int(W * 0.25);
    m_upButton->setGeometry(x, 0, a, b);
    m_downButton->setGeometry(x, H - b, a, b);
}
