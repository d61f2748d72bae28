/*
 * Shows a frameless dialog that asks for the rows and columns of a new table. The constructor
 * builds the form, then fills and connects its widgets. Confirming stores the size in the shared
 * ToolSelection, hides the dialog and emits createTable(), so the size travels through that shared
 * object and not through the signal. A scale change in the settings resizes the fonts and the
 * whole widget tree.
 */
#include "objects/table/tableconfig.h"

#include "app/settings/settings.h"
#include "document/toolselection.h"
#include "widgets/customdialogheader.h"
#include "widgets/customspinbox.h"
#include "widgets/widgetscaling.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
// Upper limit for both spin boxes, whose lower limit is 1; they start at 3 by 3.
constexpr int MostRowsOrColumns = 99;
constexpr int FirstRowsOrColumns = 3;
} // namespace

TableConfig::TableConfig(QWidget *parent) : CustomWidget(parent)
{
    // Must come first: the header, spin boxes and button used below are null until it has created
    // them.
    buildForm();
    setCloseOnCtrlW(true);
    setFocusPolicy(Qt::StrongFocus);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    hide();
    m_header->setTitle(tr("Table"));
    m_header->setMoveTarget(true, this);
    m_createTable->setIconPaths(QStringLiteral(":/icons/icons/SessionTools/PresentationTools/Table/OK.png"));
    for (CustomSpinBox *box : {m_rowsCount, m_columnsCount}) {
        box->setRange(1, MostRowsOrColumns);
        box->setValue(FirstRowsOrColumns);
    }
    setMovable(true);
    setThemeObject(QStringLiteral("TableConfig"));
    connect(m_createTable, &CustomWidget::clicked, this, &TableConfig::addTable);
    connect(m_header, &CustomDialogHeader::hideWidgetRequest, this, &CustomWidget::hideWidget);
    connect(Settings::instance(), &Settings::scaleUpdateRequest, this, &TableConfig::updateScale);
    adjustSize();
}

void TableConfig::buildForm()
{
    setObjectName(QStringLiteral("TableConfig"));
    resize(297, 155);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(0, 0);
    setWindowTitle(QStringLiteral("Form"));
    // Passing this installs the layout on the dialog, which then owns it; the widgets below are
    // also its children, so Qt deletes them with the dialog.
    auto *vertical = new QVBoxLayout(this);
    vertical->setObjectName(QStringLiteral("verticalLayout"));
    vertical->setSpacing(0);
    vertical->setContentsMargins(0, 0, 0, 0);
    m_header = new CustomDialogHeader(this);
    m_header->setObjectName(QStringLiteral("header"));
    m_header->setMinimumHeight(40);
    vertical->addWidget(m_header);
    // Created without a parent; addLayout() below hands it to the vertical layout.
    m_gridLayout = new QGridLayout;
    m_gridLayout->setObjectName(QStringLiteral("gridLayout"));
    m_gridLayout->setSpacing(10);
    m_gridLayout->setContentsMargins(20, 20, 20, 20);
    vertical->addLayout(m_gridLayout);
    // The 14 is a point size; updateScale() later replaces it with a size in pixels.
    const QFont font(QStringLiteral("Source Sans Pro"), 14);
    m_labelRows = new QLabel(tr("Rows"), this);
    m_labelRows->setObjectName(QStringLiteral("labelRows"));
    m_labelRows->setFont(font);
    m_labelColumns = new QLabel(tr("Columns"), this);
    m_labelColumns->setObjectName(QStringLiteral("labelColumns"));
    m_labelColumns->setFont(font);
    m_rowsCount = new CustomSpinBox(this);
    m_rowsCount->setObjectName(QStringLiteral("rowsCount"));
    m_rowsCount->setMinimumHeight(35);
    m_rowsCount->setMaximumHeight(35);
    m_columnsCount = new CustomSpinBox(this);
    m_columnsCount->setObjectName(QStringLiteral("columnsCount"));
    m_columnsCount->setMinimumHeight(35);
    m_columnsCount->setMaximumHeight(35);
    m_gridLayout->addWidget(m_labelRows, 0, 0);
    m_gridLayout->addWidget(m_labelColumns, 1, 0);
    m_gridLayout->addWidget(m_rowsCount, 0, 1);
    m_gridLayout->addWidget(m_columnsCount, 1, 1);
    auto *horizontal = new QHBoxLayout;
    horizontal->setObjectName(QStringLiteral("horizontalLayout"));
    m_createTable = new CustomWidget(this);
    m_createTable->setObjectName(QStringLiteral("createTable"));
    m_createTable->setFixedWidgetSize(40, 40);
    horizontal->addWidget(m_createTable);
    // Column 2, spanning two rows and one column, puts the button beside both spin boxes.
    m_gridLayout->addLayout(horizontal, 0, 2, 2, 1);
}

void TableConfig::addTable()
{
    const int rows = m_rowsCount->value();
    const int columns = m_columnsCount->value();
    // With a count below 1 nothing is stored or emitted and the dialog stays open.
    if (rows <= 0 || columns <= 0)
        return;
    // Stored before the signal goes out, because createTable() has no arguments and a directly
    // connected slot runs during the emit.
    ToolSelection::instance()->setTableSize(rows, columns);
    hideWidget();
    emit createTable();
}

// Called by the settings after a scale change, the change is what rescales the form; called
// otherwise, the scale itself.
void TableConfig::updateScale()
{
    Settings *settings = Settings::instance();
    QFont font = m_labelRows->font();
    // The product is cut to a whole number: a scale of 1.5 gives 33 pixels. The floor of 1 is
    // there because QFont does not accept a pixel size of 0, which a scale of 0.04 would give.
    font.setPixelSize(qMax(1, int(22 * settings->uiScale())));
    m_labelRows->setFont(font);
    m_labelColumns->setFont(font);
    // sender() names the emitter only while the slot runs through a signal; on a plain call it is
    // null, so uiScale() is used.
    const bool fromSettings = sender() == settings;
    scaleWidgetTree(this, fromSettings ? settings->scaleRatio() : settings->uiScale());
}
