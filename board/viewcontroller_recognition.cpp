// Handwriting on the main board: the selected strokes read as text, and the text put on the page.
#include "board/viewcontroller.h"

#include "app/services/usermessage.h"
#include "app/settings/settings.h"
#include "board/graphicsview.h"
#include "board/multiclickhook.h"
#include "board/recognitionhook.h"
#include "board/selection.h"
#include "document/btext.h"

#include <QApplication>
#include <QDebug>
#include <QGraphicsItem>

// Turns selected strokes into a text object through a reader that answers by signal. The reader is
// fetched from the hook on first use and kept; while the hook returns none, each later call asks
// again. itemRecognizeHandwriting hands it the selection, and its recognized signal brings the
// result to textRecognized, which also ends a running word entry.
HandwritingReader *ViewController::handwritingReader()
{
    if (!_handwriting) {
        _handwriting = RecognitionHook::createReader(this);
        if (_handwriting)
            connect(_handwriting->object(), SIGNAL(recognized(QString)), this, SLOT(textRecognized(QString)));
    }
    return _handwriting;
}

void ViewController::itemRecognizeHandwriting()
{
    qDebug() << "void ViewController::itemRecognizeHandwriting()";
    HandwritingReader *reader = handwritingReader();
    if (!reader) {
        qDebug() << "ViewController: no handwriting reader is registered";
        return;
    }
    reader->recognizeObjects(selection()->selectedObjects());
}

void ViewController::textRecognized(QString text)
{
    // Flag and area are taken before the entry is made inactive below, because the placement
    // further down still needs both.
    const bool fromWordEntry = isMultiClickActive();
    // A word entry ends with its text, read or not.
    const QRectF wordArea = fromWordEntry ? m_multiClick->item()->boundingRect() : QRectF();
    if (MultiClickInput *item = liveMultiClick())
        item->setActive(false);
    if (text.isEmpty()) {
        if (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        if (_handwriting && _handwriting->hasError())
            UserMessage::post(tr("Recognition error. ") + _handwriting->lastError());
        else
            UserMessage::post(tr("Text not recognized."));
        return;
    }
    auto *object = new BText();
    object->recordHtmlState();
    object->setFont(Settings::instance()->defaultFont());
    object->setDefaultTextColor(Settings::instance()->textColor());
    object->setFromRecognition(true);
    object->setPlainText(text, true);
    object->fitWidthToContent();

    // A word entry places the text at its own corner, a reader at the position it reports, and
    // without either the selection frame's corner is used.
    QPointF at = fromWordEntry  ? wordArea.topLeft()
                 : _handwriting ? _handwriting->position()
                                : selection()->sceneBoundingRect().topLeft();
    // The point is rounded before the test: in an 800 by 600 viewport x = 799.6 becomes 800, lies
    // outside, and the text goes to (0, 0). Without a view the rectangle is empty and contains no
    // point, so the origin is used too.
    const QRect viewport = _view ? QRect(QPoint(0, 0), _view->viewport()->size()) : QRect();
    if (!viewport.contains(at.toPoint()))
        at = QPointF(0, 0);
    object->setTransform(QTransform::fromTranslate(at.x(), at.y()));
    addObjectToPage(object, false);
    object->recordHtmlState();
}
