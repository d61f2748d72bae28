/*
 * Builds the settings window in two stages and passes each choice on as it is made. The
 * constructor makes the fixed controls, scales them and only then connects them; setMandala()
 * fills the mode and colour grids, since the mode previews are drawn by the mandala itself. Button
 * and check box signals then lead to slots that call the mandala's setters. The mandala is held by
 * a guarded pointer, so a choice made after its deletion does nothing.
 */
#include "tools/presentation/mandala/mandalasettingswidget.h"

#include "app/settings/settings.h"
#include "tools/presentation/mandala/mandala.h"
#include "tools/presentation/mandala/modecolorwidget.h"
#include "widgets/colormap.h"
#include "widgets/customcheckbox.h"
#include "widgets/customdialogheader.h"

#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

MandalaSettingsWidget::MandalaSettingsWidget(QWidget *parent) : CustomWidget(parent)
{
    buildForm();
    setCloseOnCtrlW(true);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setBackgroundColor(QColor(236, 240, 241));
    setBorder(true, QColor(38, 41, 47), 2);
    // Needs the controls from buildForm(), whose fonts, icon sizes and header height it changes.
    applyScale();
    m_header->setMoveTarget(true, this);
    m_header->setTitle(tr("Mandala Pen"));
    m_flip->setToolTip(tr("<html><head/><body><p>Rotate and flip each node.</p></body></html>"));
    m_rotate->setToolTip(tr("<html><head/><body><p>Roate mode rotates each node.</p></body></html>"));
    m_colours->setToolTip(
        tr("<html><head/><body><p>Keeps multiple colours for created Mandalas.</p><p>Disabling "
           "will produce Mandala using one (last) coulour.</p></body></html>"));
    m_apply->hide();
    m_cancel->hide();
    connect(m_apply, &QToolButton::clicked, this, &MandalaSettingsWidget::onApply);
    connect(m_cancel, &QToolButton::clicked, this, &MandalaSettingsWidget::onCancel);
    connect(m_header, &CustomDialogHeader::hideWidgetRequest, this, &MandalaSettingsWidget::onClose);
    // Connected after the boxes have their starting state, so checking Rotate in buildForm() does
    // not reach the slot. That state, Rotate on and Flip off, matches a new mandala, which does
    // not mirror.
    for (CustomCheckBox *box : {m_colours, m_flip, m_rotate})
        connect(box, &CustomWidget::toggled, this, &MandalaSettingsWidget::onCheckBoxToggled);
}

void MandalaSettingsWidget::buildForm()
{
    setObjectName(QStringLiteral("MandalaSettingsWidget"));
    setWindowTitle(tr("Form"));
    resize(543, 313);
    setAutoFillBackground(true);
    auto *root = new QVBoxLayout(this);
    root->setSpacing(0);
    root->setContentsMargins(0, 0, 0, 0);
    m_header = new CustomDialogHeader(this);
    m_header->setObjectName(QStringLiteral("header"));
    // Provisional: applyScale() sets the height again from the UI scale.
    m_header->setMinMaxHeight(65);
    root->addWidget(m_header);
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("contentWidget"));
    root->addWidget(m_content, 1);

    auto *content = new QVBoxLayout(m_content);
    auto *upper = new QHBoxLayout();
    auto *labelColumn = new QVBoxLayout();
    m_modesLabel = new QLabel(tr("Mode:"), m_content);
    m_modesLabel->setObjectName(QStringLiteral("label_Modes"));
    labelColumn->addWidget(m_modesLabel);
    // Takes up the spare height, which keeps the label at the top beside the grid.
    labelColumn->addStretch();
    upper->addLayout(labelColumn);
    m_modes = new QWidget(m_content);
    m_modes->setObjectName(QStringLiteral("widget_Modes"));
    // Stays empty until setMandala() is called, as does the colour grid below.
    m_modesLayout = new QGridLayout(m_modes);
    m_modesLayout->setObjectName(QStringLiteral("gridLayout_Modes"));
    upper->addWidget(m_modes, 1);

    auto *options = new QVBoxLayout();
    auto *pair = new QHBoxLayout();
    m_flip = checkBox("checkBox_Flip", tr("Flip"), QString(), QSize(76, 32));
    m_rotate = checkBox("checkBox_Rotate", tr("Rotate"), QString(), QSize(110, 32));
    m_rotate->setTextColor(Qt::black);
    m_rotate->setChecked(true);
    pair->addWidget(m_flip);
    pair->addWidget(m_rotate);
    options->addLayout(pair);
    m_colours = checkBox("checkBox_Colors", tr("Colour"), QString(), QSize(107, 32));
    m_colours->setTextColor(Qt::black);
    options->addWidget(m_colours);
    auto *buttons = new QHBoxLayout();
    m_apply = toolButton("tB_Apply", QStringLiteral(":/icons/icons/Tools/Mandala/Apply.png"));
    m_cancel = toolButton("tB_Cancel", QStringLiteral(":/icons/icons/Tools/Mandala/close.png"));
    buttons->addWidget(m_apply);
    buttons->addWidget(m_cancel);
    options->addLayout(buttons);
    options->addStretch();
    upper->addLayout(options);
    content->addLayout(upper);

    m_coloursLabel = new QLabel(tr("Colours"), m_content);
    m_coloursLabel->setObjectName(QStringLiteral("label_Colors"));
    content->addWidget(m_coloursLabel);
    m_colourGrid = new QWidget(m_content);
    m_colourGrid->setObjectName(QStringLiteral("widget_Colors"));
    m_coloursLayout = new QGridLayout(m_colourGrid);
    m_coloursLayout->setObjectName(QStringLiteral("gridLayout_Colors"));
    content->addWidget(m_colourGrid, 1);
}

CustomCheckBox *MandalaSettingsWidget::checkBox(const char *name, const QString &text, const QString &tip,
                                                const QSize &size)
{
    // The content widget becomes the parent, so buildForm() has to create it before the first box.
    auto *box = new CustomCheckBox(m_content);
    box->setObjectName(QLatin1String(name));
    box->setText(text);
    box->setToolTip(tip);
    box->setFixedSize(size);
    box->setChecked(false);
    return box;
}

QToolButton *MandalaSettingsWidget::toolButton(const char *name, const QString &icon)
{
    auto *button = new QToolButton(m_content);
    button->setObjectName(QLatin1String(name));
    button->setText(QStringLiteral("..."));
    button->setIcon(QIcon(icon));
    // The size at scale 1; applyScale() multiplies it, giving 60 by 60 at scale 1.5.
    button->setIconSize(QSize(40, 40));
    button->setAutoRaise(true);
    return button;
}

// Once, at construction: later scale changes do not reach the window.
void MandalaSettingsWidget::applyScale()
{
    const double s = Settings::instance()->uiScale();
    QFont font = m_flip->label()->font();
    // Fractions are cut off: scale 1.3 gives 15.6 and so 15 pixels. The lower bound of 1 is there
    // because QFont does not accept a pixel size of zero or less.
    font.setPixelSize(qMax(1, int(s * 12)));
    for (CustomCheckBox *box : {m_colours, m_flip, m_rotate})
        box->label()->setFont(font);
    m_modesLabel->setFont(font);
    m_coloursLabel->setFont(font);
    for (QToolButton *button : {m_apply, m_cancel})
        button->setIconSize(button->iconSize() * s);
    m_header->setMinMaxHeight(int(s * 40));
}

// Null before a mandala is bound, and again once the bound one has been deleted.
Mandala *MandalaSettingsWidget::mandala() const
{
    return m_mandala;
}

// To be called with a mandala once per window, since fillButtons() adds to the grids without
// emptying them. A null argument closes the window and leaves an earlier binding as it was.
void MandalaSettingsWidget::setMandala(Mandala *mandala)
{
    if (!mandala) {
        qDebug() << "Error, mandal object is null.";
        close();
        return;
    }
    // Set before the grids are filled, because addModeButton() uses the pointer without a check.
    m_mandala = mandala;
    fillButtons();
    // Comes last, so that the window takes its size from the filled grids.
    adjustSize();
}

void MandalaSettingsWidget::reparent(QWidget *parent)
{
    // Setting a parent without flags would reset them and turn the dialog into an embedded child.
    // Qt also hides a widget whose parent changes, so the caller has to show it again.
    const Qt::WindowFlags flags = windowFlags();
    setParent(parent, flags);
}

void MandalaSettingsWidget::fillButtons()
{
    // The grid has two rows and three columns, filled column by column with a growing number of
    // rays.
    addModeButton(Modes::HORIZONTAL, 0, 0);
    addModeButton(Modes::VERTICAL, 1, 0);
    addModeButton(Modes::QUAD, 0, 1);
    addModeButton(Modes::QUAD_DIAGONAL, 1, 1);
    addModeButton(Modes::QUAD_STAR, 0, 2);
    addModeButton(Modes::STAR, 1, 2);
    // Four swatches to a row: colour 0 goes to row 1, column 0, and colour 6 to row 2, column 2.
    const QVector<QColor> colours = ColorMap::basicColorList();
    // Row 0 stays empty.
    for (int i = 0; i < colours.size(); ++i)
        addColourButton(colours.at(i), 1 + i / 4, i % 4);
}

void MandalaSettingsWidget::addModeButton(Modes mode, int row, int column)
{
    auto *button = new ModeColorWidget(m_modes);
    button->setKind(ModeColorWidget::ModeButton);
    button->setMode(mode);
    button->setMinimumSize(60, 60);
    // Twice the button's minimum side. The rays are about 85 long from the middle of the square,
    // so the straight ones run past its edge and are cut off there.
    QPixmap preview(120, 120);
    preview.fill(Qt::white);
    QPainter painter(&preview);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // The mode is passed in, so drawing all six previews leaves the mandala's own mode alone.
    m_mandala->drawGuides(&painter, mode, QRectF(0, 0, 120, 120),
                          QPen(QBrush(Qt::darkGray), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    // The painter has to release the pixmap before the button receives it.
    painter.end();
    button->setPixmap(preview);
    connect(button, &ModeColorWidget::onMode, this, &MandalaSettingsWidget::onModeChange);
    m_modesLayout->addWidget(button, row, column);
}

void MandalaSettingsWidget::addColourButton(const QColor &colour, int row, int column)
{
    auto *button = new ModeColorWidget(m_colourGrid);
    button->setKind(ModeColorWidget::ColourSwatch);
    button->setColor(colour);
    button->setText(QString());
    button->setMinimumSize(48, 24);
    connect(button, &ModeColorWidget::onPen, this, &MandalaSettingsWidget::onPenChanged);
    m_coloursLayout->addWidget(button, row, column);
}

void MandalaSettingsWidget::onApply() {}

// Choices have already reached the mandala by now, so closing takes none of them back.
void MandalaSettingsWidget::onCancel()
{
    close();
}

void MandalaSettingsWidget::onClose()
{
    close();
}

// Each click drops the strokes drawn so far, even when the mode is the one already set, because
// setMode() does not compare.
void MandalaSettingsWidget::onModeChange(Modes mode)
{
    if (m_mandala)
        m_mandala->setMode(mode);
}

// While Colour is on, each click opens a new colour group, also for a colour chosen before.
// Strokes already begun keep their group.
void MandalaSettingsWidget::onPenChanged(QColor penColor)
{
    if (m_mandala)
        m_mandala->setPenColor(penColor);
}

// Flip and Rotate are always opposite; the mandala mirrors its copies exactly when Flip is set.
void MandalaSettingsWidget::onCheckBoxToggled(bool checked)
{
    // The slot tells the boxes apart by sender(), so it does nothing when called directly.
    // Unchecking Rotate arrives as false, checks Flip and sets the mandala's flip to true; should
    // Flip then report its own change, the nested call sets the same values.
    if (sender() == m_rotate) {
        m_flip->setChecked(!checked);
        if (m_mandala)
            m_mandala->setFlip(!checked);
    } else if (sender() == m_flip) {
        m_rotate->setChecked(!checked);
        if (m_mandala)
            m_mandala->setFlip(checked);
    } else if (sender() == m_colours) {
        // Switching Colour off empties the mandala's colour table, so strokes of all groups then
        // take the pen's colour.
        if (m_mandala)
            m_mandala->setKeepColours(checked);
    }
}
