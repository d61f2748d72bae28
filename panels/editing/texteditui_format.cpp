// The actions of the text bar: character and paragraph formats, lists, colour, the clipboard, the
// HTML source and the change report that follows each of them.
#include "panels/editing/texteditui.h"

#include "board/selection.h"
#include "board/viewcontroller.h"
#include "document/btext.h"
#include "document/propertykeys.h"
#include "widgets/customcombobox.h"
#include "widgets/customcomboboxlist.h"
#include "widgets/keyboard/keyboard.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QDebug>
#include <QFontInfo>
#include <QMimeData>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextList>

namespace {

// Gives the blocks from the one holding the selection's start to the one holding its end, in
// document order. A selection from the middle of the second paragraph to the middle of the fourth
// gives three blocks. A null cursor or an empty selection gives an empty list, which styleText()
// takes as a sign to work at the cursor alone.
QList<QTextBlock> selectedBlocks(const QTextCursor &cursor)
{
    QList<QTextBlock> blocks;
    if (cursor.isNull() || !cursor.hasSelection())
        return blocks;
    QTextDocument *document = cursor.document();
    const QTextBlock last = document->findBlock(cursor.selectionEnd());
    for (QTextBlock block = document->findBlock(cursor.selectionStart()); block.isValid();
         block = block.next()) {
        blocks.append(block);
        if (block == last)
            break;
    }
    return blocks;
}

} // namespace

// ---- the format at the cursor

void TextEditUi::cursorPositionChanged()
{
    if (!m_textItem)
        return;
    const QTextCharFormat format = textCursor().charFormat();
    const QFont font = format.font();
    // The controls only follow the cursor here. While blocked they emit nothing, so showing a
    // format cannot be taken for choosing one and change the text.
    const QSignalBlocker boldBlocker(m_ui.bBold);
    const QSignalBlocker italicBlocker(m_ui.bItalic);
    const QSignalBlocker underlineBlocker(m_ui.bUnderline);
    const QSignalBlocker fontBlocker(m_ui.fcbFont);
    const QSignalBlocker sizeBlocker(m_ui.cbFontSize);
    // boldText() writes 75 or 50, so text it made bold lies above this limit and text it made
    // normal lies below.
    m_ui.bBold->setChecked(font.weight() > 57);
    m_ui.bItalic->setChecked(font.style() != QFont::StyleNormal);
    m_ui.bUnderline->setChecked(font.underline());
    showFontFamily(font);
    // pointSize() is -1 when the font was sized in pixels; the pixel number is shown then, so a 20
    // pixel font reads "20".
    const int size = font.pointSize() == -1 ? font.pixelSize() : font.pointSize();
    const QString sizeText = QString::number(size);
    const int row = m_ui.cbFontSize->findText(sizeText);
    if (row >= 0)
        m_ui.cbFontSize->setCurrentIndex(row);
    else
        m_ui.cbFontSize->addItem(sizeText);
    // Becomes the start colour of the dialog in setTextColor() and the colour setTextColorFormat()
    // applies, so each cursor move replaces an earlier choice.
    m_currentColor = format.foreground().color();
    showParagraphFormat();
}

// A family the system does not have (a document's, or Qt's generic default) is shown as the one
// the text is really drawn in.
void TextEditUi::showFontFamily(const QFont &font)
{
    QFont shown(font);
    // Only the family of the copy is replaced; size and style stay those of the text.
    if (m_ui.fcbFont->list()->findText(font.family()) < 0)
        shown.setFamily(QFontInfo(font).family());
    m_ui.fcbFont->setCurrentFont(shown);
}

// The alignment and list buttons show the paragraph under the cursor, so that pressing one acts
// on this text and not on the state the previous text left.
void TextEditUi::showParagraphFormat()
{
    const QTextCursor cursor = textCursor();
    const QTextBlockFormat block = cursor.blockFormat();
    // alignment() answers AlignLeft even when the block sets none, so the property is tested first
    // and an unaligned paragraph lights no button. Dropping AlignAbsolute lets left combined with
    // absolute still compare equal to AlignLeft.
    const Qt::Alignment alignment = block.hasProperty(QTextFormat::BlockAlignment)
                                        ? block.alignment() & Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute
                                        : Qt::Alignment();
    // At most one alignment button and one list button come out checked. A list of any style but
    // ListDecimal counts as bullets.
    const struct
    {
        CustomWidget *button;
        bool checked;
    } states[] = {{m_ui.bAdjustLeft, alignment == Qt::AlignLeft || alignment == Qt::AlignLeading},
                  {m_ui.bAdjustCenter, alignment == Qt::AlignHCenter},
                  {m_ui.bAdjustRight, alignment == Qt::AlignRight || alignment == Qt::AlignTrailing},
                  {m_ui.bAdjustJustify, alignment == Qt::AlignJustify},
                  {m_ui.bBullet, cursor.currentList() &&
                                     cursor.currentList()->format().style() != QTextListFormat::ListDecimal},
                  {m_ui.bNumbering, cursor.currentList() && cursor.currentList()->format().style() ==
                                                                QTextListFormat::ListDecimal}};
    for (const auto &state : states) {
        const QSignalBlocker blocker(state.button);
        state.button->setChecked(state.checked);
    }
}

// ---- character formats

void TextEditUi::mergeFormatOnWordOrSelection(const QTextCharFormat &format)
{
    // Without a selection the format goes to the whole word around the cursor, and the cursor then
    // returns to its place. With the cursor at 3 in a "hello" spanning 0 to 5, the merge covers 0
    // to 5 and setPosition(3) drops the temporary selection. textCursor() hands out a copy, so the
    // result has to be given back with setTextCursor().
    QTextCursor cursor = textCursor();
    int position = -1;
    if (!cursor.hasSelection()) {
        position = cursor.position();
        cursor.select(QTextCursor::WordUnderCursor);
        // No word there: the format stays on the cursor for what is typed next.
        if (!cursor.hasSelection())
            position = -1;
    }
    cursor.mergeCharFormat(format);
    // Moving a cursor discards the format it holds for the next typed characters, which is why the
    // case without a word skips this.
    if (position >= 0)
        cursor.setPosition(position);
    setTextCursor(cursor);
}

// Each action merges only the property it changes, so the rest of the selection keeps its own.
void TextEditUi::boldText()
{
    qDebug() << "void __thiscall TextEditUi::boldText(void)";
    if (!m_textDocument)
        return;
    QTextCharFormat format;
    // The button's state decides, not the text's: a selection of mixed weights becomes uniformly
    // 75 or uniformly 50.
    format.setFontWeight(m_ui.bBold->isChecked() ? 75 : 50);
    mergeFormatOnWordOrSelection(format);
    finishAction();
}

void TextEditUi::italicText()
{
    if (!m_textDocument)
        return;
    QTextCharFormat format;
    format.setFontItalic(m_ui.bItalic->isChecked());
    mergeFormatOnWordOrSelection(format);
    finishAction();
}

void TextEditUi::underlineText()
{
    if (!m_textDocument)
        return;
    QTextCharFormat format;
    format.setFontUnderline(m_ui.bUnderline->isChecked());
    mergeFormatOnWordOrSelection(format);
    finishAction();
}

void TextEditUi::setFont(const QFont &font)
{
    if (!m_textDocument)
        return;
    QTextCharFormat format;
    // Only the family is taken from the font passed in; its size, weight and slant are ignored.
    format.setFontFamily(font.family());
    mergeFormatOnWordOrSelection(format);
    finishAction();
}

void TextEditUi::setFontSize(const QString &sTextSize)
{
    if (!m_textDocument)
        return;
    bool ok = false;
    // Fractions such as "10.5" are accepted. Text that is no number, or a value below 1 such as
    // "0.5", leaves the document untouched and reports nothing.
    const double value = sTextSize.toDouble(&ok);
    if (!ok || value < 1)
        return;
    QTextCharFormat format;
    format.setFontPointSize(value);
    mergeFormatOnWordOrSelection(format);
    finishAction();
}

void TextEditUi::setTextColor()
{
    qDebug() << "void __thiscall TextEditUi::setTextColor(void)";
    if (!m_textDocument)
        return;
    // The dialog runs its own event loop until it is closed, and cancelling gives an invalid
    // colour. The document may have gone in the meantime, so setTextColorFormat() tests it again
    // before writing.
    const QColor color =
        QColorDialog::getColor(m_currentColor, this, QString(), QColorDialog::ShowAlphaChannel);
    if (!color.isValid()) {
        qDebug() << "Invalid color";
        return;
    }
    m_currentColor = color;
    setTextColorFormat();
}

// Applies the remembered colour without asking. It is the second half of setTextColor() and also a
// slot in its own right.
void TextEditUi::setTextColorFormat()
{
    qDebug() << "void __thiscall TextEditUi::setTextColorFormat(void)" << m_currentColor;
    if (!m_textDocument)
        return;
    applyColorFormat();
    finishAction();
}

// Makes no check of its own: the caller must have tested the document, as setTextColorFormat()
// does.
void TextEditUi::applyColorFormat()
{
    QTextCharFormat format;
    format.setForeground(QBrush(m_currentColor));
    mergeFormatOnWordOrSelection(format);
}

// ---- paragraphs and lists

void TextEditUi::alignText()
{
    if (!m_textDocument)
        return;
    // The pressed button is known only through sender(), so this has to run from a signal of one
    // of the four buttons. Any other sender leaves the alignment empty, which removes the
    // paragraph's own alignment below.
    QObject *button = sender();
    Qt::Alignment alignment;
    // Answers only for the pressed button: it unchecks the other three and gives its flag if it is
    // now checked. At most one of the four calls below therefore adds a flag. Pressing centre
    // while left is on unchecks left and gives AlignHCenter; pressing centre again gives nothing.
    const auto exclusive = [button](CustomWidget *self, const QList<CustomWidget *> &others,
                                    Qt::Alignment when) -> Qt::Alignment {
        if (button != self)
            return {};
        for (CustomWidget *other : others)
            other->setChecked(false);
        return self->isChecked() ? when : Qt::Alignment();
    };
    alignment |= exclusive(m_ui.bAdjustLeft, {m_ui.bAdjustCenter, m_ui.bAdjustJustify, m_ui.bAdjustRight},
                           Qt::AlignLeft);
    alignment |= exclusive(m_ui.bAdjustCenter, {m_ui.bAdjustJustify, m_ui.bAdjustLeft, m_ui.bAdjustRight},
                           Qt::AlignHCenter);
    alignment |= exclusive(m_ui.bAdjustRight, {m_ui.bAdjustCenter, m_ui.bAdjustJustify, m_ui.bAdjustLeft},
                           Qt::AlignRight);
    alignment |= exclusive(m_ui.bAdjustJustify, {m_ui.bAdjustCenter, m_ui.bAdjustLeft, m_ui.bAdjustRight},
                           Qt::AlignJustify);

    QTextCursor cursor = textCursor();
    if (alignment) {
        QTextBlockFormat format;
        // The merge carries the alignment alone, so every selected paragraph keeps its own indent
        // and list.
        format.setAlignment(alignment);
        cursor.mergeBlockFormat(format);
    } else {
        // No alignment of its own: the paragraph follows the document's default again.
        QTextBlockFormat format = cursor.blockFormat();
        // A merge can add or replace a property but not take one away, so the format is read,
        // trimmed and set as a whole.
        format.clearProperty(QTextFormat::BlockAlignment);
        cursor.setBlockFormat(format);
    }
    setTextCursor(cursor);
    finishAction();
}

void TextEditUi::styleText()
{
    if (!m_textDocument)
        return;
    // Any sender but the numbering button counts as the bullet button. The other button is
    // unchecked because a paragraph has one list style at a time.
    const bool numbering = sender() == m_ui.bNumbering;
    (numbering ? m_ui.bBullet : m_ui.bNumbering)->setChecked(false);
    const QTextListFormat::Style style = numbering ? QTextListFormat::ListDecimal : QTextListFormat::ListDisc;

    QTextCursor cursor = textCursor();
    // Groups all the list changes below into one undo step. Each path must reach endEditBlock(),
    // so there is no early return in between.
    cursor.beginEditBlock();
    const QList<QTextBlock> blocks = selectedBlocks(cursor);
    if (blocks.isEmpty()) {
        applyListRule(cursor, style);
    } else {
        bool allInLists = true;
        // One paragraph outside a list is enough to take the other branch, where the whole
        // selection is gathered into one new list.
        for (const QTextBlock &block : blocks)
            allInLists = allInLists && block.textList();
        if (allInLists) {
            bool sameList = true;
            // Lists are compared by identity, not by style. When they match, applyListRule() acts
            // on the whole list, including items outside the selection.
            for (const QTextBlock &block : blocks)
                sameList = sameList && block.textList() == blocks.first().textList();
            // Items of different lists are left alone.
            if (sameList)
                applyListRule(cursor, style);
        } else {
            // The first block creates the list and the others join it. A block must leave its old
            // list before joining, because unsetListInTextCursor() dissolves the entire list the
            // block is in. With plain A followed by list items B and C, A starts the new list, B's
            // turn frees both B and C, and C then joins with no list left to remove.
            QTextList *list = nullptr;
            for (const QTextBlock &block : blocks) {
                QTextCursor at(block);
                if (block.textList())
                    unsetListInTextCursor(at);
                if (!list)
                    list = at.createList(style);
                else
                    list->add(block);
            }
        }
    }
    cursor.endEditBlock();
    setTextCursor(cursor);
    finishAction();
}

// One press on a list: the same style again removes the list, the other style changes it, and a
// paragraph outside a list starts one.
void TextEditUi::applyListRule(QTextCursor &cursor, QTextListFormat::Style style)
{
    if (QTextList *list = cursor.currentList()) {
        if (list->format().style() == style)
            unsetListInTextCursor(cursor);
        else
            changeListFormatType(list, style);
        return;
    }
    cursor.createList(style);
}

void TextEditUi::changeListFormatType(QTextList *list, QTextListFormat::Style style)
{
    if (!list) {
        qDebug() << "Warning: list == NULL in "
                 << "void __thiscall TextEditUi::changeListFormatType(class QTextList *,enum "
                    "QTextListFormat::Style)";
        return;
    }
    // Starting from the list's present format keeps its indent and other properties; only the
    // style changes. A disc list asked for decimal becomes decimal, and a decimal list asked for
    // disc becomes disc.
    QTextListFormat format = list->format();
    const bool toDecimal =
        style == QTextListFormat::ListDecimal && format.style() == QTextListFormat::ListDisc;
    format.setStyle(toDecimal ? QTextListFormat::ListDecimal : QTextListFormat::ListDisc);
    list->setFormat(format);
}

// Dissolves the whole list around the cursor, not just the paragraph the cursor is in. A cursor
// outside any list changes nothing.
void TextEditUi::unsetListInTextCursor(const QTextCursor &cursor)
{
    if (cursor.isNull()) {
        qDebug() << "Warning: Problem with  cursor in "
                 << "void __thiscall TextEditUi::unsetListInTextCursor(const class QTextCursor)";
        return;
    }
    QTextList *list = cursor.currentList();
    if (!list)
        return;
    // Read before the removal, because QTextList::remove() adds the list's indent to the block's.
    // With a block indent of 0 and a list indent of 1, removal leaves 1 and the loop sets it back
    // to 0. Every item receives the indent of the cursor's paragraph.
    const int indent = cursor.blockFormat().indent();
    // The items are collected first because removing one shifts the numbers of those after it.
    QList<QTextBlock> items;
    for (int i = 0; i < list->count(); ++i)
        items.append(list->item(i));
    // The list may go away with its last item: it is not touched after the loop starts.
    for (const QTextBlock &block : qAsConst(items)) {
        list->remove(block);
        QTextCursor at(block);
        // The format has to be read after the removal: an earlier copy would still name the list,
        // and setting it would put the block back in.
        QTextBlockFormat format = at.blockFormat();
        format.setIndent(indent);
        at.setBlockFormat(format);
    }
}

// ---- clipboard and HTML source

void TextEditUi::textOperation()
{
    qDebug() << "void __thiscall TextEditUi::textOperation(void)";
    if (!m_textItem || !m_textDocument)
        return;
    QObject *button = sender();
    QTextCursor cursor = textCursor();
    if (button == m_ui.bPaste) {
        const QMimeData *data = QApplication::clipboard()->mimeData();
        QTextDocumentFragment fragment;
        // The formats are tried from richest to plainest: Qt's own rich text, then HTML, then
        // plain text.
        if (data && data->hasFormat(QStringLiteral("application/x-qrichtext"))) {
            // The meta tag tells Qt's HTML importer that the markup was written by Qt itself.
            const QString html = QStringLiteral("<meta name=\"qrichtext\" content=\"1\" />") +
                                 QString::fromUtf8(data->data(QStringLiteral("application/x-qrichtext")));
            // The document is passed so that resources the HTML refers to are looked up through
            // it.
            fragment = QTextDocumentFragment::fromHtml(html, m_textDocument);
        } else if (data && data->hasHtml()) {
            fragment = QTextDocumentFragment::fromHtml(data->html(), m_textDocument);
        } else if (data && !data->text().isNull()) {
            fragment = QTextDocumentFragment::fromPlainText(data->text());
        }
        // Replaces the selection if there is one. When the clipboard offered nothing usable the
        // fragment is empty, and inserting it leaves the selection in place.
        cursor.insertFragment(fragment);
        setTextCursor(cursor);
    } else if (button == m_ui.bCut || button == m_ui.bCopy) {
        if (!cursor.hasSelection())
            return;
        // The clipboard takes ownership in setMimeData(), so the object is not deleted here. Only
        // HTML is stored, so pasting it in this bar goes through the HTML branch above.
        auto *data = new QMimeData;
        data->setHtml(cursor.selection().toHtml());
        QApplication::clipboard()->setMimeData(data);
        // Cutting is a copy followed by a removal; the selection has to be on the clipboard before
        // it leaves the document.
        if (button == m_ui.bCut) {
            cursor.removeSelectedText();
            setTextCursor(cursor);
        }
    } else if (button == m_ui.bHtml) {
        showHtmlSource(m_ui.bHtml->isChecked());
    }
    finishAction();
}

// The source shows the HTML kept at the switch; switching back puts that HTML back, so edits of
// the source are not taken over.
void TextEditUi::showHtmlSource(bool shown)
{
    if (!m_textDocument)
        return;
    if (shown) {
        qDebug() << "Set plain text";
        // Has to be saved before setPlainText() replaces the content it is read from. Both
        // directions also reset the document's undo history.
        m_savedHtml = m_textDocument->toHtml();
        m_textDocument->setPlainText(m_savedHtml);
    } else {
        qDebug() << "Set html text";
        // Valid only after a switch to the source: the saved HTML is cleared right after use, so a
        // second switch back would leave the document empty.
        m_textDocument->setHtml(m_savedHtml);
        m_savedHtml.clear();
    }
    m_ui.bHtml->setChecked(shown);
    if (m_textItem)
        m_textItem->update();
}

// ---- other actions

void TextEditUi::clearText()
{
    if (!m_textDocument)
        return;
    m_textDocument->clear();
    if (m_selection && m_selection->boardView())
        m_selection->boardView()->setFocus(Qt::OtherFocusReason);
}

void TextEditUi::toggleMoreOptions()
{
    // The state of the button decides, so the options and the button cannot drift apart. Focus
    // goes back to the board only while a text is attached.
    m_ui.widgetMoreOptions->setVisible(m_ui.bMore->isChecked());
    if (m_textItem && m_selection && m_selection->boardView())
        m_selection->boardView()->setFocus(Qt::OtherFocusReason);
}

void TextEditUi::requestSoftKeyboard()
{
    Keyboard::instance()->keyboardIconClicked();
    // Activation precedes setFocus() because focus takes effect only in an active window.
    activateWindow();
    if (m_selection && m_selection->boardView())
        m_selection->boardView()->setFocus(Qt::OtherFocusReason);
}

// The common end of the format, list and clipboard actions: the board takes the keyboard again,
// then the change is reported. Without a selection frame only the report is made.
void TextEditUi::finishAction()
{
    if (m_selection && m_selection->boardView())
        m_selection->boardView()->setFocus(Qt::OtherFocusReason);
    reportTextChange();
}

void TextEditUi::reportTextChange()
{
    BText *text = m_textItem;
    if (!text)
        return;
    // The controller that owns the selection frame is preferred; the global one steps in when
    // there is no frame or its parent is no view controller.
    ViewControllerBase *controller =
        m_selection ? qobject_cast<ViewControllerBase *>(m_selection->parent()) : nullptr;
    if (!controller)
        controller = ViewController::instance();
    // While HtmlText is not among the text's known properties the controller is called twice: once
    // here, before the snapshot is renewed from the present properties, and once below as for any
    // other change.
    if (!text->knownProperties().contains(Keys::HtmlText)) {
        controller->requestObjectPropertiesChanged(text);
        text->clearKnownProperties();
        text->setPropertiesSnapshot(text->properties());
    }
    controller->requestObjectPropertiesChanged(text);
    // What the document shows now is recorded; the end of the edit records only what follows.
    text->document()->setModified(false);
}
