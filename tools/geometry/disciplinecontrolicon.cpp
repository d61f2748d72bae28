/*
 * Paints one icon as a small widget and turns a press, drag and release on it into signals.
 * Movement is measured in global coordinates, because the owner may move the handle during the
 * drag and local positions would shift with it.
 */
#include "tools/geometry/disciplinecontrolicon.h"

#include <QDebug>
#include <QMouseEvent>
#include <QPainter>

DisciplineControlIcon::DisciplineControlIcon(const QString &iconPath, QWidget *parent)
    : QWidget(parent), m_icon(iconPath)
{
    if (m_icon.isNull())
        qWarning() << "DisciplineControlIcon: no icon" << iconPath;
    resize(m_icon.size());
}

void DisciplineControlIcon::placeCentredAt(double x, double y)
{
    move(int(x - m_icon.width() / 2), int(y - m_icon.height() / 2));
}

void DisciplineControlIcon::setIconRotation(double angle)
{
    const int halfWidth = m_icon.width() / 2;
    const int halfHeight = m_icon.height() / 2;
    QTransform transform;
    // These calls act on a point in reverse order: the icon's middle goes to the origin, is turned
    // there and is put back.
    transform.translate(halfWidth, halfHeight);
    transform.rotate(angle);
    transform.translate(-halfWidth, -halfHeight);
    m_iconTransform = transform;
    update();
}

void DisciplineControlIcon::mousePressEvent(QMouseEvent *event)
{
    // Equal at the press, so the first move reports its distance from the press point.
    m_currentPos = m_previousPos = event->globalPos();
    emit iconPressed();
    event->accept();
}

void DisciplineControlIcon::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF global = event->globalPos();
    const QPointF delta = global - m_currentPos;
    // Both positions are brought up to date before the signal, so a slot may read currentPos() and
    // previousPos().
    m_previousPos = m_currentPos;
    m_currentPos = global;
    emit iconMoved(delta);
    event->accept();
}

void DisciplineControlIcon::mouseReleaseEvent(QMouseEvent *event)
{
    emit iconReleased();
    event->accept();
}

void DisciplineControlIcon::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.setWorldTransform(m_iconTransform);
    painter.drawPixmap(0, 0, m_icon);
}
