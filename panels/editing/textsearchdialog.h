#pragma once

#include "board/boardpanels.h"
#include "widgets/customwidget.h"

class CustomCheckBox;
class CustomComboBoxList;
class CustomDialogHeader;
class CustomLineEdit;

// The "Text Search" window: lists every text object of the current document that contains the
// typed word, one row per object with its page and position; a click on a row moves the board
// view to the object. The search runs 500 ms after the last keystroke.
class TextSearchDialog : public CustomWidget, public BoardPanels::SearchPanel
{
    Q_OBJECT
public:
    explicit TextSearchDialog(QWidget *parent = nullptr);

    // BoardPanels::SearchPanel
    QWidget *widget() override { return this; }
    void reparent(QWidget *parent) override;

    CustomComboBoxList *results() const { return m_results; }
    CustomLineEdit *searchField() const { return m_search; }
    CustomCheckBox *caseSensitivity() const { return m_caseSensitive; }

protected:
    void timerEvent(QTimerEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private slots:
    void updateScale();
    void textChanged();
    void search();
    void resultClicked(int row);
    void onClosed();

private:
    void setupForm();

    CustomDialogHeader *m_header = nullptr;
    QWidget *m_content = nullptr;
    CustomComboBoxList *m_results = nullptr;
    CustomLineEdit *m_search = nullptr;
    CustomCheckBox *m_caseSensitive = nullptr;
    int m_searchTimerId = -1;
    int m_caseBaseHeight = 0;
};
