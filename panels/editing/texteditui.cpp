/*
 * Provides the formatting bar for a text being edited on the board. The constructor builds the
 * buttons, scales them and makes the lasting connections. attachTextItem then ties the bar to one
 * text, its document and its selection frame, and detachTextItem undoes this and puts the text
 * back in its resting state. In between, the event filter watches the text's keys, hover and
 * focus, while document signals keep the bar and the frame in step with the content. One
 * highlighter serves the texts in turn, by being moved from document to document.
 */
#include "panels/editing/texteditui.h"

#include "app/settings/settings.h"
#include "board/selection.h"
#include "document/btext.h"
#include "document/toolselection.h"
#include "panels/editing/texteditsyntaxhighlighter.h"
#include "widgets/customcombobox.h"
#include "widgets/widgetscaling.h"

#include <QApplication>
#include <QDebug>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

// Icon file names are appended directly, so the trailing slash is needed.
const QString textBarIconFolder = QStringLiteral(":/icons/icons/modernMenu/TextMenu/");

const BoardPanels::Registration<BoardPanels::TextEditor>
    textedituiRegistration(&BoardPanels::setTextEditorFactory,
                           [](QWidget *parent) { return new TextEditUi(parent); });

} // namespace

TextEditUi::TextEditUi(QWidget *parent) : CustomWidget(parent)
{
    setupForm();
    // Created without a document it has no parent, so the destructor has to delete it.
    m_highlighter = new TextEditSyntaxHighlighter(nullptr);
    // Scaling walks the widgets that exist now, and connectForm uses their pointers, so both must
    // follow setupForm.
    scaleWidgetTree(this, Settings::instance()->scaleRatio());
    connectForm();
}

TextEditUi::~TextEditUi()
{
    delete m_highlighter;
}

CustomWidget *TextEditUi::makeButton(const QString &name, const QString &icon, bool checkable)
{
    auto *button = new CustomWidget(this);
    button->setObjectName(name);
    button->setFixedWidgetSize(38, 38);
    button->setIconPaths(textBarIconFolder + icon);
    button->setBackgroundImagePaths(textBarIconFolder + QStringLiteral("background.png"),
                                    textBarIconFolder + QStringLiteral("active.png"));
    // Checkable buttons hold an on or off state, such as bold or the HTML source view; the others
    // only trigger an action.
    button->setCheckable(checkable);
    return button;
}

void TextEditUi::setupForm()
{
    setObjectName(QStringLiteral("TextEditUi"));
    setWindowTitle(QStringLiteral("Form"));
    setFixedWidgetSize(586, 84);

    auto *verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(4);
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    auto *layoutMain = new QHBoxLayout;
    layoutMain->setObjectName(QStringLiteral("layoutMain"));
    layoutMain->setSpacing(4);
    m_ui.fcbFont = new CustomComboBox(this);
    m_ui.fcbFont->setObjectName(QStringLiteral("fcbFont"));
    m_ui.fcbFont->setMinMaxHeight(38);
    m_ui.fcbFont->loadFontFamilies();
    m_ui.cbFontSize = new CustomComboBox(this);
    m_ui.cbFontSize->setObjectName(QStringLiteral("cbFontSize"));
    m_ui.cbFontSize->setFixedWidgetSize(80, 38);
    // Offers 8, 12, 16 and so on up to 80, which makes 19 sizes.
    for (int size = 8; size <= 80; size += 4)
        m_ui.cbFontSize->addItem(QString::number(size));
    layoutMain->addWidget(m_ui.fcbFont);
    layoutMain->addWidget(m_ui.cbFontSize);
    m_ui.bBold = makeButton(QStringLiteral("bBold"), QStringLiteral("bold.png"), true);
    m_ui.bItalic = makeButton(QStringLiteral("bItalic"), QStringLiteral("italic.png"), true);
    m_ui.bUnderline = makeButton(QStringLiteral("bUnderline"), QStringLiteral("underline.png"), true);
    m_ui.bColor = makeButton(QStringLiteral("bColor"), QStringLiteral("color.png"), false);
    m_ui.bKeyboard = makeButton(QStringLiteral("bKeyboard"), QStringLiteral("keyboard.png"), false);
    m_ui.bDelete = makeButton(QStringLiteral("bDelete"), QStringLiteral("trash.png"), false);
    m_ui.bMore = makeButton(QStringLiteral("bMore"), QStringLiteral("more.png"), true);
    for (CustomWidget *button :
         {m_ui.bBold, m_ui.bItalic, m_ui.bUnderline, m_ui.bColor, m_ui.bKeyboard, m_ui.bDelete, m_ui.bMore})
        layoutMain->addWidget(button);
    verticalLayout->addLayout(layoutMain);

    m_ui.widgetMoreOptions = new QWidget(this);
    m_ui.widgetMoreOptions->setObjectName(QStringLiteral("widgetMoreOptions"));
    auto *horizontalLayout = new QHBoxLayout(m_ui.widgetMoreOptions);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(4);
    horizontalLayout->setContentsMargins(0, 0, 0, 0);
    // This spacer and the one after the buttons both expand, which keeps the second row centred.
    horizontalLayout->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_ui.bBullet = makeButton(QStringLiteral("bBullet"), QStringLiteral("bullet.png"), true);
    m_ui.bNumbering = makeButton(QStringLiteral("bNumbering"), QStringLiteral("numbering.png"), true);
    m_ui.bUndo = makeButton(QStringLiteral("bUndo"), QStringLiteral("undo.png"), false);
    m_ui.bRedo = makeButton(QStringLiteral("bRedo"), QStringLiteral("redo.png"), false);
    m_ui.bAdjustLeft = makeButton(QStringLiteral("bAdjustLeft"), QStringLiteral("adjustLeft.png"), true);
    m_ui.bAdjustCenter =
        makeButton(QStringLiteral("bAdjustCenter"), QStringLiteral("adjustCenter.png"), true);
    m_ui.bAdjustRight = makeButton(QStringLiteral("bAdjustRight"), QStringLiteral("adjustRight.png"), true);
    m_ui.bAdjustJustify =
        makeButton(QStringLiteral("bAdjustJustify"), QStringLiteral("adjustFull.png"), true);
    m_ui.bCopy = makeButton(QStringLiteral("bCopy"), QStringLiteral("copy.png"), false);
    m_ui.bCut = makeButton(QStringLiteral("bCut"), QStringLiteral("cut.png"), false);
    m_ui.bPaste = makeButton(QStringLiteral("bPaste"), QStringLiteral("paste.png"), false);
    m_ui.bHtml = makeButton(QStringLiteral("bHtml"), QStringLiteral("html.png"), true);
    for (CustomWidget *button :
         {m_ui.bBullet, m_ui.bNumbering, m_ui.bUndo, m_ui.bRedo, m_ui.bAdjustLeft, m_ui.bAdjustCenter,
          m_ui.bAdjustRight, m_ui.bAdjustJustify, m_ui.bCopy, m_ui.bCut, m_ui.bPaste, m_ui.bHtml}) {
        // makeButton gives each button the bar as its parent. Moving them into the options widget
        // lets one hide() or show() on it cover the whole second row.
        button->setParent(m_ui.widgetMoreOptions);
        horizontalLayout->addWidget(button);
    }
    horizontalLayout->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout->addWidget(m_ui.widgetMoreOptions);
    m_ui.widgetMoreOptions->hide();
}

void TextEditUi::connectForm()
{
    // These connections are made once and last as long as the bar. Undo, redo, cut, copy and paste
    // are left out because disconnectDocument drops every clicked connection of those five
    // buttons; a lasting one made here would be lost at the first attach.
    connect(m_ui.bDelete, &CustomWidget::clicked, this, &TextEditUi::clearText);
    connect(m_ui.bBold, &CustomWidget::clicked, this, &TextEditUi::boldText);
    connect(m_ui.bItalic, &CustomWidget::clicked, this, &TextEditUi::italicText);
    connect(m_ui.bUnderline, &CustomWidget::clicked, this, &TextEditUi::underlineText);
    connect(m_ui.bColor, &CustomWidget::clicked, this, &TextEditUi::setTextColor);
    connect(m_ui.bKeyboard, &CustomWidget::clicked, this, &TextEditUi::requestSoftKeyboard);
    connect(m_ui.bMore, &CustomWidget::clicked, this, &TextEditUi::toggleMoreOptions);
    connect(m_ui.bHtml, &CustomWidget::clicked, this, &TextEditUi::textOperation);
    connect(m_ui.fcbFont, &CustomComboBox::currentFontChanged, this, &TextEditUi::setFont);
    connect(m_ui.cbFontSize, &CustomComboBox::currentTextChanged, this, &TextEditUi::setFontSize);
    // The event filter emits this signal for arrow keys, so they reach the same slot as the
    // document's own cursor signal.
    connect(this, &TextEditUi::cursorPositionChangedSignal, this, &TextEditUi::cursorPositionChanged);
    for (CustomWidget *button :
         {m_ui.bAdjustLeft, m_ui.bAdjustCenter, m_ui.bAdjustRight, m_ui.bAdjustJustify})
        connect(button, &CustomWidget::clicked, this, &TextEditUi::alignText);
    connect(m_ui.bBullet, &CustomWidget::clicked, this, &TextEditUi::styleText);
    connect(m_ui.bNumbering, &CustomWidget::clicked, this, &TextEditUi::styleText);
    connect(Settings::instance(), &Settings::scaleUpdateRequest, this, &TextEditUi::updateScale);
}

bool TextEditUi::isHtmlSourceShown() const
{
    // The button's checked state serves as the flag for the source view, and attaching and
    // detaching both test it.
    return m_ui.bHtml->isChecked();
}

QTextCursor TextEditUi::textCursor() const
{
    // Without a text the caller gets a null cursor, so test isNull() before relying on it.
    return m_textItem ? m_textItem->textCursor() : QTextCursor();
}

void TextEditUi::setTextCursor(const QTextCursor &cursor)
{
    if (m_textItem)
        m_textItem->setTextCursor(cursor);
}

// ---- attaching

void TextEditUi::attachTextItem(BText *text, Selection *frame)
{
    // Has to run while m_textDocument still names the previous document, since that is where the
    // old connections are found.
    disconnectDocument();
    if (!text) {
        qDebug() << "Error: Text item is null!";
        return;
    }
    if (!frame) {
        qDebug() << "Error: Selection item is null!";
        return;
    }
    // A source view left open belongs to the text it came from; it never reaches this one.
    if (m_ui.bHtml->isChecked()) {
        m_ui.bHtml->setChecked(false);
        m_savedHtml.clear();
    }
    m_tableCellEditing = frame->isTableCellEditing();

    Settings *settings = Settings::instance();
    const QFont font = settings->defaultFont();
    {
        // Changing the boxes would otherwise call setFont and setFontSize, as if the user had
        // picked a new font. The braces end the blocking as soon as both show the default.
        const QSignalBlocker fontBlocker(m_ui.fcbFont);
        const QSignalBlocker sizeBlocker(m_ui.cbFontSize);
        showFontFamily(font);
        m_ui.cbFontSize->setCurrentItem(QString::number(font.pointSize()));
    }

    m_currentColor = settings->textColor();
    m_selection = frame;
    m_textItem = text;
    m_textDocument = text->document();
    m_textDocument->setDefaultFont(font);
    // Measured in the default font, so the first keystroke reports no growth it did not cause.
    m_lastHeight = int(text->boundingRect().height());
    // Only texts flagged for it are coloured; for the others the highlighter is not given the
    // document.
    if (text->hasSyntaxHighlighting())
        m_highlighter->setDocument(m_textDocument);
    // From here on the text's events pass through eventFilter first, until detachTextItem removes
    // the filter.
    text->installEventFilter(this);

    // undoAvailable and redoAvailable report only changes, so the buttons need the present state
    // once.
    m_ui.bUndo->setEnabled(m_textDocument->isUndoAvailable());
    m_ui.bRedo->setEnabled(m_textDocument->isRedoAvailable());
    // Made after the default font is set and the height measured, so that the font change does not
    // reach textContentChanged.
    connectDocument();
    // Typing starts in the text colour; nothing has changed yet, so nothing is reported.
    if (m_textDocument->isEmpty())
        applyColorFormat();

    frame->updateTextEditPosition();
    text->setSizeUpdatePending();
    // Called once by hand, because attaching does not itself send a cursor signal for the bar to
    // follow.
    cursorPositionChanged();
}

void TextEditUi::connectDocument()
{
    QTextDocument *document = m_textDocument;
    // Unique connections keep a slot from running twice per signal if the same document is
    // connected again.
    connect(document, &QTextDocument::cursorPositionChanged, this, &TextEditUi::cursorPositionChanged,
            Qt::UniqueConnection);
    connect(document, &QTextDocument::contentsChanged, this, &TextEditUi::textContentChanged,
            Qt::UniqueConnection);
    connect(document, &QTextDocument::undoAvailable, m_ui.bUndo, &QWidget::setEnabled, Qt::UniqueConnection);
    connect(document, &QTextDocument::redoAvailable, m_ui.bRedo, &QWidget::setEnabled, Qt::UniqueConnection);
    // Undo and redo go straight to the document without a slot of the bar. The empty qOverload
    // picks the versions without arguments, as QTextDocument also has ones that take a cursor.
    connect(m_ui.bUndo, &CustomWidget::clicked, document, qOverload<>(&QTextDocument::undo),
            Qt::UniqueConnection);
    connect(m_ui.bRedo, &CustomWidget::clicked, document, qOverload<>(&QTextDocument::redo),
            Qt::UniqueConnection);
    for (CustomWidget *button : {m_ui.bCut, m_ui.bCopy, m_ui.bPaste})
        connect(button, &CustomWidget::clicked, this, &TextEditUi::textOperation, Qt::UniqueConnection);
}

void TextEditUi::disconnectDocument()
{
    // Removes every receiver of these clicked signals, whichever document it belongs to.
    // connectDocument therefore has to connect textOperation again on each attach.
    for (CustomWidget *button : {m_ui.bUndo, m_ui.bRedo, m_ui.bCut, m_ui.bCopy, m_ui.bPaste})
        disconnect(button, &CustomWidget::clicked, nullptr, nullptr);
    if (m_textDocument)
        disconnect(m_textDocument, nullptr, this, nullptr);
    if (m_textDocument) {
        // Here the buttons are the receivers, so the disconnect from this object above does not
        // cover them. Left in place, an old document would go on switching undo and redo for a new
        // text.
        disconnect(m_textDocument, nullptr, m_ui.bUndo, nullptr);
        disconnect(m_textDocument, nullptr, m_ui.bRedo, nullptr);
    }
}

void TextEditUi::detachTextItem()
{
    // The source view ends with the edit, so the kept HTML goes back to its own text.
    if (m_ui.bHtml->isChecked())
        showHtmlSource(false);
    if (m_textDocument) {
        // A free text shrinks or grows to the width its content prefers; a text in a table cell
        // keeps the width it has.
        if (!m_tableCellEditing && m_textItem)
            m_textItem->setTextWidth(m_textDocument->idealWidth());
        disconnectDocument();
        m_textDocument = nullptr;
    }
    // Takes the highlighter off the document, which also clears the colours it had laid over the
    // text.
    m_highlighter->setDocument(nullptr);
    if (BText *text = m_textItem) {
        QTextCursor cursor = text->textCursor();
        // A selection left in the cursor would still be drawn after editing has ended.
        if (cursor.hasSelection()) {
            cursor.clearSelection();
            text->setTextCursor(cursor);
        }
        if (!m_tableCellEditing) {
            // Only a text that is still a child of this frame is released from it; one that has
            // already moved elsewhere leaves the frame alone.
            if (m_selection && text->parentItem() == m_selection.data())
                m_selection->removeSelectedItems();
            const QVariant saved = text->data(ToolSelection::ID_ITEMTRANSFORMATION);
            // Without a saved transformation the item keeps its present one. A saved one is put
            // back after the text has left the frame and is then cleared, so a later detach cannot
            // apply it again.
            if (saved.canConvert<QTransform>()) {
                text->resetTransform();
                text->setTransform(saved.value<QTransform>());
                text->setData(ToolSelection::ID_ITEMTRANSFORMATION, QVariant());
            }
        }
        text->removeEventFilter(this);
        m_textItem = nullptr;
    }
    // Reset last, because the steps above still depend on the cell flag and the frame.
    m_tableCellEditing = false;
    m_selection = nullptr;
}

// ---- placement and cursor tests

void TextEditUi::moveNear(const QPoint &point)
{
    QWidget *parent = parentWidget();
    const int parentWidth = parent ? parent->width() : width() + 1;
    const int parentHeight = parent ? parent->height() : height() + 1;
    // Keeps the right edge inside the parent: with a parent 1000 wide and a bar 586 wide, x is at
    // most 1000 - 586 - 1 = 413, so a point at 700 moves the bar to 413. The next line does the
    // same for the bottom edge, after placing the bar 5 below the point.
    const int x = qMin(point.x(), parentWidth - width() - 1);
    const int y = qMin(point.y() + 5, parentHeight - height() - 1);
    move(x, y);
}

bool TextEditUi::isUnderCursor() const
{
    return rect().contains(mapFromGlobal(QCursor::pos()));
}

bool TextEditUi::isCursorOutside() const
{
    if (isUnderCursor())
        return false;
    // With no frame, or no view to map it with, only the bar itself counts as inside.
    if (!m_selection)
        return true;
    auto *view = qobject_cast<QGraphicsView *>(m_selection->boardView());
    if (!view)
        return true;
    // The frame's scene rectangle becomes a polygon in the view, because a turned view would not
    // keep it upright.
    const QPolygon area = view->mapFromScene(m_selection->sceneBoundingRect());
    return !area.containsPoint(view->mapFromGlobal(QCursor::pos()), Qt::OddEvenFill);
}

// ---- events

bool TextEditUi::eventFilter(QObject *watched, QEvent *event)
{
    // Only the attached text is handled, and no case swallows an event: each goes on to the base
    // class.
    if (m_textItem && watched == m_textItem.data()) {
        switch (event->type()) {
        case QEvent::GraphicsSceneHoverEnter:
            // Override cursors stack up, so the one pushed on entering has to be popped on
            // leaving. The check there leaves the stack alone when it is empty or an arrow is on
            // top.
            QApplication::setOverrideCursor(Qt::IBeamCursor);
            break;
        case QEvent::GraphicsSceneHoverLeave:
            if (QApplication::overrideCursor() && QApplication::overrideCursor()->shape() != Qt::ArrowCursor)
                QApplication::restoreOverrideCursor();
            break;
        case QEvent::KeyPress: {
            // A filter sees the key before the text does, so this call comes before the key has
            // changed anything.
            m_textItem->recordHtmlState();
            const int key = static_cast<QKeyEvent *>(event)->key();
            // QTextDocument signals only cursor moves caused by editing, so moves by arrow key are
            // announced here.
            if (key == Qt::Key_Left || key == Qt::Key_Up || key == Qt::Key_Right || key == Qt::Key_Down)
                emit cursorPositionChangedSignal();
            break;
        }
        case QEvent::FocusOut:
            // Pressing a button of the bar or clicking within the frame may take the focus from
            // the text without ending the edit. Only with the pointer outside both is the size
            // stored and focusLost emitted.
            if (isCursorOutside()) {
                m_textItem->storeCurrentSize();
                emit focusLost();
            }
            break;
        default:
            break;
        }
    }
    return CustomWidget::eventFilter(watched, event);
}

void TextEditUi::textContentChanged()
{
    if (!m_textItem)
        return;
    // Cut to whole units, so a change from 40.2 to 40.8 counts as none. Most keystrokes leave the
    // height alone and end at the comparison below, without moving the frame.
    const int height = int(m_textItem->boundingRect().height());
    if (height == m_lastHeight)
        return;
    // Stored before the frame is updated, so a content signal raised by that update at the same
    // height returns early.
    m_lastHeight = height;
    if (m_selection)
        m_selection->updateTextEditPosition();
    emit geometryChanged();
    cursorPositionChanged();
}

void TextEditUi::updateScale()
{
    // Runs on each scale request from the settings, with the same call the constructor uses for
    // the first scaling.
    scaleWidgetTree(this, Settings::instance()->scaleRatio());
}
