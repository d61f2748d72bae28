/*
 * Lets the user edit the animation settings of one or more objects in a small frameless dialog
 * that registers itself with AnimationHook. setObjects collects the animations and fills the
 * boxes; finish reads the boxes back, writes the same values to every collected animation,
 * announces the change and records it for undo. The index in each box doubles as the stored value,
 * with directions shifted by a base that depends on the type. Nearly every way of leaving the form
 * applies the settings; Escape discards them. The list of animations also serves as the mark that
 * something is still to be applied.
 */
#include "objects/animation/smartanimationsettingsform.h"

#include "app/settings/settings.h"
#include "board/animationhook.h"
#include "board/viewcontroller.h"
#include "document/bobject.h"
#include "document/bsmartanimation.h"
#include "document/propertykeys.h"
#include "document/smartanimationsettings.h"
#include "widgets/customcombobox.h"
#include "widgets/customdialogheader.h"
#include "widgets/widgetscaling.h"

#include <QCloseEvent>
#include <QCursor>
#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Runs during static initialisation, so the form can be created through the hook without its class
// being known there. The factory fills the form but does not show it; that is left to the caller.
const AnimationHook::Registration
    forms(AnimationHook::EffectFormFactory([](const BObjectList &objects, QWidget *parent) -> QWidget * {
        auto *form = new SmartAnimationSettingsForm(parent);
        form->setObjects(objects);
        return form;
    }));

// The form's size at scale 1; updateScale multiplies it by the UI scale.
constexpr int DesignWidth = 340;
constexpr int DesignHeight = 250;

} // namespace

// The order matters: the widgets must exist before updateScale touches them, and the direction
// texts before onTypeChanged reads them. The type box is connected only at the end, so filling it
// here triggers nothing and onTypeChanged is called by hand.
SmartAnimationSettingsForm::SmartAnimationSettingsForm(QWidget *parent) : CustomWidget(parent)
{
    setupForm();
    updateScale();
    m_noDirectionText = tr("No direction");
    m_axisFlipDirections = QStringList{tr("Middle horizontal"), tr("Middle vertical"), tr("Left edge"),
                                       tr("Right edge"),        tr("Top edge"),        tr("Bottom edge")};
    // The order of each direction list is part of the data: an entry's index plus directionBase
    // gives the stored direction. Moving or inserting a text changes what is saved.
    m_flyDirections = QStringList{tr("Top"),         tr("Bottom"),   tr("Left"),      tr("Right"),
                                  tr("Bottom left"), tr("Top left"), tr("Top right"), tr("Bottom right")};
    m_spinDirections = QStringList{tr("Clockwise"), tr("Counterclockwise")};
    // The indexes of these entries are compared with and stored as BSmartAnimation values, so the
    // order here must follow that numbering. The same holds for the speed, repeat and trigger
    // boxes below.
    m_cbType->addItems({tr("No type"), tr("Fade in"), tr("Fade out"), tr("Axis flip"), tr("Fly in"),
                        tr("Fly out"), tr("Shrink"), tr("Grow"), tr("Spin"), tr("Random")});
    m_cbSpeed->addItems({tr("Slow"), tr("Normal"), tr("Fast")});
    m_cbRepeat->addItems({tr("Never"), tr("Until clicked"), tr("Once"), tr("Twice"), tr("5 times"),
                          tr("10 times"), tr("Indefinitely")});
    m_cbTrigger->addItems({tr("Click"), tr("Page entry")});
    m_cbType->setCurrentIndex(0);
    onTypeChanged(0);
    m_cbSpeed->setCurrentIndex(BSmartAnimation::Normal);
    m_cbRepeat->setCurrentIndex(BSmartAnimation::Once);
    m_cbTrigger->setCurrentIndex(BSmartAnimation::Click);

    // The header's close request, the loss of focus and the Accept button all end in finish, so
    // each of them applies the settings.
    connect(m_header, &CustomDialogHeader::hideWidgetRequest, this, &SmartAnimationSettingsForm::finish);
    connect(this, &CustomWidget::focusOut, this, &SmartAnimationSettingsForm::finish);
    connect(m_bApply, &CustomWidget::clicked, this, &SmartAnimationSettingsForm::finish);
    connect(m_cbType, &CustomComboBox::currentIndexChanged, this, &SmartAnimationSettingsForm::onTypeChanged);
    connect(Settings::instance(), &Settings::scaleUpdateRequest, this,
            &SmartAnimationSettingsForm::updateScale);
}

void SmartAnimationSettingsForm::setupForm()
{
    setObjectName(QStringLiteral("SmartAnimationSettingsForm"));
    setWindowTitle(tr("Object animation settings"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    // Closing destroys the form, so a pointer to it must not be used after close has taken effect.
    setAttribute(Qt::WA_DeleteOnClose);
    setBackgroundColor(QColor(236, 240, 241));
    setBorder(true, QColor(38, 41, 47), 2);
    setMovable(true, true, true, false);
    setFocusPolicy(Qt::StrongFocus);
    resize(DesignWidth, DesignHeight);

    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_header = new CustomDialogHeader(this);
    m_header->setObjectName(QStringLiteral("header"));
    m_header->setMinMaxHeight(40);
    m_header->setTitle(tr("Object animation settings"));
    m_header->setMoveTarget(true, this);
    layout->addWidget(m_header);

    m_bgWidget = new CustomWidget(this);
    m_bgWidget->setObjectName(QStringLiteral("bgWidget"));
    auto *content = new QVBoxLayout(m_bgWidget);
    content->setObjectName(QStringLiteral("verticalLayout_2"));
    content->setSpacing(5);
    content->setContentsMargins(9, 5, 9, 5);
    auto *grid = new QGridLayout;
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    grid->setContentsMargins(0, 8, 8, 8);
    // The grid must stay the first item of this layout, since addRow looks it up at index 0.
    content->addLayout(grid);
    m_typeLabel = addRow(0, "typeLabel", tr("Type"), "cbType", m_cbType);
    m_directionLabel = addRow(1, "directionLabel", tr("Direction"), "cbDirection", m_cbDirection);
    m_speedLabel = addRow(2, "speedLabel", tr("Speed"), "cbSpeed", m_cbSpeed);
    m_repeatLabel = addRow(3, "repeatLabel", tr("Repeat"), "cbRepeat", m_cbRepeat);
    m_triggerLabel = addRow(4, "triggerLabel", tr("Trigger"), "cbTrigger", m_cbTrigger);

    auto *buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("horizontalLayout"));
    buttons->addStretch();
    m_bApply = new CustomWidget(m_bgWidget);
    m_bApply->setObjectName(QStringLiteral("bApply"));
    m_bApply->setFixedWidgetSize(35, 35);
    m_bApply->setIconPaths(QStringLiteral(":/icons/icons/Hyperlink/Accept.png"),
                           QStringLiteral(":/icons/icons/Hyperlink/AcceptActive.png"));
    buttons->addWidget(m_bApply);
    content->addLayout(buttons);
    layout->addWidget(m_bgWidget, 1);
}

// Creates the label and the box of one row. The box is handed back through the reference, which
// sets the form's member pointer, and the label is the return value.
QLabel *SmartAnimationSettingsForm::addRow(int row, const char *labelName, const QString &label,
                                           const char *boxName, CustomComboBox *&box)
{
    // The cast is unchecked: it relies on setupForm having added the grid to the layout of
    // m_bgWidget before the first row.
    auto *grid = static_cast<QGridLayout *>(m_bgWidget->layout()->itemAt(0)->layout());
    auto *text = new QLabel(label, m_bgWidget);
    text->setObjectName(QLatin1String(labelName));
    text->setFont(QFont(QStringLiteral("Source Sans Pro"), 11));
    box = new CustomComboBox(m_bgWidget);
    box->setObjectName(QLatin1String(boxName));
    box->setFixedWidgetSize(240, 22);
    // Mouse events that a box leaves unhandled stop there and do not reach the movable form behind
    // it.
    box->setAttribute(Qt::WA_NoMousePropagation);
    grid->addWidget(text, row, 0);
    grid->addWidget(box, row, 1);
    return text;
}

// Runs once from the constructor and again whenever the settings report a new scale. Form size,
// header and fonts are computed afresh from their design values: at scale 1.5 the form is 510 by
// 375, the header 60 and the font int(25.5) = 25 pixels.
void SmartAnimationSettingsForm::updateScale()
{
    Settings *settings = Settings::instance();
    const double s = settings->uiScale();
    resize(int(DesignWidth * s), int(DesignHeight * s));
    m_header->setMinMaxHeight(int(40 * s));
    QFont font(QStringLiteral("Source Sans Pro"));
    // A pixel size must be greater than 0, hence the lower limit of 1.
    font.setPixelSize(qMax(1, int(17 * s)));
    for (QLabel *label : {m_typeLabel, m_directionLabel, m_speedLabel, m_repeatLabel, m_triggerLabel})
        label->setFont(font);
    const QList<CustomComboBox *> boxes{m_cbType, m_cbDirection, m_cbSpeed, m_cbRepeat, m_cbTrigger};
    for (CustomComboBox *box : boxes)
        box->setDisplayFont(font);
    // The first call scales the design sizes by the UI scale, later ones by the change of scale.
    const bool fromSettings = qobject_cast<Settings *>(sender()) != nullptr;
    // Unlike the sizes above, this factor builds on earlier calls. Opened at 1.5, the first factor
    // is 1.5; a later change to 3 must add only a factor of 2, as applying 3 again would scale to
    // 4.5. In the constructor sender() is null, which selects the full scale.
    const double factor = fromSettings && m_scaledOnce ? settings->scaleRatio() : s;
    m_scaledOnce = true;
    scaleWidgetTree(m_bApply, factor);
    for (CustomComboBox *box : boxes)
        scaleWidgetTree(box, factor);
}

// ---- showing the settings

void SmartAnimationSettingsForm::setObjects(const BObjectList &objects)
{
    // m_animations and m_objectIds run in parallel, and finish pairs them by index. An object
    // without an animation must therefore be skipped for all the lists.
    m_animations.clear();
    m_objects.clear();
    m_objectIds.clear();
    for (BObject *object : objects) {
        if (!object)
            continue;
        object->ensureSmartAnimation();
        BSmartAnimation *animation = object->smartAnimation();
        if (!animation)
            continue;
        addAnimation(animation);
        m_objects.append(object);
        m_objectIds.append(object->objectId());
    }
}

// Each call overwrites what the boxes show, so with several objects the form displays the settings
// of the last one, and finish then gives these to all of them.
void SmartAnimationSettingsForm::addAnimation(BSmartAnimation *animation)
{
    m_animations.append(animation);
    m_cbType->setCurrentIndex(animation->type());
    // The direction box must hold the list for this type before an index is chosen in it. The
    // explicit call makes sure of that even if the type index did not change and no signal came.
    onTypeChanged(m_cbType->currentIndex());
    const int base = directionBase(animation->type());
    // Turns the stored direction into an index: for Fly in, a direction of Top + 2 selects the
    // third entry, "Left". Types without directions have the single entry 0.
    m_cbDirection->setCurrentIndex(base > 0 ? animation->direction() - base : 0);
    m_cbSpeed->setCurrentIndex(animation->speed());
    m_cbTrigger->setCurrentIndex(animation->trigger());
    m_cbRepeat->setCurrentIndex(animation->repeat());
}

// The first direction of the run that belongs to a type. 0 means the type has no direction, and
// the callers test for that before they add or subtract the base.
int SmartAnimationSettingsForm::directionBase(int type)
{
    switch (type) {
    case BSmartAnimation::AxisFlip:
        return BSmartAnimation::MiddleHorizontal;
    case BSmartAnimation::FlyIn:
    case BSmartAnimation::FlyOut:
        return BSmartAnimation::Top;
    case BSmartAnimation::Spin:
    case BSmartAnimation::Random:
        return BSmartAnimation::Clockwise;
    default:
        return 0;
    }
}

// Refills the direction box for the chosen type and enables the rows that apply to it. An index of
// -1, when nothing is selected, is treated like a type without directions.
void SmartAnimationSettingsForm::onTypeChanged(int index)
{
    m_cbDirection->clear();
    // Enabled again first, because an earlier choice of Random may have left the repeat row
    // disabled.
    m_repeatLabel->setEnabled(true);
    m_cbRepeat->setEnabled(true);
    const QStringList *directions = nullptr;
    switch (index) {
    case BSmartAnimation::AxisFlip:
        directions = &m_axisFlipDirections;
        break;
    case BSmartAnimation::FlyIn:
    case BSmartAnimation::FlyOut:
        directions = &m_flyDirections;
        break;
    case BSmartAnimation::Spin:
    case BSmartAnimation::Random:
        directions = &m_spinDirections;
        break;
    default:
        break;
    }
    if (!directions) {
        m_cbDirection->setMaxVisibleItems(-1);
        // Only a text to show: shownDirection returns 0 for such a type without looking at the
        // box.
        m_cbDirection->addItem(m_noDirectionText);
        m_directionLabel->setEnabled(false);
        m_cbDirection->setEnabled(false);
        return;
    }
    m_cbDirection->setMaxVisibleItems(directions->size());
    m_cbDirection->addItems(*directions);
    m_directionLabel->setEnabled(true);
    m_cbDirection->setEnabled(true);
    // A random spin has no repeat to choose.
    if (index == BSmartAnimation::Random) {
        m_repeatLabel->setEnabled(false);
        m_cbRepeat->setEnabled(false);
    }
}

// ---- applying

int SmartAnimationSettingsForm::shownType() const
{
    // A box with no selection reports -1, which becomes 0, "No type".
    return qMax(0, m_cbType->currentIndex());
}

// The reverse of the step in addAnimation: for Fly in, the third entry gives 2 + Top.
int SmartAnimationSettingsForm::shownDirection() const
{
    const int base = directionBase(shownType());
    return base > 0 ? qMax(0, m_cbDirection->currentIndex()) + base : 0;
}

// Writes the shown settings as the text used for the announcement and the undo entry. For Random
// the repeat in it is -1, while finish passes the box's own repeat to the animations.
QString SmartAnimationSettingsForm::valueText() const
{
    SmartAnimationSettings::Values values;
    values.type = shownType();
    values.speed = qMax(0, m_cbSpeed->currentIndex());
    values.trigger = qMax(0, m_cbTrigger->currentIndex());
    values.repeat = values.type == BSmartAnimation::Random ? -1 : qMax(0, m_cbRepeat->currentIndex());
    values.direction = shownDirection();
    return SmartAnimationSettings::text(values);
}

// Applies the settings once and closes. It can be entered again while it runs, because close leads
// to closeEvent, which calls finish.
void SmartAnimationSettingsForm::finish()
{
    qDebug() << "Setting object animation settings";
    // Empty when no usable object was given, after cancel, or on the second pass through
    // closeEvent; there is then nothing to apply.
    if (m_animations.isEmpty()) {
        close();
        return;
    }
    const int type = shownType();
    const int speed = qMax(0, m_cbSpeed->currentIndex());
    const int trigger = qMax(0, m_cbTrigger->currentIndex());
    // The effects take the repeat the box shows, even while it is disabled for a random spin.
    const int repeat = qMax(0, m_cbRepeat->currentIndex());
    const int direction = shownDirection();
    QStringList ids;
    QStringList previous;
    for (int i = 0; i < m_animations.size(); ++i) {
        BSmartAnimation *animation = m_animations.at(i);
        if (!animation)
            continue;
        // The old settings must be read before setParameters overwrites them. Appending text and
        // id in the same pass keeps both lists in the same order for undo.
        previous.append(SmartAnimationSettings::text(SmartAnimationSettings::of(*animation)));
        animation->setParameters(type, direction, speed, repeat, trigger);
        ids.append(m_objectIds.at(i));
    }
    // Cleared before close, so that the call coming from closeEvent finds nothing and does not
    // apply the settings or add an undo entry a second time.
    m_animations.clear();
    if (!ids.isEmpty()) {
        const QString objects = ids.join(QLatin1Char(';'));
        const QString values = valueText();
        ViewController *controller = ViewController::instance();
        // The message is the ids joined by semicolons, a hash sign and the settings text: objects
        // a and b give "a;b#" followed by the values.
        emit controller->animationAction(QString(Keys::AnimationObjectCreate),
                                         objects + QLatin1Char('#') + values, BPropertiesList());
        // Undo gets one new text shared by all the objects, but a separate previous text for each,
        // since they may have differed before.
        controller->addSmartAnimationUndo(objects, values, previous);
    }
    close();
}

void SmartAnimationSettingsForm::cancel()
{
    qDebug() << "Object animation settings left unchanged";
    // Emptying the list is what discards the changes: close still passes through finish, which
    // then has nothing to apply.
    m_animations.clear();
    close();
}

// Covers a close that did not start in finish, such as one from the window system, so that it
// applies the settings too. The close call inside finish has no further effect, as Qt ignores it
// for a widget that is already closing.
void SmartAnimationSettingsForm::closeEvent(QCloseEvent *event)
{
    event->accept();
    finish();
}

void SmartAnimationSettingsForm::keyPressEvent(QKeyEvent *event)
{
    // Handled here and not passed on, so the base class never sees Escape.
    if (event->key() == Qt::Key_Escape) {
        cancel();
        return;
    }
    CustomWidget::keyPressEvent(event);
}

// The focus goes to a list of the form's own boxes or to a widget under the pointer inside the
// form: the form keeps it. Anywhere else, the form applies and closes.
void SmartAnimationSettingsForm::focusOutEvent(QFocusEvent *event)
{
    // Opening the list of a box takes the focus away with this reason. Calling QWidget directly
    // goes past CustomWidget's handling, which would otherwise end in finish.
    if (event->reason() == Qt::PopupFocusReason) {
        QWidget::focusOutEvent(event);
        return;
    }
    // The form's rectangle is moved to global coordinates because QCursor::pos is global.
    if (QRect(mapToGlobal(QPoint(0, 0)), size()).contains(QCursor::pos())) {
        QWidget::focusOutEvent(event);
        // The form takes the focus back itself, since only the widget that holds the focus gets
        // the event when it is lost. The short delay lets the current focus change end first, and
        // with this as context the call is dropped if the form is destroyed before then.
        QTimer::singleShot(5, this, [this] { setFocus(Qt::OtherFocusReason); });
        return;
    }
    CustomWidget::focusOutEvent(event);
}
