#pragma once

#include "board/boardpanels.h"
#include "board/selection.h"
#include "document/btext.h"
#include "widgets/customwidget.h"

#include <QColor>
#include <QPointer>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextListFormat>

class CustomComboBox;
class QTextDocument;
class QTextList;
class TextEditSyntaxHighlighter;

// The rich-text bar under a text object edited on the board. It works on the text's document and
// cursor: character and paragraph formats, lists, the clipboard, undo, the HTML source and the
// touch keyboard. After each action the board view gets the focus back and the text is reported
// to its board controller, which records it as an undo step and a classroom update.
class TextEditUi : public CustomWidget, public BoardPanels::TextEditor
{
    Q_OBJECT
public:
    explicit TextEditUi(QWidget *parent = nullptr);
    ~TextEditUi() override;

    // BoardPanels::TextEditor
    QWidget *widget() override { return this; }
    void attachTextItem(BText *text, Selection *frame) override;
    void detachTextItem() override;
    void moveNear(const QPoint &point) override;
    bool isUnderCursor() const override;

    BText *textItem() const { return m_textItem; }
    // Given the text document only while a text flagged for highlighting is edited.
    TextEditSyntaxHighlighter *highlighter() const { return m_highlighter; }
    QColor currentColor() const { return m_currentColor; }
    bool isHtmlSourceShown() const;

signals:
    void cursorPositionChangedSignal();
    // The edited text grew or shrank in height.
    void geometryChanged();
    void focusLost();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void textContentChanged();
    void toggleMoreOptions();
    void textOperation();
    void clearText();
    void boldText();
    void italicText();
    void underlineText();
    void cursorPositionChanged();
    void setTextColor();
    void setTextColorFormat();
    void requestSoftKeyboard();
    void setFont(const QFont &font);
    void setFontSize(const QString &sTextSize);
    void alignText();
    void unsetListInTextCursor(const QTextCursor &cursor);
    void styleText();
    void updateScale();

private:
    struct Form
    {
        CustomComboBox *fcbFont = nullptr;
        CustomComboBox *cbFontSize = nullptr;
        CustomWidget *bBold = nullptr;
        CustomWidget *bItalic = nullptr;
        CustomWidget *bUnderline = nullptr;
        CustomWidget *bColor = nullptr;
        CustomWidget *bKeyboard = nullptr;
        CustomWidget *bDelete = nullptr;
        CustomWidget *bMore = nullptr;
        QWidget *widgetMoreOptions = nullptr;
        CustomWidget *bBullet = nullptr;
        CustomWidget *bNumbering = nullptr;
        CustomWidget *bUndo = nullptr;
        CustomWidget *bRedo = nullptr;
        CustomWidget *bAdjustLeft = nullptr;
        CustomWidget *bAdjustCenter = nullptr;
        CustomWidget *bAdjustRight = nullptr;
        CustomWidget *bAdjustJustify = nullptr;
        CustomWidget *bCopy = nullptr;
        CustomWidget *bCut = nullptr;
        CustomWidget *bPaste = nullptr;
        CustomWidget *bHtml = nullptr;
    };

    void setupForm();
    CustomWidget *makeButton(const QString &name, const QString &icon, bool checkable);
    void connectForm();
    void connectDocument();
    void disconnectDocument();
    void mergeFormatOnWordOrSelection(const QTextCharFormat &format);
    void applyColorFormat();
    void changeListFormatType(QTextList *list, QTextListFormat::Style style);
    void applyListRule(QTextCursor &cursor, QTextListFormat::Style style);
    void showHtmlSource(bool shown);
    void showParagraphFormat();
    void showFontFamily(const QFont &font);
    void finishAction();
    void reportTextChange();
    bool isCursorOutside() const;
    QTextCursor textCursor() const;
    void setTextCursor(const QTextCursor &cursor);

    Form m_ui;
    QPointer<QTextDocument> m_textDocument;
    TextEditSyntaxHighlighter *m_highlighter = nullptr;
    QPointer<BText> m_textItem;
    QPointer<Selection> m_selection;
    QString m_savedHtml;
    QColor m_currentColor;
    bool m_tableCellEditing = false;
    int m_lastHeight = 0;
};
