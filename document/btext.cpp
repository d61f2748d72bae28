/*
 * Implements a page's text object on top of QGraphicsTextItem. Incoming maps are collected first,
 * then the html is scaled for the sender's dpi, laid out, and widened slightly if its lines break
 * differently from the sender's. Outgoing maps carry the measured size, the html and the states
 * recorded since the last call. The text width must be set before content is loaded, which is why
 * the setters do both in that order.
 */
#include "document/btext.h"

#include "app/settings/settings.h"
#include "document/bpage.h"
#include "document/htmlparser.h"
#include "document/objectregistry.h"
#include "document/propertykeys.h"
#include "document/streamvalue.h"
#include "document/toolselection.h"

#include <QDebug>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// Constructing this object at load time registers the builder for text, so page code can create
// one from a map.
const ObjectRegistry::Registration textKind(ToolSelection::T_TEXT, [](BPage *page, const BProperties &map) {
    return page->addAndApply(new BText(map.value(Keys::ObjectId)), map);
});

} // namespace

// This screen's dpi stands in until a map supplies the sender's.
BText::BText(const QString &id) : BObject(id), _teacherDpi(Settings::instance()->screenDpi())
{
    initialize();
}

BText::BText(qreal x, qreal y, qreal width, qreal height, const QString &html, const QString &id) : BText(id)
{
    setTransform(QTransform::fromTranslate(x, y));
    // One unusable side replaces both: 200 by 0 becomes 350 by 100. The size is stored before
    // setHtml(), which wraps the text to _width.
    if (width <= 0 || height <= 0) {
        width = 350;
        height = 100;
    }
    _width = width;
    _height = height;
    setHtml(html);
}

BText::BText(const BText &other)
    : BObject(other), QGraphicsTextItem(), _editable(other._editable), _width(other._width),
      _height(other._height), _teacherDpi(other._teacherDpi), _fromRecognition(other._fromRecognition),
      _syntaxHighlighting(other._syntaxHighlighting)
{
    // The copy starts outside edit mode, whatever state the source is in.
    initialize();
    setTextWidth(other.textWidth());
    QGraphicsTextItem::setHtml(other.toHtml());
    setProperty("styled-html-src", other.property("styled-html-src"));
}

BText::~BText() = default;

BObject *BText::clone() const
{
    return new BText(*this);
}

void BText::initialize()
{
    setGraphicsItem(this);
    setObjectType(ToolSelection::T_TEXT);
    _hasEditAction = true;
    _editMode = false;
    _editing = false;
}

BProperties BText::properties(int mode)
{
    if (_sizeUpdatePending)
        storeCurrentSize();
    // Empty text keeps its last known size instead of taking that of an empty document.
    if (!toPlainText().isEmpty()) {
        const QSizeF size = document()->size();
        _width = size.width();
        _height = size.height();
    }
    BProperties map = BObject::properties(mode);
    putProperty(Keys::Editable, flagValue(_editable), map);
    putProperty(Keys::Width, numberValue(_width), map);
    putProperty(Keys::Height, numberValue(_height), map);
    putProperty(Keys::HtmlText, toHtml(), map);
    // The html written here is already scaled, so it goes with this screen's dpi and not with
    // _teacherDpi.
    putProperty(Keys::Dpi, numberValue(Settings::instance()->screenDpi()), map);
    putProperty(Keys::FromReco, flagValue(_fromRecognition), map);
    const QVariant saved = data(ToolSelection::ID_ITEMTRANSFORMATION);
    // Inside a parent item, the transform saved in the item's data is reported.
    if (parentItem() && saved.isValid())
        putProperty(Keys::Transform, writeStreamValue(saved.value<QTransform>()), map);
    putProperty(Keys::AnimationHtmlStates, _htmlStates.join(QLatin1Char('#')), map);
    // Each recorded state is reported once; page replay collects them from the maps.
    _htmlStates.clear();
    return map;
}

void BText::setProperties(const BProperties &map)
{
    BObject::setProperties(map);

    // The html is applied after the loop, because the hash may yield it before the width and dpi
    // it depends on.
    QString html;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        const QString &key = it.key();
        const QString &value = it.value();
        if (key == Keys::Editable) {
            _editable = value.toInt() != 0;
        } else if (key == Keys::Width) {
            _width = value.toDouble();
        } else if (key == Keys::Height) {
            _height = value.toDouble();
            // Kept apart as the target for correctLineBreaks(), since _height is soon replaced by
            // the measured height.
            _storedHeight = _height;
        } else if (key == Keys::HtmlText) {
            html = value;
        } else if (key == Keys::Dpi) {
            bool ok = false;
            const double dpi = value.toDouble(&ok);
            if (ok && dpi > 0)
                _teacherDpi = dpi;
            else
                qWarning() << "BText: dpi of" << objectId() << "is not a positive number, skipped";
        } else if (key == Keys::FromReco) {
            _fromRecognition = value.toInt() != 0;
        } else if (key == Keys::AnimationHtmlStates) {
            _htmlStates = value.split(QLatin1Char('#'));
        }
    }
    qDebug() << "Got Teacher Dpi" << _teacherDpi;

    setHtml(HtmlParser().scaleFontSizes(html, _teacherDpi));

    const QSizeF size = document()->size();
    _width = size.width();
    _height = size.height();

    if (_fromRecognition) {
        // A width of -1 turns wrapping off, so there are no line breaks to correct.
        setTextWidth(-1);
        return;
    }
    correctLineBreaks();
}

void BText::correctLineBreaks()
{
    if (_storedHeight < 0)
        return; // no height to aim at
    int delta = 2;
    // A height more than 8 off suggests a different number of lines. With width 300, target 40 and
    // measured 60, widths 302, 304 and so on are tried until the height fits.
    while (qAbs(_height - _storedHeight) > 8 && delta < 40) {
        qDebug() << "Correcting text with delta=" << delta;
        setTextWidth(_width + delta);
        _height = document()->size().height();
        delta += 2;
    }
    // Once delta reaches 40 the widening is dropped and the text returns to its measured width.
    if (delta >= 40) {
        setTextWidth(_width);
        _height = document()->size().height();
    }
}

void BText::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                            QPainter::SmoothPixmapTransform);
    if (_editing) {
        QGraphicsTextItem::paint(painter, option, widget);
        return;
    }
    // The board's selection frame shows selection; the item's own frames would double it.
    QStyleOptionGraphicsItem plain(*option);
    plain.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    QGraphicsTextItem::paint(painter, &plain, widget);
}

void BText::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (_editMode) {
        QGraphicsTextItem::mousePressEvent(event);
        return;
    }
    // Outside edit mode the press is left for whatever lies beneath or for the board.
    event->ignore();
}

void BText::setHtml(const QString &html)
{
    // An unset width leaves wrapping as it is. Empty html leaves the present text in place.
    if (_width > 0)
        setTextWidth(_width);
    if (!html.isEmpty())
        QGraphicsTextItem::setHtml(html);
    _searchText.clear();
}

void BText::setPlainText(const QString &text, bool applyDefaultFormat)
{
    if (_width > 0)
        setTextWidth(_width);
    if (!text.isEmpty())
        QGraphicsTextItem::setPlainText(text);
    _searchText.clear();
    if (applyDefaultFormat)
        applyDefaultTextFormat();
}

void BText::applyDefaultTextFormat()
{
    QTextCursor cursor(document());
    cursor.select(QTextCursor::Document);
    QTextCharFormat format;
    format.setForeground(QBrush(Settings::instance()->textColor()));
    format.setFont(Settings::instance()->defaultFont());
    // Merging changes colour and font but keeps other character properties.
    cursor.mergeCharFormat(format);
    cursor.clearSelection();
}

QString BText::currentHtmlState() const
{
    QString html = toHtml();
    const int start = html.indexOf(QLatin1String("<body"));
    if (start >= 0) {
        const int end = html.indexOf(QLatin1String("</body"), start);
        // The slice runs from "<body" up to the closing tag, or to the end if there is none.
        // Base64 contains no '#', so properties() can join states with that character.
        html = html.mid(start, end < 0 ? -1 : end - start);
    }
    return QString::fromLatin1(qCompress(html.toUtf8()).toBase64());
}

void BText::recordHtmlState()
{
    const QString state = currentHtmlState();
    // Just consecutive repeats are dropped: A, A, B, A is kept as A, B, A.
    if (_htmlStates.isEmpty() || _htmlStates.last() != state)
        _htmlStates.append(state);
}

QString BText::searchText()
{
    // Cached until setHtml() or setPlainText() clears it; empty text is simply read again.
    if (_searchText.isEmpty())
        _searchText = document()->toPlainText();
    return _searchText;
}

void BText::fitWidthToContent()
{
    setTextWidth(document()->idealWidth());
}

void BText::clearEditState()
{
    document()->clearUndoRedoStacks();
    QTextCursor cursor = textCursor();
    cursor.clearSelection();
    // textCursor() returns a copy, so the cleared selection takes effect once it is set back.
    setTextCursor(cursor);
}

bool BText::isEmpty() const
{
    return document()->isEmpty();
}

bool BText::isModified() const
{
    return document()->isModified();
}

void BText::setPosition(const QPointF &point)
{
    // The position lives in the transform, so this also discards scaling or rotation held there.
    setTransform(QTransform::fromTranslate(point.x(), point.y()));
}

void BText::storeCurrentSize()
{
    const QSizeF size = document()->size();
    _width = size.width();
    _height = size.height();
    _sizeUpdatePending = false;
}

void BText::endEditMode()
{
    _editMode = false;
    // The text may have grown during editing, so the size is taken anew from the item's bounds.
    const QRectF rect = boundingRect();
    _width = rect.width();
    _height = rect.height();
}
