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
#include <QMetaObject>
#include <QWidget>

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
// right and bottom.
void ViewController::addTextItem(QString text)
{
    Settings *settings = Settings::instance();
    auto *object = new BText();
    object->setFont(settings->defaultFont());
    object->setDefaultTextColor(settings->textColor());
    object->setHtml(text.toHtmlEscaped());
    object->fitWidthToContent();
    const QRect viewport = _view ? _view->viewport()->rect() : QRect();
    const QPointF at((viewport.left() + viewport.right()) / 2, (viewport.top() + viewport.bottom()) / 2);
    object->setTransform(QTransform::fromTranslate(at.x(), at.y()));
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
