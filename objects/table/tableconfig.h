#pragma once

#include "widgets/customwidget.h"

class CustomDialogHeader;
class CustomSpinBox;
class QGridLayout;
class QLabel;

// The small dialog in which the teacher picks the rows and columns of a new table; OK keeps the
// size in the tool selection and asks the board for the table.
class TableConfig : public CustomWidget
{
    Q_OBJECT
public:
    explicit TableConfig(QWidget *parent = nullptr);

    CustomSpinBox *rowsBox() const { return m_rowsCount; }
    CustomSpinBox *columnsBox() const { return m_columnsCount; }
    CustomWidget *okButton() const { return m_createTable; }

signals:
    void createTable();

public slots:
    void addTable();
    void updateScale();

private:
    void buildForm();

    CustomDialogHeader *m_header = nullptr;
    QGridLayout *m_gridLayout = nullptr;
    QLabel *m_labelRows = nullptr;
    QLabel *m_labelColumns = nullptr;
    CustomSpinBox *m_rowsCount = nullptr;
    CustomSpinBox *m_columnsCount = nullptr;
    CustomWidget *m_createTable = nullptr;
};
