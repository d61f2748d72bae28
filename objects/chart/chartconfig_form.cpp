// The chart dialog's form, built in code, and its sizes at the UI scale.
#include "objects/chart/chartconfig.h"

#include "app/settings/settings.h"
#include "widgets/customcheckbox.h"
#include "widgets/customcombobox.h"
#include "widgets/customdialogheader.h"
#include "widgets/customlineedit.h"
#include "widgets/customsliderwidget.h"

#include <QDoubleValidator>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// The design sizes at UI scale 1.
constexpr int DialogWidth = 660;
constexpr int DialogHeight = 500;
constexpr int FieldHeight = 32;
constexpr int ButtonWidth = 80;
constexpr int ButtonHeight = 28;
constexpr int ApplyWidth = 100;
} // namespace

// Builds the form from the outside in. The three group builders parent their boxes to m_bgWidget
// and place them in m_gridLayout, so both must exist before those calls. This has to run once, and
// before updateScale, which uses the widgets without a null check.
void ChartConfig::buildForm()
{
    setObjectName(QStringLiteral("ChartConfig"));
    m_mainLayout = new QVBoxLayout(this);
    m_mainLayout->setSpacing(0);
    m_mainLayout->setContentsMargins(0, 0, 0, 0);
    m_header = new CustomDialogHeader(this);
    m_header->setObjectName(QStringLiteral("header"));
    m_header->setTitle(tr("Chart"));
    m_mainLayout->addWidget(m_header);

    m_bgWidget = new CustomWidget(this);
    m_bgWidget->setObjectName(QStringLiteral("bgWidget"));
    m_gridLayout = new QGridLayout(m_bgWidget);
    m_gridLayout->setObjectName(QStringLiteral("gridLayout_2"));
    // The stretch of 1 gives the background the height that the header leaves, so a header resized
    // by updateScale takes its room from here.
    m_mainLayout->addWidget(m_bgWidget, 1);
    buildSettingsGroup();
    buildEntryGroup();
    buildDataGroup();
}

// Appending to m_labels is what lets updateScale set the label's font later. The list holds plain
// pointers and owns nothing: the parent widget deletes the label.
QLabel *ChartConfig::makeLabel(const QString &name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_labels.append(label);
    return label;
}

// Makes a button at its design size for UI scale 1. updateScale sets the size again by naming each
// button, so a new one must be added there too. The buttons share one theme object and differ by
// object name.
CustomWidget *ChartConfig::makeButton(const QString &name, const QString &caption, QWidget *parent)
{
    auto *button = new CustomWidget(parent);
    button->setObjectName(name);
    button->setThemeObject(QStringLiteral("ChartConfigButton"));
    button->setText(caption, Qt::AlignCenter);
    button->setTextPixelSize(15);
    button->setFixedWidgetSize(ButtonWidth, ButtonHeight);
    return button;
}

// The grid has three columns: labels stand in column 0 and fields span 1 and 2, except in the
// colour row, where the swatch takes column 1 and its button column 2. The check boxes get a row
// of their own below the grid, so its columns do not bind them.
void ChartConfig::buildSettingsGroup()
{
    m_gbChartSettings = new QGroupBox(tr("Chart settings"), m_bgWidget);
    m_gbChartSettings->setObjectName(QStringLiteral("gbChartSettings"));
    m_settingsLayout = new QVBoxLayout(m_gbChartSettings);
    m_settingsGrid = new QGridLayout;
    m_settingsGrid->setObjectName(QStringLiteral("gridLayoutSettings"));
    m_settingsGrid->setSpacing(8);
    m_settingsLayout->addLayout(m_settingsGrid);

    m_settingsGrid->addWidget(makeLabel(QStringLiteral("labelChartTitle"), tr("Title"), m_gbChartSettings), 0,
                              0);
    m_chartTitle = new CustomLineEdit(m_gbChartSettings);
    m_chartTitle->setObjectName(QStringLiteral("chartTitle"));
    m_chartTitle->setFixedHeight(FieldHeight);
    m_settingsGrid->addWidget(m_chartTitle, 0, 1, 1, 2);

    m_settingsGrid->addWidget(makeLabel(QStringLiteral("labelChartType"), tr("Type"), m_gbChartSettings), 1,
                              0);
    m_chartType = new CustomComboBox(m_gbChartSettings);
    m_chartType->setObjectName(QStringLiteral("chartType"));
    m_chartType->setMinMaxHeight(FieldHeight);
    const QStringList kinds = {tr("Pie"), tr("Bar"), tr("Lines"), tr("Bubbles"), tr("Area")};
    for (int kind = 0; kind < kinds.size(); ++kind)
        m_chartType->addItem(kinds.at(kind), kind);
    m_chartType->setCurrentIndex(0);
    m_settingsGrid->addWidget(m_chartType, 1, 1, 1, 2);

    m_settingsGrid->addWidget(makeLabel(QStringLiteral("labelColor"), tr("Colour"), m_gbChartSettings), 2, 0);
    m_colorWidget = new CustomWidget(m_gbChartSettings);
    m_colorWidget->setObjectName(QStringLiteral("colorWidget"));
    m_colorWidget->setMinimumSize(48, 28);
    m_colorWidget->setBorder(true, QColor(158, 158, 158), 2);
    m_colorWidget->setBackgroundColor(QColor(QStringLiteral("lightGray")));
    m_settingsGrid->addWidget(m_colorWidget, 2, 1);
    m_changeColor = makeButton(QStringLiteral("changeColor"), tr("Change"), m_gbChartSettings);
    m_settingsGrid->addWidget(m_changeColor, 2, 2);

    m_settingsGrid->addWidget(
        makeLabel(QStringLiteral("labelTranspareny"), tr("Transparency"), m_gbChartSettings), 3, 0);
    m_transparency = new CustomSliderWidget(m_gbChartSettings, CustomSliderWidget::SS_TRANSPARENCY);
    m_transparency->setObjectName(QStringLiteral("transparency"));
    m_transparency->setMinMaxHeight(28);
    m_transparency->setRange(1, 10);
    m_transparency->setValue(10);
    m_settingsGrid->addWidget(m_transparency, 3, 1, 1, 2);

    auto *checks = new QHBoxLayout;
    checks->setSpacing(20);
    m_pieChartBorder = new CustomCheckBox(m_gbChartSettings);
    m_pieChartBorder->setObjectName(QStringLiteral("pieChartBorder"));
    m_pieChartBorder->setText(tr("Pie chart border"));
    m_pieChartBorder->setMinMaxHeight(20);
    m_flatPieChart = new CustomCheckBox(m_gbChartSettings);
    m_flatPieChart->setObjectName(QStringLiteral("flatPieChart"));
    m_flatPieChart->setText(tr("Flat pie chart"));
    m_flatPieChart->setMinMaxHeight(20);
    checks->addWidget(m_pieChartBorder);
    checks->addWidget(m_flatPieChart);
    // Takes the spare width, so that the two boxes stay together at the left.
    checks->addStretch(1);
    m_settingsLayout->addLayout(checks);
    m_gridLayout->addWidget(m_gbChartSettings, 0, 0);
}

void ChartConfig::buildEntryGroup()
{
    m_gbChartDataEntry = new QGroupBox(tr("Chart data entry"), m_bgWidget);
    m_gbChartDataEntry->setObjectName(QStringLiteral("gbChartDataEntry"));
    m_entryLayout = new QVBoxLayout(m_gbChartDataEntry);
    m_entryForm = new QGridLayout;
    m_entryLayout->addLayout(m_entryForm);
    m_entryForm->addWidget(makeLabel(QStringLiteral("labelChartEntryTitle"), tr("Title"), m_gbChartDataEntry),
                           0, 0);
    m_chartEntryTitle = new CustomLineEdit(m_gbChartDataEntry);
    m_chartEntryTitle->setObjectName(QStringLiteral("chartEntryTitle"));
    m_chartEntryTitle->setFixedHeight(FieldHeight);
    m_entryForm->addWidget(m_chartEntryTitle, 0, 1);
    m_entryForm->addWidget(makeLabel(QStringLiteral("labelChartEntryValue"), tr("Value"), m_gbChartDataEntry),
                           1, 0);
    m_chartEntryValue = new CustomLineEdit(m_gbChartDataEntry);
    m_chartEntryValue->setObjectName(QStringLiteral("chartEntryValue"));
    m_chartEntryValue->setFixedHeight(FieldHeight);
    // Without bounds the validator accepts numbers of any size; the limit of 1e15 is applied by
    // ChartData::clampValues. Unfinished text such as "-" can also stand in the field, so whoever
    // reads it has to expect a failed conversion. The edit is the validator's parent and deletes
    // it.
    m_chartEntryValue->setValidator(new QDoubleValidator(m_chartEntryValue));
    // A hint for on-screen keyboards only; typed characters are held back by the validator.
    m_chartEntryValue->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_entryForm->addWidget(m_chartEntryValue, 1, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_addEntry = makeButton(QStringLiteral("addEntry"), tr("Add"), m_gbChartDataEntry);
    m_editEntry = makeButton(QStringLiteral("editEntry"), tr("Edit"), m_gbChartDataEntry);
    m_deleteEntry = makeButton(QStringLiteral("deleteEntry"), tr("Delete"), m_gbChartDataEntry);
    buttons->addWidget(m_addEntry);
    buttons->addWidget(m_editEntry);
    buttons->addWidget(m_deleteEntry);
    m_entryLayout->addLayout(buttons);
    m_gridLayout->addWidget(m_gbChartDataEntry, 1, 0);
}

void ChartConfig::buildDataGroup()
{
    m_gbChartData = new QGroupBox(tr("Chart data"), m_bgWidget);
    m_gbChartData->setObjectName(QStringLiteral("gbChartData"));
    m_gbChartData->setMinimumWidth(280);
    auto *layout = new QVBoxLayout(m_gbChartData);
    // The table begins without rows while m_selectedRow begins at 0, so that index names no entry
    // until one is added.
    m_chartData = new QTableWidget(0, 2, m_gbChartData);
    m_chartData->setObjectName(QStringLiteral("chartData"));
    m_chartData->setHorizontalHeaderLabels({tr("Title"), tr("Value")});
    m_chartData->setAlternatingRowColors(true);
    m_chartData->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Both columns start at 180 pixels, 360 together against a minimum table width of 280. Column
    // 0 keeps this width; column 1 is reduced before it is stretched.
    m_chartData->horizontalHeader()->setDefaultSectionSize(180);
    // The stretched column never becomes narrower than it was when stretching began: begun at
    // the default width the two columns would not fit the table, and the values would scroll.
    m_chartData->horizontalHeader()->resizeSection(1, m_chartData->horizontalHeader()->minimumSectionSize());
    m_chartData->horizontalHeader()->setStretchLastSection(true);
    m_chartData->setMinimumWidth(280);
    layout->addWidget(m_chartData, 1);
    m_createChart = makeButton(QStringLiteral("createChart"), tr("Apply"), m_gbChartData);
    // Replaces the width of 80 from makeButton with 100, which is why updateScale also handles
    // this button apart from the others.
    m_createChart->setFixedWidgetSize(ApplyWidth, ButtonHeight);
    layout->addWidget(m_createChart, 0, Qt::AlignRight);
    // Column 1, two rows high: the table stands beside both groups of the left column.
    m_gridLayout->addWidget(m_gbChartData, 0, 1, 2, 1);
}

// Each size is computed from its design value and not from the current size, so repeated calls do
// not add up: at a scale of 1.5 the dialog becomes 990 by 750 however often this runs. A size set
// in a builder needs its line here too, or it stays unscaled.
void ChartConfig::updateScale()
{
    const double s = Settings::instance()->uiScale();
    // The cast cuts off the fraction: at a scale of 1.25 a font size of 17 gives 21.25 and so 21.
    const auto scaled = [s](double value) { return int(s * value); };
    setFixedSize(scaled(DialogWidth), scaled(DialogHeight));
    m_chartData->setMinimumWidth(scaled(280));
    m_gbChartData->setMinimumWidth(scaled(280));
    QFont font = this->font();
    // QFont accepts no pixel size below 1, and a tiny scale would cut it to 0, hence the floor.
    // The font is a copy of the dialog's, so family and weight stay as they are.
    font.setPixelSize(qMax(1, scaled(17)));
    // The casts give the list one element type, which could not be deduced from a mix of QGroupBox
    // and QTableWidget pointers.
    for (QWidget *widget :
         {static_cast<QWidget *>(m_gbChartSettings), static_cast<QWidget *>(m_gbChartDataEntry),
          static_cast<QWidget *>(m_gbChartData), static_cast<QWidget *>(m_chartData)})
        widget->setFont(font);
    for (QLabel *label : qAsConst(m_labels))
        label->setFont(font);
    m_chartType->setDisplayFont(font);
    m_header->setMinMaxHeight(scaled(40));
    for (CustomLineEdit *edit : {m_chartTitle, m_chartEntryTitle, m_chartEntryValue})
        edit->setFixedHeight(scaled(FieldHeight));
    m_chartType->setMinMaxHeight(scaled(FieldHeight));
    m_colorWidget->setFixedWidgetSize(scaled(48), scaled(28));
    for (CustomWidget *button : {m_changeColor, m_addEntry, m_editEntry, m_deleteEntry}) {
        button->setFixedWidgetSize(scaled(ButtonWidth), scaled(ButtonHeight));
        button->setTextPixelSize(qMax(1, scaled(15)));
    }
    m_createChart->setFixedWidgetSize(scaled(ApplyWidth), scaled(ButtonHeight));
    m_createChart->setTextPixelSize(qMax(1, scaled(15)));
    m_transparency->setMinMaxHeight(scaled(28));
    m_pieChartBorder->setMinMaxHeight(scaled(20));
    m_flatPieChart->setMinMaxHeight(scaled(20));
    m_settingsGrid->setHorizontalSpacing(scaled(8));
    m_settingsGrid->setVerticalSpacing(scaled(8));
    m_entryForm->setVerticalSpacing(scaled(5));
    m_entryLayout->setSpacing(scaled(5));
    m_settingsLayout->setSpacing(scaled(5));
    m_entryLayout->setContentsMargins(scaled(10), scaled(10), scaled(10), scaled(10));
    m_settingsLayout->setContentsMargins(scaled(10), scaled(5), scaled(10), scaled(5));
}
