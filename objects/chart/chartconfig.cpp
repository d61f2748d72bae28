/*
 * Runs the dialog in which a chart's title, kind, entries and look are entered. setData fills the
 * fields from a ChartData; setChart goes the other way and sends a new ChartData out through the
 * createChart signal. The code here does not change the chart itself: editedChart tells which one
 * is being edited, if any. The entries live in the table, and m_selectedRow is the row that edit
 * and delete act on. Changes of the rows or of the kind decide anew whether the create button is
 * enabled.
 */
#include "objects/chart/chartconfig.h"

#include "app/settings/settings.h"
#include "objects/chart/chart.h"
#include "widgets/customcheckbox.h"
#include "widgets/customcombobox.h"
#include "widgets/customdialogheader.h"
#include "widgets/customlineedit.h"
#include "widgets/customsliderwidget.h"
#include "widgets/keyboard/keyboard.h"

#include <QColorDialog>
#include <QCursor>
#include <QDebug>
#include <QKeyEvent>
#include <QTableWidget>

ChartConfig::ChartConfig(QWidget *parent) : CustomWidget(parent)
{
    buildForm();
    setThemeObject(QStringLiteral("ChartConfig"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFocusPolicy(Qt::StrongFocus);
    setMovable(true);
    setCloseOnCtrlW(true);
    m_header->setMoveTarget(true, this);

    for (CustomLineEdit *edit : {m_chartTitle, m_chartEntryTitle, m_chartEntryValue})
        connect(edit, &CustomLineEdit::focusOut, this, &ChartConfig::checkFocusOut);
    connect(m_addEntry, &CustomWidget::clicked, this, &ChartConfig::addDataEntry);
    connect(m_editEntry, &CustomWidget::clicked, this, &ChartConfig::editDataEntry);
    connect(m_deleteEntry, &CustomWidget::clicked, this, &ChartConfig::deleteDataEntry);
    connect(m_chartData, &QTableWidget::cellClicked, this, &ChartConfig::cellSelected);
    connect(m_changeColor, &CustomWidget::clicked, this, &ChartConfig::chooseColor);
    connect(m_chartType, &CustomComboBox::currentIndexChanged, this, &ChartConfig::setChartType);
    connect(m_chartType, &CustomComboBox::currentIndexChanged, this,
            &ChartConfig::enableOrDisableCreateButton);
    connect(m_createChart, &CustomWidget::clicked, this, &ChartConfig::addChart);
    connect(m_header, &CustomDialogHeader::hideWidgetRequest, this, &CustomWidget::hideWidget);
    // Watching the table's model keeps the button right when entries are added, deleted or
    // reloaded, without a call in each of those methods.
    connect(m_chartData->model(), &QAbstractItemModel::rowsInserted, this,
            &ChartConfig::enableOrDisableCreateButton);
    connect(m_chartData->model(), &QAbstractItemModel::rowsRemoved, this,
            &ChartConfig::enableOrDisableCreateButton);
    connect(Settings::instance(), &Settings::scaleUpdateRequest, this, &ChartConfig::updateScale);
    m_chartData->installEventFilter(this);
    Keyboard::instance()->addToMonitor(this, true);
    updateScale();
    enableOrDisableCreateButton();
    hide();
}

void ChartConfig::setEditedChart(Chart *chart)
{
    m_editedChart = chart;
    if (chart)
        setData(chart->chartData());
}

bool ChartConfig::hasEditedChart() const
{
    return !m_editedChart.isNull();
}

Chart *ChartConfig::editedChart() const
{
    return dynamic_cast<Chart *>(m_editedChart.data());
}

void ChartConfig::clearEditedChart()
{
    m_editedChart.clear();
}

void ChartConfig::addDataEntry()
{
    if (m_chartEntryTitle->text().isEmpty() || m_chartEntryValue->text().isEmpty())
        return;
    const QList<QTableWidgetSelectionRange> ranges = m_chartData->selectedRanges();
    // The new entry goes above the last row of the first selected range, or to the end without a
    // selection. With rows 1 to 3 selected it becomes row 3 and the old row 3 moves to 4.
    const int row = ranges.isEmpty() ? m_chartData->rowCount() : ranges.first().bottomRow();
    m_chartData->insertRow(row);
    for (int column = 0; column < 2; ++column) {
        auto *item =
            new QTableWidgetItem(column == 0 ? m_chartEntryTitle->text() : m_chartEntryValue->text());
        item->setFlags(Qt::ItemIsSelectable);
        m_chartData->setItem(row, column, item);
    }
    m_chartEntryTitle->clear();
    m_chartEntryValue->clear();
}

void ChartConfig::cellSelected(int x, int y)
{
    Q_UNUSED(y)
    m_selectedRow = x;
    const QTableWidgetItem *title = m_chartData->item(x, 0);
    const QTableWidgetItem *value = m_chartData->item(x, 1);
    m_chartEntryTitle->setText(title ? title->text() : QString());
    m_chartEntryValue->setText(value ? value->text() : QString());
}

void ChartConfig::editDataEntry()
{
    // item() gives null for a row that does not exist, so an outdated m_selectedRow ends at the
    // check below. An empty title is accepted, an empty value is not.
    QTableWidgetItem *title = m_selectedRow >= 0 ? m_chartData->item(m_selectedRow, 0) : nullptr;
    QTableWidgetItem *value = m_selectedRow >= 0 ? m_chartData->item(m_selectedRow, 1) : nullptr;
    if (!title || !value || m_chartEntryValue->text().isEmpty())
        return;
    title->setText(m_chartEntryTitle->text());
    value->setText(m_chartEntryValue->text());
}

void ChartConfig::deleteDataEntry()
{
    if (m_selectedRow < 0 || m_selectedRow >= m_chartData->rowCount())
        return;
    m_chartData->removeRow(m_selectedRow);
    // Moves on to the row above: deleting row 2 leaves 1, and deleting row 0 leaves -1, which edit
    // and delete take as no selection.
    --m_selectedRow;
    m_chartEntryTitle->clear();
    m_chartEntryValue->clear();
}

// Turns the Delete key in the table into a click on the delete button, so both ways run
// deleteDataEntry. The event still goes on to the base class.
bool ChartConfig::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_chartData && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete)
        emit m_deleteEntry->clicked();
    return CustomWidget::eventFilter(watched, event);
}

// A pie needs one entry, every other kind two.
void ChartConfig::enableOrDisableCreateButton()
{
    const int needed = m_chartType->currentIndex() == 0 ? 1 : 2;
    m_createChart->setEnabled(m_chartData->rowCount() >= needed);
}

void ChartConfig::setChartType(int type)
{
    // Row 0 of the box is the pie. The two options are hidden, not unchecked, so setChart passes
    // their state on for the other kinds too.
    m_pieChartBorder->setVisible(type == 0);
    m_flatPieChart->setVisible(type == 0);
}

void ChartConfig::chooseColor()
{
    const QColor chosen = QColorDialog::getColor(m_colorWidget->backgroundColor(), this, tr("Select Colour"),
                                                 QColorDialog::DontUseNativeDialog);
    // Cancelling gives an invalid colour, and the old one stays.
    if (chosen.isValid())
        m_colorWidget->setBackgroundColor(chosen);
}

void ChartConfig::setChart()
{
    if (m_chartData->rowCount() == 0)
        return;
    ChartData data;
    data.title = m_chartTitle->text();
    data.chartType = m_chartType->currentData().toInt();
    for (int row = 0; row < m_chartData->rowCount(); ++row) {
        const QTableWidgetItem *title = m_chartData->item(row, 0);
        const QTableWidgetItem *value = m_chartData->item(row, 1);
        data.labels.append(title ? title->text() : QString());
        // A decimal comma is read as the point.
        const QString text = value ? value->text().replace(QLatin1Char(','), QLatin1Char('.')) : QString();
        bool ok = false;
        const double number = text.toDouble(&ok);
        if (!ok)
            qDebug() << "ChartConfig: error converting to double:" << text;
        data.values.append(number);
    }
    data.color = m_colorWidget->backgroundColor();
    data.transparency = m_transparency->value() / 10.0;
    data.pieChartBorder = m_pieChartBorder->isChecked();
    data.flatPieChart = m_flatPieChart->isChecked();
    emit createChart(data);
}

void ChartConfig::addChart()
{
    if (m_chartData->rowCount() < 1)
        return;
    setChart();
    hideWidget();
}

void ChartConfig::setData(ChartData data)
{
    m_data = data;
    m_chartTitle->setText(m_data.title);
    // The kind serves as the row number here, while setChart reads it from the row's item data, so
    // the two must agree for each row of the box.
    m_chartType->setCurrentIndex(m_data.chartType);
    m_colorWidget->setBackgroundColor(m_data.color);
    // The slider counts tenths, and setChart divides by 10 again: 0.7 shows as 7, and 0.75 is cut
    // to 7 as well.
    m_transparency->setValue(int(m_data.transparency * 10));
    m_pieChartBorder->setChecked(m_data.pieChartBorder);
    m_flatPieChart->setChecked(m_data.flatPieChart);
    while (m_data.labels.size() < m_data.values.size())
        m_data.labels.append(QString());
    m_chartData->clearContents();
    m_chartData->setRowCount(0);
    m_chartData->setColumnCount(2);
    m_chartData->setRowCount(m_data.labels.size());
    for (int row = 0; row < m_data.labels.size(); ++row) {
        m_chartData->setItem(row, 0, new QTableWidgetItem(m_data.labels.at(row)));
        // Missing labels were padded above; a missing value gives an empty cell. Six significant
        // digits are shown, 33.3333 for 33.3333333.
        const QString value =
            row < m_data.values.size() ? QString::number(m_data.values.at(row), 'g', 6) : QString();
        m_chartData->setItem(row, 1, new QTableWidgetItem(value));
    }
    enableOrDisableCreateButton();
}

bool ChartConfig::lineEditUnderCursor() const
{
    for (const CustomLineEdit *edit : {m_chartTitle, m_chartEntryTitle, m_chartEntryValue}) {
        if (edit->isUnderCursor())
            return true;
    }
    return false;
}

// A click into one of the fields never counts as leaving the dialog.
void ChartConfig::checkFocusOut()
{
    // Both sides are in screen coordinates. With the cursor outside the dialog, the focus is left
    // where it went.
    if (!QRect(mapToGlobal(QPoint(0, 0)), size()).contains(QCursor::pos()))
        return;
    for (CustomLineEdit *edit : {m_chartTitle, m_chartEntryTitle, m_chartEntryValue}) {
        if (edit->isUnderCursor()) {
            edit->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    setFocus(Qt::OtherFocusReason);
}

// The cursor over a field is taken as the sign that the focus moves within the dialog;
// CustomWidget's handling of a lost focus is then skipped.
void ChartConfig::focusOutEvent(QFocusEvent *event)
{
    if (lineEditUnderCursor()) {
        event->ignore();
        return;
    }
    CustomWidget::focusOutEvent(event);
}
