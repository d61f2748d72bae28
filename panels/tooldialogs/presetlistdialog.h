#pragma once

#include "widgets/customwidget.h"

#include <QHash>
#include <QMap>

class QLabel;
class QVBoxLayout;

// The speech-bubble list of presets under a tool pop-up's slider: one row per value, each with
// a picture of the value and its label; a click checks the row and reports the value. The size
// and the transparency pop-ups differ only in their rows, width and signal.
class PresetListDialog : public CustomWidget
{
    Q_OBJECT

public:
    int menuPosition() const { return m_menuPosition; }
    void setMenuPosition(int position) { m_menuPosition = position; }
    int currentValue() const { return m_currentValue; }
    QList<int> values() const { return m_rowsByValue.keys(); }
    CustomWidget *rowOf(int value) const { return m_rowsByValue.value(value); }
    QList<QWidget *> partsOf(int value) const { return m_rowParts.value(rowOf(value)); }

public slots:
    void onModernMenuPositionChanged();

protected:
    PresetListDialog(int menuPosition, int designWidth, int startValue, QWidget *parent);
    // The picture of a row for value v, a child of the row.
    virtual CustomWidget *makePicture(int value, CustomWidget *row) = 0;
    virtual void sizePicture(CustomWidget *picture, int rowWidth, int rowHeight) = 0;
    virtual void emitValue(int value) = 0;
    void addRow(int value, const QString &label);
    void finishRows();
    void selectValue(int value);

private slots:
    void itemClicked();
    void updateScale();

private:
    int m_menuPosition;
    int m_designWidth;
    int m_currentValue;
    QVBoxLayout *m_layout;
    int m_stackedHeight = 0;
    QMap<int, CustomWidget *> m_rowsByValue;
    QHash<CustomWidget *, QList<QWidget *>> m_rowParts;
};
