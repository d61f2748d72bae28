/*
 * Builds a page tile from a scaled preview between two columns, with a check button laid over the
 * preview's lower edge. The constructor creates the children, fills the layouts and then places
 * the check button, because its position is read from the finished layout. setScale later applies
 * the same base sizes with a new factor and places it again. Clicks on the four page buttons leave
 * the tile as request signals, so adding, copying and moving pages is up to whoever listens.
 */
#include "widgets/custompagewidget.h"

#include "app/settings/settings.h"
#include "app/settings/theme.h"
#include "document/bpage.h"
#include "widgets/customcheckbox.h"
#include "widgets/imagewidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

// The base size is 385 by 175, and int() cuts the fraction: a scale of 1.25 gives 481 by 218. The
// height of 175 is the preview's 135 plus margins of 20 above and below.
QSize CustomPageWidget::tileSize(double scale)
{
    return QSize(int(385 * scale), int(175 * scale));
}

// The static flag makes later calls return at once, so building another tile does not undo a
// default that setScale has written since.
void CustomPageWidget::setPreviewSizeOnce()
{
    static bool previewSizeSet = false;
    if (previewSizeSet)
        return;
    const double s = Settings::instance()->uiScale();
    BPage::setDefaultPageSize(QSize(int(285 * s), int(135 * s)));
    previewSizeSet = true;
}

CustomPageWidget::CustomPageWidget(QWidget *parent) : CustomWidget(parent)
{
    const double s = Settings::instance()->uiScale();
    setPreviewSizeOnce();
    setFixedWidgetSize(tileSize(s).width(), tileSize(s).height());
    // The theme object has to be set before showSelectButton runs, which looks up its colours by
    // that name.
    setThemeObject(QStringLiteral("PageDialogPreviewWidget"));

    m_mainLayout = new QHBoxLayout(this);
    m_mainLayout->setContentsMargins(10, 20, 10, 20);
    m_leftColumn = new QVBoxLayout;
    m_leftColumn->setContentsMargins(0, 0, 0, 0);
    m_leftColumn->setSpacing(0);
    m_rightColumn = new QVBoxLayout;
    m_rightColumn->setContentsMargins(0, 0, 0, 0);
    m_rightColumn->setSpacing(10);

    m_preview = new ImageWidget(this);
    m_preview->setMinimumSize(int(285 * s), int(135 * s));
    m_preview->setMaximumSize(int(285 * s), int(135 * s));

    m_numberLabel = new QLabel(this);
    QFont font = m_numberLabel->font();
    // QFont needs a pixel size above zero, so a tiny scale falls back to 1.
    font.setPixelSize(qMax(1, int(26 * s)));
    m_numberLabel->setFont(font);
    m_numberLabel->setMaximumHeight(int(28 * s));
    m_numberLabel->setAlignment(Qt::AlignCenter);

    auto makeButton = [this](const char *icon, int side, const char *name) {
        // The tile is the parent, so Qt deletes the buttons together with it.
        auto *button = new CustomWidget(this);
        button->setObjectName(QLatin1String(name));
        button->setIconPaths(QString::fromLatin1(icon));
        button->setFixedWidgetSize(side, side);
        return button;
    };
    m_addButton = makeButton(":/icons/icons/PageDialog/AddPage.png", int(28 * s), "addPageButton");
    m_duplicateButton =
        makeButton(":/icons/icons/PageDialog/CopyPage.png", int(28 * s), "duplicatePageButton");
    m_upButton = makeButton(":/icons/icons/PageDialog/UpButton.png", int(25 * s), "pageUpButton");
    m_downButton = makeButton(":/icons/icons/PageDialog/DownButton.png", int(25 * s), "pageDownButton");

    m_leftColumn->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Minimum));
    m_leftColumn->addWidget(m_upButton);
    m_leftColumn->addWidget(m_downButton);
    m_leftColumn->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Minimum));
    m_rightColumn->addWidget(m_numberLabel);
    m_rightColumn->addWidget(m_addButton);
    m_rightColumn->addWidget(m_duplicateButton);
    m_mainLayout->addLayout(m_leftColumn);
    m_mainLayout->addWidget(m_preview, 0, Qt::AlignCenter);
    m_mainLayout->addLayout(m_rightColumn);

    // Not added to a layout: it overlaps the preview, so placeRemoveButton positions it by hand.
    // Being created after the preview, it is stacked above it.
    m_removeButton = new CustomCheckBox(this);
    m_removeButton->setObjectName(QStringLiteral("removeSelectButton"));
    m_removeButton->setCheckIcons(QStringLiteral(":/icons/icons/PageDialog/SelectButton.png"),
                                  QStringLiteral(":/icons/icons/PageDialog/SelectButtonActive.png"));
    placeRemoveButton(s);

    // Starts with the check button hidden, which also gives the tile its first background colours.
    showSelectButton(false);
    connect(m_duplicateButton, &CustomWidget::clicked, this, &CustomPageWidget::duplicateRequest);
    connect(m_addButton, &CustomWidget::clicked, this, &CustomPageWidget::addRequest);
    connect(m_upButton, &CustomWidget::clicked, this, &CustomPageWidget::moveWidgetUpRequest);
    connect(m_downButton, &CustomWidget::clicked, this, &CustomPageWidget::moveWidgetDownRequest);
}

// Centres the button across the tile and starts it 10 scaled pixels above the preview's last row.
// In a tile 385 wide at scale 1, x is (385 - 30) / 2 = 177. The layouts must already hold the
// preview, or its geometry means nothing.
void CustomPageWidget::placeRemoveButton(double s)
{
    const int side = int(30 * s);
    m_removeButton->setFixedWidgetSize(side, side);
    // The layout places the preview only when the tile is laid out; ask it now.
    m_mainLayout->activate();
    m_removeButton->move((width() - side) / 2, m_preview->geometry().bottom() - int(10 * s));
}

// A null pointer leaves the current picture in place.
void CustomPageWidget::setThumbnail(const QPixmap *pixmap)
{
    if (pixmap)
        m_preview->setPixmap(pixmap);
}

void CustomPageWidget::setSelected(bool selected)
{
    m_selected = selected;
    setChecked(selected);
}

void CustomPageWidget::setPageNumber(int number)
{
    m_pageNumber = number;
    m_numberLabel->setText(QString::number(number));
}

bool CustomPageWidget::isRemoveSelected() const
{
    return m_removeButton->isChecked();
}

// While the check button shows, the tile gets a single background colour; otherwise it gets a
// normal and a checked one. The colours are fetched from the theme on each call.
void CustomPageWidget::showSelectButton(bool show)
{
    m_removeButton->setVisible(show);
    const Theme::ColorMap colors = Theme::instance()->colorsFor(themeObject());
    const QColor normal = parseThemeColor(colors.value(Theme::BG_COLOR), themeObject());
    const QColor checked = parseThemeColor(colors.value(Theme::BG_COLOR_CHECKED), themeObject());
    if (show)
        setBackgroundColor(normal);
    else
        setBackgroundColors(normal, checked);
}

// Without an argument the mark is flipped; the overload below sets a given state.
void CustomPageWidget::setRemoveSelected()
{
    m_removeButton->setChecked(!m_removeButton->isChecked());
}

void CustomPageWidget::setRemoveSelected(bool selected)
{
    m_removeButton->setChecked(selected);
}

void CustomPageWidget::setFontColor(const QColor &color)
{
    // QLabel draws its text with the WindowText role. The palette is copied and written back,
    // because palette() gives read-only access.
    QPalette palette = m_numberLabel->palette();
    palette.setColor(QPalette::All, QPalette::WindowText, color);
    m_numberLabel->setPalette(palette);
}

void CustomPageWidget::setScale(double s)
{
    setFixedWidgetSize(tileSize(s).width(), tileSize(s).height());
    m_preview->setMinimumSize(int(285 * s), int(135 * s));
    m_preview->setMaximumSize(int(285 * s), int(135 * s));
    // This default belongs to BPage and not to the tile, so scaling one tile changes it for the
    // whole process, whatever setPreviewSizeOnce stored.
    BPage::setDefaultPageSize(QSize(int(285 * s), int(135 * s)));
    m_preview->update();
    QFont font = m_numberLabel->font();
    font.setPixelSize(qMax(1, int(26 * s)));
    m_numberLabel->setFont(font);
    m_numberLabel->setMaximumHeight(int(28 * s));
    m_addButton->setFixedWidgetSize(int(28 * s), int(28 * s));
    m_duplicateButton->setFixedWidgetSize(int(28 * s), int(28 * s));
    m_upButton->setFixedWidgetSize(int(25 * s), int(25 * s));
    m_downButton->setFixedWidgetSize(int(25 * s), int(25 * s));
    m_mainLayout->setContentsMargins(int(10 * s), int(20 * s), int(10 * s), int(20 * s));
    m_rightColumn->setSpacing(int(10 * s));
    // Comes last, since it depends on the new tile width, margins and preview size.
    placeRemoveButton(s);
}
