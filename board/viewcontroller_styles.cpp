// Item slots of the board controller on the selection's state and looks: lock, the mirror and
// reversal handle sets, pen width and colours, shape marks, infinite clone and image slicing,
// and the commands whose object kinds or helpers are not part of this board yet.
#include "board/viewcontroller.h"

#include "board/selection.h"
#include "board/speechhook.h"
#include "document/bimage.h"
#include "document/bobject.h"
#include "document/btext.h"
#include "document/toolselection.h"

#include <QDebug>

void ViewController::itemLock()
{
    Selection *frame = selection();
    const BObjectList objects = frame->selectedObjects();
    if (objects.isEmpty())
        return;
    frame->lockSelectedObjects();
    requestObjectPropertiesChanged(objects);
}

void ViewController::itemMirrored()
{
    selection()->setMirrorMode(true);
}

void ViewController::itemReversal()
{
    selection()->setReversalMode(true);
}

// Width and fill follow a slider; they are recorded once, when the menu reports the end of the
// edit (objectBorderChanged, objectFillChanged). A picked pen colour is one step at once.
void ViewController::itemSetPenWidth(int width)
{
    selection()->setPenWidth(width);
}

void ViewController::itemSetPenColor(QColor color)
{
    selection()->setPenColor(color);
    requestObjectPropertiesChanged();
}

void ViewController::itemSetFillColor(QColor color)
{
    selection()->setFillColor(color);
}

void ViewController::itemCenter()
{
    selection()->toggleShapeExtra(0);
}

void ViewController::itemRadius()
{
    selection()->toggleShapeExtra(1);
}

void ViewController::itemInscribed()
{
    selection()->toggleShapeExtra(2);
}

void ViewController::toggleInfiniteClone()
{
    selection()->toggleInfiniteClone();
}

void ViewController::itemImageSlice()
{
    if (Selection *frame = existingSelection())
        frame->startImageSlice();
}

void ViewController::itemAddToResources()
{
    // The resource bank takes its items by drag and drop; the menu entry is never offered.
}

// Only a single text object is read; anything else hands over an empty text, which the speaker
// refuses.
void ViewController::itemReadAloud()
{
    QString text;
    const BObjectList objects = selection()->selectedObjects();
    if (objects.size() == 1 && objects.first()->objectType() == ToolSelection::T_TEXT) {
        if (auto *item = dynamic_cast<BText *>(objects.first()))
            text = item->toPlainText();
    }
    readAloud(text);
}

void ViewController::readAloud(const QString &text)
{
    if (!m_speaker)
        m_speaker = SpeechHook::create(this);
    if (!m_speaker) {
        qDebug() << "ViewController: no text-to-speech on this board:" << text.size()
                 << "characters not spoken";
        return;
    }
    if (!m_speaker->speak(text))
        qDebug() << "ViewController: the text was not spoken";
}

// The picture-text window, made once; a selected picture becomes its picture.
void ViewController::itemImageOcr()
{
    QWidget *window = openToolWindow(QStringLiteral("ImageOcr"));
    if (!window)
        return;
    const BObjectList objects = selection()->selectedObjects();
    auto *image = objects.isEmpty() ? nullptr : dynamic_cast<BImage *>(objects.first());
    if (image && image->objectType() == ToolSelection::T_IMAGE)
        QMetaObject::invokeMethod(window, "setImage", Q_ARG(QImage, image->toImage()));
}
