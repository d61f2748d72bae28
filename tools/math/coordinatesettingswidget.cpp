/*
 * Builds a frameless dialog that asks for a 2D or 3D coordinate system and a whole-number scale
 * interval for each axis. The two check boxes exclude each other through rbToggled(), which also
 * shows the Z row for 3D and hides it for 2D. Apply runs addCoordSystem(), which reads the fields
 * through interval() and either posts a message and stays open, or emits coordSystem and closes.
 * The header and the cancel button close the dialog without emitting it. Labels and fields sit in
 * arrays indexed by axis, 0 to 2 for X, Y and Z.
 */
#include "tools/math/coordinatesettingswidget.h"

#include "app/messages/messagehubform.h"
#include "app/settings/settings.h"
#include "widgets/customcheckbox.h"
#include "widgets/customdialogheader.h"
#include "widgets/customlineedit.h"
#include "widgets/keyboard/keyboard.h"
#include "widgets/widgetscaling.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {
const char *const fieldNames[3] = {"lE_XAxis", "lE_YAxis", "lE_ZAxis"};
const char *const labelNames[3] = {"label_X", "label_Y", "label_Z"};
// The macro only marks the texts for translation; tr() looks them up in the constructor. Its
// context has to equal the class name, or that lookup finds nothing.
const char *const labelTexts[3] = {QT_TRANSLATE_NOOP("CoordinateSettingsWidget", "X Axis Scale Interval:"),
                                   QT_TRANSLATE_NOOP("CoordinateSettingsWidget", "Y Axis Scale Interval:"),
                                   QT_TRANSLATE_NOOP("CoordinateSettingsWidget", "Z Axis Scale Interval:")};
// Fifteen digits are more than an int can hold, so the limit does not rule out overflow;
// interval() deals with that.
constexpr int MaxFieldLength = 15;
} // namespace

CoordinateSettingsWidget::CoordinateSettingsWidget(QWidget *parent) : CustomWidget(parent)
{
    buildForm();
    updateScale();
    m_header->setTitle(tr("Co-ordinate System"));
    m_header->setCloseButtonVisible(true);
    m_2D->setText(tr("2D Coordinate System"));
    m_3D->setText(tr("3D Coordinate System"));
    for (int axis = 0; axis < 3; ++axis) {
        m_labels[axis]->setText(tr(labelTexts[axis]));
        // A valid starting value, so Apply works without any typing.
        m_fields[axis]->setText(QStringLiteral("1"));
        m_fields[axis]->setClearButtonVisible(true);
    }
    m_apply->setBackgroundImagePaths(QStringLiteral(":/icons/icons/Tools/Disciplines/GraphCalc/OK.png"),
                                     QString());
    m_close->setBackgroundImagePaths(QStringLiteral(":/icons/icons/Tools/Disciplines/GraphCalc/Cancel.png"),
                                     QString());
    // Ticked before toggled is connected, so rbToggled() does not run for it and the Z row has to
    // be hidden by hand below.
    m_2D->setChecked(true);
    // The Z row is not hidden yet, so the size worked out here has room for it.
    adjustSize();
    m_labels[2]->hide();
    m_fields[2]->hide();

    connect(m_2D, &CustomWidget::toggled, this, &CoordinateSettingsWidget::rbToggled);
    connect(m_3D, &CustomWidget::toggled, this, &CoordinateSettingsWidget::rbToggled);
    connect(m_header, &CustomDialogHeader::hideWidgetRequest, this, &QWidget::close);
    connect(m_close, &CustomWidget::clicked, this, &QWidget::close);
    connect(m_apply, &CustomWidget::clicked, this, &CoordinateSettingsWidget::addCoordSystem);
    connect(Settings::instance(), &Settings::scaleUpdateRequest, this,
            &CoordinateSettingsWidget::updateScale);
    Keyboard::instance()->addToMonitor(this, true);
}

void CoordinateSettingsWidget::buildForm()
{
    setObjectName(QStringLiteral("CoordinateSettingsWidget"));
    setWindowTitle(tr("Co-ordinate System"));
    // Qt::Dialog makes this a window of its own even with a parent. Without a system frame there
    // is no title bar to drag, so the header gets the dialog as its move target.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setThemeObject(QStringLiteral("Dialog"));
    setMovable(true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(2, 0, 2, 2);
    column->setSpacing(0);
    m_header = new CustomDialogHeader(this);
    m_header->setObjectName(QStringLiteral("header"));
    m_header->setMinMaxHeight(50);
    m_header->setMoveTarget(true, this);
    column->addWidget(m_header);
    m_background = new CustomWidget(this);
    m_background->setObjectName(QStringLiteral("bgWidget"));
    column->addWidget(m_background, 1);

    auto *content = new QVBoxLayout(m_background);
    content->setContentsMargins(40, 12, 40, 12);
    content->setSpacing(8);
    m_2D = new CustomCheckBox(m_background);
    m_2D->setObjectName(QStringLiteral("rB_2DSystem"));
    m_3D = new CustomCheckBox(m_background);
    m_3D->setObjectName(QStringLiteral("rB_3DSystem"));
    for (CustomCheckBox *box : {m_2D, m_3D}) {
        box->setMinMaxHeight(30);
        content->addWidget(box);
    }
    // Labels and fields are added in pairs, which puts each caption directly above its field.
    for (int axis = 0; axis < 3; ++axis) {
        m_labels[axis] = new QLabel(m_background);
        m_labels[axis]->setObjectName(QLatin1String(labelNames[axis]));
        m_labels[axis]->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
        m_fields[axis] = new CustomLineEdit(m_background);
        m_fields[axis]->setObjectName(QLatin1String(fieldNames[axis]));
        m_fields[axis]->setMinimumHeight(30);
        m_fields[axis]->setMaximumHeight(30);
        m_fields[axis]->setMaxLength(MaxFieldLength);
        content->addWidget(m_labels[axis]);
        content->addWidget(m_fields[axis]);
    }
    auto *buttons = new QHBoxLayout();
    // This spacer and its twin after the buttons expand equally and keep the pair centred.
    buttons->addItem(new QSpacerItem(20, 10, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_apply = new CustomWidget(m_background);
    m_apply->setObjectName(QStringLiteral("tB_Apply"));
    m_close = new CustomWidget(m_background);
    m_close->setObjectName(QStringLiteral("tB_Close"));
    for (CustomWidget *button : {m_apply, m_close}) {
        button->setFixedWidgetSize(40, 40);
        buttons->addWidget(button);
    }
    buttons->addItem(new QSpacerItem(20, 10, QSizePolicy::Expanding, QSizePolicy::Minimum));
    content->addSpacing(8);
    // The button row was created without a parent; addLayout() makes the content layout its owner.
    content->addLayout(buttons);
}

int CoordinateSettingsWidget::interval(int axis) const
{
    bool ok = false;
    // An empty text, "2.5" or a number too large for int fails to convert and becomes 0, the value
    // addCoordSystem() rejects.
    const int value = m_fields[axis]->text().toInt(&ok, 10);
    return ok ? value : 0;
}

void CoordinateSettingsWidget::addCoordSystem()
{
    const bool threeD = m_3D->isChecked();
    const int x = interval(0);
    const int y = interval(1);
    // In 2D the hidden Z field is not read, so whatever it holds cannot block Apply, and the
    // signal carries 0 for z.
    const int z = threeD ? interval(2) : 0;
    if (x == 0 || y == 0 || (threeD && z == 0)) {
        MessageHubForm::instance()->addMessage(tr("Please enter a valid number"), false);
        return;
    }
    // The first argument is 1 for 3D and 0 for 2D. With 3D ticked and fields of 1, 2 and 5 the
    // signal carries 1, 1, 2, 5.
    emit coordSystem(threeD ? 1 : 0, x, y, z);
    close();
}

// The two boxes act as one radio group; setting a box from here emits nothing.
void CoordinateSettingsWidget::rbToggled()
{
    if (sender() == m_2D) {
        // Clicking the ticked box clears it; ticking it again keeps one of the two chosen at all
        // times.
        if (!m_2D->isChecked())
            m_2D->setChecked(true);
        m_3D->setChecked(false);
        // Hiding leaves the text in place, so a Z interval typed earlier is there again when 3D is
        // chosen.
        m_labels[2]->hide();
        m_fields[2]->hide();
    } else if (sender() == m_3D) {
        if (!m_3D->isChecked())
            m_3D->setChecked(true);
        m_2D->setChecked(false);
        m_labels[2]->show();
        m_fields[2]->show();
    }
}

void CoordinateSettingsWidget::updateScale()
{
    Settings *settings = Settings::instance();
    const double s = settings->uiScale();
    // Worked out from the base size each time, so scale changes do not add up: 1.25 gives 431 by
    // 462.
    resize(int(345 * s), int(370 * s));
    for (int axis = 0; axis < 3; ++axis) {
        for (QWidget *widget :
             {static_cast<QWidget *>(m_labels[axis]), static_cast<QWidget *>(m_fields[axis])}) {
            QFont font = widget->font();
            // Qt does not accept a pixel size of 0 or less, so a very small scale stops at 1.
            font.setPixelSize(qMax(1, int(20 * s)));
            widget->setFont(font);
        }
    }
    // The direct call from the constructor has no sender and passes the full scale to the widgets
    // below; a Settings signal passes scaleRatio(). The window size and the fonts above use the
    // full scale in both cases.
    const double factor = sender() == settings ? settings->scaleRatio() : s;
    scaleWidgetTree(m_header, factor);
    for (QWidget *widget :
         {static_cast<QWidget *>(m_2D), static_cast<QWidget *>(m_3D), static_cast<QWidget *>(m_fields[0]),
          static_cast<QWidget *>(m_fields[1]), static_cast<QWidget *>(m_fields[2]),
          static_cast<QWidget *>(m_apply), static_cast<QWidget *>(m_close)})
        scaleWidgetTree(widget, factor);
}
