/*
 * Edits one mind-map node at a time through the record that the panel shares with it. setNodes
 * fills the table, a change of row makes that node and its record current and loads the fields,
 * and the edit slots then write straight into the record. Font, size and colour are reported at
 * once by objectPropertyChanged, while a title changes the node at each keystroke and is reported
 * when its editing ends. Fields are loaded with their signals blocked, so loading is not taken for
 * an edit. With no current record the edit slots do nothing.
 */
#include "objects/mindmap/mindmapconfig.h"

#include "app/settings/settings.h"
#include "objects/mindmap/bmindmap.h"
#include "widgets/customcombobox.h"
#include "widgets/customdialogheader.h"
#include "widgets/customlineedit.h"

#include <QColorDialog>
#include <QHeaderView>
#include <QLabel>
#include <QSignalBlocker>
#include <QTableWidget>

namespace {
// The panel's size at a scale of 1; at 1.5 updateScale makes it 996 by 552.
constexpr int DesignWidth = 664;
constexpr int DesignHeight = 368;
constexpr int IdColumn = 0;
constexpr int TitleColumn = 1;
} // namespace

MindMapConfig::MindMapConfig(QWidget *parent) : CustomWidget(parent)
{
    if (!parent)
        setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    buildForm();
    setBackgroundColor(Qt::white);
    setBorder(true, Qt::black, 2);
    m_header->setTitle(tr("Mind map"));
    m_header->setMoveTarget(true, this);
    // The connections follow buildForm, which creates these widgets and fills the combo boxes, so
    // the filling reaches no slot.
    connect(m_tableWidget, &QTableWidget::itemSelectionChanged, this, &MindMapConfig::onTableItemChanged);
    connect(m_editTitle, &QLineEdit::textChanged, this, &MindMapConfig::onTitleChanged);
    connect(m_editTitle, &QLineEdit::editingFinished, this, &MindMapConfig::onTitleEditingFinished);
    connect(m_comboFont, &CustomComboBox::currentIndexChanged, this, &MindMapConfig::onFontChanged);
    connect(m_comboFontSize, &CustomComboBox::currentIndexChanged, this, &MindMapConfig::onFontSizeChanged);
    connect(m_header, &CustomDialogHeader::hideWidgetRequest, this, &MindMapConfig::accept);
    connect(m_buttonOk, &CustomWidget::clicked, this, &MindMapConfig::accept);
    connect(m_buttonChangeColor, &CustomWidget::clicked, this, &MindMapConfig::changeFontColor);
    connect(Settings::instance(), &Settings::scaleUpdateRequest, this, &MindMapConfig::updateScale);
    // The signal reports later changes of scale only, so the present one is applied by hand.
    updateScale();
    hide();
}

MindMapConfig::~MindMapConfig() = default;

// The pointers must not be null; editNodes passes only casts that succeeded. A node without a
// record gets no row, so a row number is no index into m_nodes, and onTableItemChanged matches by
// id instead.
void MindMapConfig::setNodes(const QList<BMindMap *> &nodes)
{
    m_nodes.clear();
    QList<MindMapNodeRecord> records;
    for (BMindMap *node : nodes) {
        m_nodes.append(node);
        if (node->nodeRecord())
            records.append(node->nodeRecord());
    }
    fillTable(records);
}

void MindMapConfig::fillTable(const QList<MindMapNodeRecord> &records)
{
    m_records = records;
    m_currentRecord.clear();
    m_currentNode.clear();
    // Clearing and selecting would otherwise call onTableItemChanged while the table is half
    // filled. It is called by hand once the first row is selected.
    const QSignalBlocker quiet(m_tableWidget);
    m_tableWidget->clear();
    m_tableWidget->setRowCount(records.size());
    m_tableWidget->setColumnCount(2);
    // clear() drops the headings along with the cells, so they are set each time.
    m_tableWidget->setHorizontalHeaderLabels({tr("ID"), tr("Title")});
    for (int row = 0; row < records.size(); ++row) {
        m_tableWidget->setItem(row, IdColumn, new QTableWidgetItem(records.at(row)->id));
        m_tableWidget->setItem(row, TitleColumn, new QTableWidgetItem(records.at(row)->title));
    }
    if (!records.isEmpty()) {
        m_tableWidget->selectRow(0);
        onTableItemChanged();
    }
}

void MindMapConfig::onTableItemChanged()
{
    const int row = m_tableWidget->currentRow();
    const QTableWidgetItem *cell = row < 0 ? nullptr : m_tableWidget->item(row, IdColumn);
    if (!cell)
        return;
    // A node deleted since setNodes is a null QPointer here and is passed over.
    for (const QPointer<BMindMap> &node : qAsConst(m_nodes)) {
        if (node && node->objectId() == cell->text() && node->nodeRecord()) {
            m_currentNode = node;
            m_currentRecord = node->nodeRecord();
            break;
        }
    }
    if (!m_currentRecord)
        return;
    // Unblocked, setting the fields would run the edit slots, and merely choosing another row
    // would be reported as a font change.
    const QSignalBlocker title(m_editTitle);
    const QSignalBlocker font(m_comboFont);
    const QSignalBlocker size(m_comboFontSize);
    m_editTitle->setText(m_currentRecord->title);
    m_recordedTitle = m_currentRecord->title;
    m_comboFont->setCurrentItem(m_currentRecord->font.family());
    m_comboFontSize->setCurrentItem(QString::number(m_currentRecord->font.pointSize()));
    m_widgetFontColor->setBackgroundColor(m_currentRecord->fontColor);
}

void MindMapConfig::resizeCurrentNode()
{
    if (!m_currentNode)
        return;
    // The size comes before notifyMoved because a line ends on the edge of the child. A child left
    // of its parent with its corner at x 150 has its line end at 250 when 100 wide, and at 290
    // when 140 wide.
    m_currentNode->updateSize();
    m_currentNode->update();
    // The node grew from its corner: its centre moved, and the lines with it.
    m_currentNode->notifyMoved();
}

BMindMap *MindMapConfig::currentNode() const
{
    return m_currentNode.data();
}

BObject *MindMapConfig::currentObject() const
{
    return m_currentNode.data();
}

void MindMapConfig::onTitleChanged(QString title)
{
    if (!m_currentRecord)
        return;
    if (QTableWidgetItem *cell = m_tableWidget->item(m_tableWidget->currentRow(), TitleColumn))
        cell->setText(title);
    m_currentRecord->title = title;
    resizeCurrentNode();
}

void MindMapConfig::onTitleEditingFinished()
{
    // A title typed over and then put back to the recorded one is not reported.
    if (!m_currentRecord || m_currentRecord->title == m_recordedTitle)
        return;
    m_recordedTitle = m_currentRecord->title;
    emit objectPropertyChanged(currentObject());
}

void MindMapConfig::onFontChanged(int rowId)
{
    Q_UNUSED(rowId)
    if (!m_currentRecord)
        return;
    m_currentRecord->font.setFamily(m_comboFont->currentText());
    // Resized before the signal, so that its receiver meets the node at its new size.
    resizeCurrentNode();
    emit objectPropertyChanged(currentObject());
}

void MindMapConfig::onFontSizeChanged(int rowId)
{
    Q_UNUSED(rowId)
    if (!m_currentRecord)
        return;
    bool ok = false;
    const int size = m_comboFontSize->currentText().toInt(&ok);
    // Text that is no whole number, or one below 1, leaves the font alone: QFont takes only point
    // sizes above zero.
    if (!ok || size <= 0)
        return;
    m_currentRecord->font.setPointSize(size);
    resizeCurrentNode();
    emit objectPropertyChanged(currentObject());
}

void MindMapConfig::changeFontColor()
{
    if (!m_currentRecord)
        return;
    const QColor color = QColorDialog::getColor(m_widgetFontColor->backgroundColor(), this, QString());
    // A cancelled dialog gives an invalid colour. The dialog runs its own event loop, so the
    // record is checked again: accept may have cleared it meanwhile.
    if (!color.isValid() || !m_currentRecord)
        return;
    m_currentRecord->fontColor = color;
    m_widgetFontColor->setBackgroundColor(color);
    // A colour does not alter the size, so a repaint is enough and the lines stay as they are.
    if (m_currentNode)
        m_currentNode->update();
    emit objectPropertyChanged(currentObject());
}

// The edits were applied as they were made: closing keeps them.
void MindMapConfig::accept()
{
    m_currentRecord.clear();
    m_currentNode.clear();
    // Removing the rows must not run onTableItemChanged. The lists of nodes and records keep their
    // contents until the next setNodes.
    const QSignalBlocker quiet(m_tableWidget);
    m_tableWidget->setRowCount(0);
    close();
}

void MindMapConfig::updateScale()
{
    const double scale = Settings::instance()->uiScale();
    QFont font = m_labelTitle->font();
    // QFont refuses a pixel size below 1, hence the floor. At a scale of 1.5 the 25.5 is cut to
    // 25.
    font.setPixelSize(qMax(1, int(17 * scale)));
    // The list type is spelled out because labels and a line edit have no common type that the
    // compiler could deduce.
    for (QWidget *widget : std::initializer_list<QWidget *>{m_labelTitle, m_labelFont, m_labelFontSize,
                                                            m_labelFontColor, m_editTitle})
        widget->setFont(font);
    m_comboFont->setDisplayFont(font);
    m_comboFontSize->setTextFont(font);
    m_comboFontSize->setDisplayFont(font);
    m_buttonOk->setFixedWidgetSize(int(40 * scale), int(40 * scale));
    resize(int(DesignWidth * scale), int(DesignHeight * scale));
}
