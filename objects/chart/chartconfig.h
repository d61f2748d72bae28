#pragma once

#include "objects/chart/chartdata.h"
#include "widgets/customwidget.h"

#include <QPointer>

class Chart;
class CustomCheckBox;
class CustomComboBox;
class CustomDialogHeader;
class CustomLineEdit;
class CustomSliderWidget;
class QGridLayout;
class QGroupBox;
class QLabel;
class QTableWidget;
class QVBoxLayout;

// The floating dialog in which the teacher types a chart's entries (a title and a value each),
// picks its kind, title, background colour, transparency and pie options, and applies them:
// createChart carries the record to the board, which makes a new chart or changes the one under
// edit. The form keeps its contents between uses.
class ChartConfig : public CustomWidget
{
    Q_OBJECT
public:
    explicit ChartConfig(QWidget *parent = nullptr);

    void setEditedChart(Chart *chart);
    bool hasEditedChart() const;
    Chart *editedChart() const;
    void clearEditedChart();

    // The widgets of the form, for the board and the tests that drive it.
    QTableWidget *table() const { return m_chartData; }
    CustomLineEdit *titleEdit() const { return m_chartTitle; }
    CustomLineEdit *entryTitleEdit() const { return m_chartEntryTitle; }
    CustomLineEdit *entryValueEdit() const { return m_chartEntryValue; }
    CustomComboBox *typeBox() const { return m_chartType; }
    CustomSliderWidget *transparencySlider() const { return m_transparency; }
    CustomWidget *colorSwatch() const { return m_colorWidget; }
    CustomCheckBox *pieBorderBox() const { return m_pieChartBorder; }
    CustomCheckBox *flatPieBox() const { return m_flatPieChart; }
    CustomWidget *applyButton() const { return m_createChart; }
    int selectedRow() const { return m_selectedRow; }

signals:
    void createChart(ChartData data);

public slots:
    void setChart();
    void setData(ChartData data);
    void addDataEntry();
    void editDataEntry();
    void deleteDataEntry();
    void cellSelected(int x, int y);
    void chooseColor();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private slots:
    void checkFocusOut();
    void setChartType(int type);
    void addChart();
    void enableOrDisableCreateButton();
    void updateScale();

private:
    void buildForm();
    void buildSettingsGroup();
    void buildEntryGroup();
    void buildDataGroup();
    CustomWidget *makeButton(const QString &name, const QString &caption, QWidget *parent);
    QLabel *makeLabel(const QString &name, const QString &text, QWidget *parent);
    bool lineEditUnderCursor() const;

    int m_selectedRow = 0;
    QPointer<QObject> m_editedChart;
    ChartData m_data;

    QVBoxLayout *m_mainLayout = nullptr;
    CustomDialogHeader *m_header = nullptr;
    CustomWidget *m_bgWidget = nullptr;
    QGridLayout *m_gridLayout = nullptr;
    QGroupBox *m_gbChartSettings = nullptr;
    QGridLayout *m_settingsGrid = nullptr;
    QVBoxLayout *m_settingsLayout = nullptr;
    QGroupBox *m_gbChartDataEntry = nullptr;
    QVBoxLayout *m_entryLayout = nullptr;
    QGridLayout *m_entryForm = nullptr;
    QGroupBox *m_gbChartData = nullptr;
    QList<QLabel *> m_labels;
    CustomLineEdit *m_chartTitle = nullptr;
    CustomComboBox *m_chartType = nullptr;
    CustomWidget *m_colorWidget = nullptr;
    CustomWidget *m_changeColor = nullptr;
    CustomSliderWidget *m_transparency = nullptr;
    CustomCheckBox *m_pieChartBorder = nullptr;
    CustomCheckBox *m_flatPieChart = nullptr;
    CustomLineEdit *m_chartEntryTitle = nullptr;
    CustomLineEdit *m_chartEntryValue = nullptr;
    CustomWidget *m_addEntry = nullptr;
    CustomWidget *m_editEntry = nullptr;
    CustomWidget *m_deleteEntry = nullptr;
    QTableWidget *m_chartData = nullptr;
    CustomWidget *m_createChart = nullptr;
};
