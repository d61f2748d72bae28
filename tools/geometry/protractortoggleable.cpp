/*
 * Chooses between the two inherited faces by m_fullCircle and adds a button that flips it. A flip
 * runs the same reset, render and mask steps as a show but leaves the widget where it is, so the
 * arms and the turn start over. Moves go to the class whose face is on, with turning added for the
 * full circle.
 */
#include "tools/geometry/protractortoggleable.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
QPixmap button(const char *path)
{
    return QPixmap(QString::fromLatin1(path)).scaled(40, 40, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}
} // namespace

ProtractorToggleable::ProtractorToggleable(QWidget *parent)
    : GeoProtractor(parent),
      m_toggleOffPixmap(button(":/icons/icons/Tools/Disciplines/protract_toggle_off.png")),
      m_toggleOnPixmap(button(":/icons/icons/Tools/Disciplines/protract_toggle_on.png"))
{
    m_toggleRect = QRect(QPoint(0, 0), m_toggleOffPixmap.size());
    // Replaces the kind 1 set by GeoProtractor, so the rotate button is painted on both faces.
    m_faceKind = 2;
    m_startAtLeft = true;
}

void ProtractorToggleable::renderPixmap()
{
    if (m_fullCircle)
        GeoProtractor::renderPixmap();
    else
        Protractor::renderPixmap();
    // Touching the ok button's right edge, its lower edge level with the ok button's middle.
    const QPoint ok = m_okRect.center();
    // Has to follow the render, which places the ok button. With a 40 px picture the centre lies
    // 20 pixels past that button's right edge and 20 above its middle.
    m_toggleRect.moveCenter(
        QPoint(ok.x() + int(0.5 * m_okRect.width()) + int(0.5 * m_toggleOffPixmap.width()),
               ok.y() + int(-0.5 * m_toggleOffPixmap.height())));
}

void ProtractorToggleable::toggleMode()
{
    m_fullCircle = !m_fullCircle;
    resetGeometry();
    renderPixmap();
    updateMaskPolygon();
    applyMask();
}

void ProtractorToggleable::mousePressEvent(QMouseEvent *event)
{
    // Tested ahead of the base class's areas. m_pressPos stays null, so moving on after a toggle
    // does not drag the widget.
    if (m_transform.mapRect(m_toggleRect).contains(event->pos())) {
        toggleMode();
        return;
    }
    Protractor::mousePressEvent(event);
}

void ProtractorToggleable::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_fullCircle) {
        Protractor::mouseMoveEvent(event);
        return;
    }
    GeoProtractor::mouseMoveEvent(event);
    // GeoProtractor's move handler does not turn the face; while turning, it neither drags the
    // widget nor a node.
    if (m_rotatingFace)
        turnFace(event->pos());
}

void ProtractorToggleable::paintEvent(QPaintEvent *event)
{
    Protractor::paintEvent(event);
    // A new painter starts without the base class's transform, so the turn is set again.
    QPainter painter(this);
    painter.setWorldTransform(m_transform);
    painter.drawPixmap(m_toggleRect, m_fullCircle ? m_toggleOffPixmap : m_toggleOnPixmap);
}
