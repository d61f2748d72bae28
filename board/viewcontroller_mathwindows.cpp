// The calculator, the speech-to-text panel, the coordinate dialog and formula recognition over the board, and
// what they hand back: a text, a coordinate system, formula pictures.
#include "board/viewcontroller.h"

#include "app/settings/settings.h"
#include "board/formulahook.h"
#include "board/graphicsview.h"
#include "board/selection.h"
#include "document/bimage.h"
#include "document/btext.h"

#include <QDebug>
#include <QGraphicsView>
#include <QMetaObject>
#include <QWidget>

namespace {

// Where a new object of the rectangle (viewport coordinates) is seen: the speech panel and the
// calculator stand in the middle of the board, and a text put there would lie under them. Below
// the window, or above it, or else where it was asked for.
QPoint clearOfFloatingWindow(const QGraphicsView *view, const QWidget *window, const QRect &wanted)
{
    if (!window || !window->isVisible() || !view)
        return wanted.topLeft();
    const QWidget *viewport = view->viewport();
    const QRect covered(viewport->mapFromGlobal(window->mapToGlobal(QPoint(0, 0))), window->size());
    if (!covered.intersects(wanted))
        return wanted.topLeft();
    const QRect area = viewport->rect();
    const int gap = 10;
    QPoint at(wanted.left(), covered.bottom() + 1 + gap);
    if (at.y() + wanted.height() > area.bottom()) {
        at.setY(covered.top() - gap - wanted.height());
        if (at.y() < area.top())
            return wanted.topLeft();
    }
    at.setX(qBound(area.left(), covered.left(), qMax(area.left(), area.right() - wanted.width())));
    return at;
}

} // namespace

void ViewController::showCalculator()
{
    openTextSource(QStringLiteral("Calculator"));
}

void ViewController::showSTTWidget()
{
    openTextSource(QStringLiteral("STTWidget"));
}

// A window whose texts land on the page; wired once, when it is made.
void ViewController::openTextSource(const QString &name)
{
    const bool made = toolWindow(name);
    QWidget *window = openToolWindow(name);
    if (window && !made)
        connect(window, SIGNAL(addTextToScene(QString)), this, SLOT(addTextItem(QString)));
}

void ViewController::showCoordinateWindow()
{
    const QString name = QStringLiteral("CoordinateSettingsWidget");
    const bool made = toolWindow(name);
    QWidget *window = openToolWindow(name);
    if (window && !made)
        connect(window, SIGNAL(coordSystem(int, int, int, int)), this,
                SLOT(addCoordinateItem(int, int, int, int)));
}

void ViewController::showFormulaRecognition()
{
    if (!m_formulaRecognition) {
        m_formulaRecognition = FormulaHook::create(this);
        if (!m_formulaRecognition) {
            qDebug() << "ViewController: no formula recognition is registered";
            return;
        }
        connect(m_formulaRecognition, SIGNAL(detectedImges(QList<QImage>)), this,
                SLOT(inserScreeens(QList<QImage>)));
    }
    QMetaObject::invokeMethod(m_formulaRecognition, "showFormula");
}

// The text's top-left at the viewport's centre, the last pixel column and row counted as its
// right and bottom; beside the window that sent it when that window floats over the place.
void ViewController::addTextItem(QString text)
{
    Settings *settings = Settings::instance();
    auto *object = new BText();
    object->setFont(settings->defaultFont());
    object->setDefaultTextColor(settings->textColor());
    object->setHtml(text.toHtmlEscaped());
    object->fitWidthToContent();
    const QRect viewport = _view ? _view->viewport()->rect() : QRect();
    QPoint at((viewport.left() + viewport.right()) / 2, (viewport.top() + viewport.bottom()) / 2);
    if (_view)
        at = clearOfFloatingWindow(_view, qobject_cast<QWidget *>(sender()),
                                   QRect(at, object->boundingRect().size().toSize()));
    const QPointF scenePoint = _view ? _view->mapToScene(at) : QPointF(at);
    object->setTransform(QTransform::fromTranslate(scenePoint.x(), scenePoint.y()));
    addObjectToPage(object, false);
    if (!_page)
        // addObjectToPage logged it; nothing would own the text.
        delete object;
}

// In rows from the visible board's top-left corner (below the classic tool bar in classic mode),
// each picture one undo step.
void ViewController::inserScreeens(QList<QImage> screens)
{
    if (!_view)
        return;
    Settings *settings = Settings::instance();
    const QPointF start = _view->mapToScene(_view->viewport()->rect().topLeft()) +
                          QPointF(0, settings->classicMode() ? 65 * settings->uiScale() : 0);
    const double right = _view->mapToScene(_view->viewport()->rect()).boundingRect().right();
    QPointF point = start;
    for (const QImage &image : qAsConst(screens)) {
        if (image.isNull())
            continue;
        auto *picture = new BImage;
        picture->setPixmap(point, QPixmap::fromImage(image));
        point.rx() += 1.1 * image.width();
        if (right < point.x() + image.width()) {
            point.setX(start.x());
            point.ry() += 1.1 * image.height();
        }
        addObjectToPage(picture, false);
        if (!_page) {
            delete picture;
            return;
        }
    }
    selection()->removeSelectedItems();
}
