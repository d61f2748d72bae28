/*
 * Extends QLineEdit with two button pointers that start as null, setters and slots for those
 * buttons, and overrides of the press, focus and resize events. The accessors return the pointers
 * as they stand, so a caller has to be ready for null.
 */
#pragma once

#include <QLineEdit>

class CustomWidget;

// A line edit with the kit's grey border, optional clear and search buttons at its right
// end, and focus signals.
class CustomLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit CustomLineEdit(QWidget *parent = nullptr);

    void setClearButtonVisible(bool visible);
    void setClearButtonIcon(const QString &path);
    void setSearchButtonVisible(bool visible);
    // Virtual, so that a subclass with further child widgets can give its own answer.
    virtual bool isUnderCursor() const;
    CustomWidget *clearButton() const { return m_clearButton; }
    CustomWidget *searchButton() const { return m_searchButton; }

public slots:
    void setClearButtonEnabled(bool enabled);
    void setSearchButtonEnabled(bool enabled);

signals:
    void focusIn();
    void focusOut();
    void focusChanged(bool focused);
    void searchButtonClicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    CustomWidget *makeButton();
    void ensureClearButton(bool withIcon);

    CustomWidget *m_searchButton = nullptr;
    CustomWidget *m_clearButton = nullptr;
};
