// MindMapConfig: the widgets of the panel and their layout.
#include "objects/mindmap/mindmapconfig.h"

#include "widgets/customcombobox.h"
#include "widgets/customdialogheader.h"
#include "widgets/customlineedit.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSpacerItem>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
constexpr int FieldHeight = 32;
// Offered as text that onFontSizeChanged turns back into a number, so an entry must be a whole
// number above zero or choosing it has no effect.
const QStringList fontSizes = {"8",  "12", "16", "20", "24", "28", "32", "36", "40", "44",
                               "48", "52", "56", "60", "64", "68", "72", "76", "80"};
} // namespace

// Right alignment puts the text next to its field. The panel is the parent and deletes the label;
// the returned pointer is kept so that updateScale can set its font.
QLabel *MindMapConfig::addLabel(const QString &name, const QString &text)
{
    auto *label = new QLabel(text, this);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// Puts the header on top and below it the table beside a column with the form and the OK button.
// It runs once, first of all in the constructor's work on widgets, because the connections and
// updateScale use the pointers set here. Each widget has the panel as parent and each inner layout
// is handed to an outer one, so nothing is deleted by hand.
void MindMapConfig::buildForm()
{
    setObjectName(QStringLiteral("MindMapConfig"));
    setWindowTitle(QStringLiteral("Form"));
    // Only a starting size: updateScale replaces it before the constructor ends, from DesignWidth
    // and DesignHeight, so a new size belongs there.
    resize(664, 368);
    auto *vertical = new QVBoxLayout(this);
    vertical->setSpacing(0);
    vertical->setContentsMargins(0, 0, 0, 0);
    m_header = new CustomDialogHeader(this);
    m_header->setObjectName(QStringLiteral("header"));
    m_header->setMinimumHeight(40);
    vertical->addWidget(m_header);
    auto *body = new QHBoxLayout;
    body->setSpacing(5);
    body->setContentsMargins(5, 5, 5, 5);
    vertical->addLayout(body);

    m_tableWidget = new QTableWidget(0, 2, this);
    m_tableWidget->setObjectName(QStringLiteral("tableWidget"));
    m_tableWidget->setHorizontalHeaderLabels({tr("ID"), tr("Title")});
    // Typing into a cell would change the table but not the record; titles are edited in the
    // field, which copies them to the cell.
    m_tableWidget->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // One whole row at a time stands for the one current node, whichever of its cells was clicked.
    m_tableWidget->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tableWidget->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tableWidget->horizontalHeader()->setStretchLastSection(true);
    m_tableWidget->verticalHeader()->setVisible(false);
    body->addWidget(m_tableWidget);

    auto *side = new QVBoxLayout;
    body->addLayout(side);
    auto *form = new QFormLayout;
    side->addLayout(form);
    m_labelTitle = addLabel(QStringLiteral("labelTitle"), tr("Title:"));
    m_editTitle = new CustomLineEdit(this);
    m_editTitle->setObjectName(QStringLiteral("editTitle"));
    m_editTitle->setFixedHeight(FieldHeight);
    form->addRow(m_labelTitle, m_editTitle);
    m_labelFont = addLabel(QStringLiteral("labelFont"), tr("Font:"));
    m_comboFont = new CustomComboBox(this);
    m_comboFont->setObjectName(QStringLiteral("comboFont"));
    m_comboFont->setMinMaxHeight(FieldHeight);
    // Filled while nothing is connected yet, so no font change is reported.
    m_comboFont->loadFontFamilies();
    form->addRow(m_labelFont, m_comboFont);
    m_labelFontSize = addLabel(QStringLiteral("labelFontSize"), tr("Font size:"));
    m_comboFontSize = new CustomComboBox(this);
    m_comboFontSize->setObjectName(QStringLiteral("comboFontSize"));
    m_comboFontSize->setMinMaxHeight(FieldHeight);
    m_comboFontSize->addItems(fontSizes);
    form->addRow(m_labelFontSize, m_comboFontSize);
    m_labelFontColor = addLabel(QStringLiteral("labelFontColor"), tr("Font colour:"));
    auto *colourRow = new QHBoxLayout;
    // The swatch also holds the colour: changeFontColor reads its background as the dialog's
    // starting colour and writes the chosen one back.
    m_widgetFontColor = new CustomWidget(this);
    m_widgetFontColor->setObjectName(QStringLiteral("widgetFontColor"));
    m_widgetFontColor->setFixedWidgetSize(32, 32);
    m_widgetFontColor->setProperty("drawBorder", true);
    // Without a border a white title colour could not be told from the white panel.
    m_widgetFontColor->setBorderSize(1);
    colourRow->addWidget(m_widgetFontColor);
    m_buttonChangeColor = new CustomWidget(this);
    m_buttonChangeColor->setObjectName(QStringLiteral("buttonChangeColor"));
    m_buttonChangeColor->setFixedWidth(100);
    m_buttonChangeColor->setThemeObject(QStringLiteral("ThemeWidgetButton"));
    m_buttonChangeColor->setText(tr("Change"), Qt::AlignCenter);
    colourRow->addWidget(m_buttonChangeColor);
    // Takes the spare width, which keeps the swatch and the button together at the left.
    colourRow->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    form->addRow(m_labelFontColor, colourRow);
    // Takes the spare height, so the form stays at the top and the OK row at the bottom.
    side->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));

    auto *okRow = new QHBoxLayout;
    okRow->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_buttonOk = new CustomWidget(this);
    m_buttonOk->setObjectName(QStringLiteral("buttonOk"));
    // The size at a scale of 1; updateScale sets it again, to 60 by 60 at 1.5.
    m_buttonOk->setFixedWidgetSize(40, 40);
    m_buttonOk->setIconPaths(QStringLiteral(":/icons/icons/Settings/Accept.png"),
                             QStringLiteral(":/icons/icons/Settings/AcceptActive.png"));
    // The glyph is a light ring: a dark disc lets it show on the white panel.
    m_buttonOk->setBackgroundColor(QColor(41, 45, 49));
    m_buttonOk->setCircleShape(true);
    okRow->addWidget(m_buttonOk);
    side->addLayout(okRow);
}
