/*
 * Declares a CustomWidget whose text, colour, icons and checked state are also Qt properties.
 * Values are kept in fields and handed to the child icon and label. Changes of text, point size or
 * elision then go through fitText(), and resizeEvent() places the two parts.
 */
#pragma once

#include "widgets/customwidget.h"

class QLabel;

// A check mark icon and a text label; the box sizes itself to its text unless told to
// elide the text.
class CustomCheckBox : public CustomWidget
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor)
    Q_PROPERTY(bool iconOnLeft READ iconOnLeft WRITE setIconOnLeft)
    Q_PROPERTY(QSize sizeHint READ sizeHint)
    Q_PROPERTY(bool checked READ isChecked WRITE setChecked)
    Q_PROPERTY(QString icon READ iconPath WRITE setUncheckedIcon)
    Q_PROPERTY(QString iconChecked READ iconCheckedPath WRITE setCheckedIcon)

public:
    explicit CustomCheckBox(QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor &color);
    bool iconOnLeft() const { return m_iconOnLeft; }
    void setIconOnLeft(bool onLeft);
    bool isChecked() const;
    void setCheckIcons(const QString &unchecked, const QString &checked);
    void setTextElided(bool elided);
    void setTextPointSize(int pointSize);
    QString iconPath() const { return m_uncheckedIcon; }
    QString iconCheckedPath() const { return m_checkedIcon; }
    void setUncheckedIcon(const QString &path) { setCheckIcons(path, QString()); }
    void setCheckedIcon(const QString &path) { setCheckIcons(QString(), path); }
    QLabel *label() const { return m_label; }
    CustomWidget *checkIcon() const { return m_icon; }

public slots:
    void setChecked(bool checked);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitText();
    void applyLabelFont();
    void placeParts(int labelWidth);

    CustomWidget *m_icon;
    QLabel *m_label;
    bool m_iconOnLeft = true;
    QColor m_textColor;
    // Below zero the font follows the box height; otherwise this is a fixed point size.
    int m_textPointSize = -1;
    // True while the box changes its own width; resizeEvent() then returns before laying out.
    bool m_resizing = false;
    bool m_elided = false;
    // The full text. The label may hold a shortened copy, so measuring starts from this one.
    QString m_text;
    QString m_uncheckedIcon;
    QString m_checkedIcon;
};
