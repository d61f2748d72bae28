/*
 * Builds the hyperlink form in code, connects it, styles it and keeps it in step with the UI
 * scale. Construction runs in a fixed order: the widgets are made, their signals are connected,
 * the look is applied and the sizes are scaled, since each step uses what the one before it left.
 * The six kind columns are tied together by index, the same number serving the Kind enum, the
 * table of names and icons and the array of widgets. Re-parenting runs the look again, and a
 * change of scale comes in through a signal of the settings.
 */
#include "panels/editing/edithyperlink.h"

#include "app/settings/settings.h"
#include "widgets/customcheckbox.h"
#include "widgets/customcombobox.h"
#include "widgets/customdialogheader.h"
#include "widgets/customlineedit.h"
#include "widgets/keyboard/keyboard.h"
#include "widgets/widgetscaling.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Nothing names this object again, but its constructor runs during static initialisation and hands
// over the factory. The lambda runs when the factory is called; a panel made with a parent is
// deleted with that parent.
const BoardPanels::Registration<BoardPanels::HyperlinkPanel>
    edithyperlinkRegistration(&BoardPanels::setHyperlinkPanelFactory,
                              [](QWidget *parent) { return new EditHyperLink(parent); });

// File names are appended directly, so the slash at the end has to stay.
const QString iconFolder = QStringLiteral(":/icons/icons/Hyperlink/");

struct KindLook
{
    const char *button;
    const char *icon;
    const char *box;
};
// The rows must stand in the order of EditHyperLink::Kind, because setupForm() and applyLook() use
// the kind's number as index: row 3 is Page here, in the enum and in m_kinds.
const KindLook kindLooks[6] = {
    {"linkFile", "File.png", "cb_File"},          {"linkURL", "Url.png", "cb_URL"},
    {"linkMessage", "Message.png", "cb_Message"}, {"linkPage", "Page.png", "cb_PageIndex"},
    {"linkAudio", "Audio.png", "cb_Audio"},       {"linkAnchor", "Anchors.png", "cb_Anchor"}};

const QString fieldSheet =
    QStringLiteral("QToolButton#lE_hyperLink { border: 2px solid gray; border-radius: 5px; }");

// The parent owns the label, so callers keep a plain pointer and never delete it.
QLabel *makeLabel(QWidget *parent, const char *name, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setStyleSheet(QStringLiteral("QLabel { font: bold 12px; color: rgba(255, 44, 85, 255); }"));
    return label;
}

} // namespace

EditHyperLink::EditHyperLink(QWidget *parent) : CustomWidget(parent)
{
    setupForm();
    // Wired first: choosing the File kind in the look makes its box the current one.
    connectForm();
    applyLook();
    Keyboard::instance()->addToMonitor(this, true);
    // Called directly, so sender() is null and the full UI scale is applied to the design sizes:
    // at 1.5 the target list grows from 150 x 30 to 225 x 45.
    updateScale();
}

void EditHyperLink::setupForm()
{
    setObjectName(QStringLiteral("EditHyperLink"));
    setWindowTitle(QStringLiteral("Form"));
    // This size and the header height of 45 last until updateScale() replaces them at the end of
    // the constructor.
    resize(662, 337);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_header = new CustomDialogHeader(this);
    m_header->setObjectName(QStringLiteral("header"));
    m_header->setMinMaxHeight(45);
    layout->addWidget(m_header);
    layout->addSpacerItem(new QSpacerItem(20, 20));

    m_bgWidget = new CustomWidget(this);
    m_bgWidget->setObjectName(QStringLiteral("bgWidget"));
    auto *content = new QVBoxLayout(m_bgWidget);
    content->setSpacing(5);
    content->setContentsMargins(8, 8, 8, 8);
    auto *kindsRow = new QHBoxLayout;
    kindsRow->setSpacing(5);
    for (int kind = 0; kind < 6; ++kind) {
        auto *column = new QVBoxLayout;
        // A reference, so the widgets land in m_kinds itself; with a copy, connectForm() would
        // find null pointers there.
        KindColumn &entry = m_kinds[kind];
        entry.button = new CustomWidget(m_bgWidget);
        entry.button->setObjectName(QLatin1String(kindLooks[kind].button));
        // Fixed sizes in this function are design sizes at scale 1; scaleFixed() multiplies them
        // later.
        entry.button->setFixedWidgetSize(80, 44);
        entry.box = new CustomCheckBox(m_bgWidget);
        entry.box->setObjectName(QLatin1String(kindLooks[kind].box));
        entry.box->setFixedWidgetSize(30, 22);
        column->addWidget(entry.button, 0, Qt::AlignHCenter);
        column->addWidget(entry.box, 0, Qt::AlignHCenter);
        kindsRow->addLayout(column);
    }
    content->addLayout(kindsRow);
    content->addSpacerItem(new QSpacerItem(20, 10));

    m_stackedWidget = new QStackedWidget(m_bgWidget);
    m_stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    // Made without a parent; addWidget() further down gives the page to the stack, which then owns
    // it.
    auto *pageFiles = new QWidget;
    pageFiles->setObjectName(QStringLiteral("page_Files"));
    auto *filesLayout = new QVBoxLayout(pageFiles);
    m_description = makeLabel(pageFiles, "l_Description", tr("Select File:"));
    filesLayout->addWidget(m_description);
    auto *fieldRow = new QHBoxLayout;
    fieldRow->setSpacing(5);
    m_hyperLink = new CustomLineEdit(pageFiles);
    m_hyperLink->setObjectName(QStringLiteral("lE_hyperLink"));
    m_hyperLink->setMinimumHeight(30);
    m_hyperLink->setFrame(true);
    m_hyperLink->setStyleSheet(fieldSheet);
    m_hyperLink->setClearButtonIcon(iconFolder + QStringLiteral("Remove.png"));
    m_hyperLink->setClearButtonVisible(true);
    m_search = new CustomWidget(pageFiles);
    m_search->setObjectName(QStringLiteral("b_Search"));
    m_search->setFixedWidgetSize(35, 35);
    fieldRow->addWidget(m_hyperLink);
    fieldRow->addWidget(m_search);
    filesLayout->addLayout(fieldRow);
    // The order of the two pages matters: rbToggled() shows index 0 for the five kinds that use
    // the link field and index 1 for Anchor.
    m_stackedWidget->addWidget(pageFiles);

    auto *pageAnchor = new QWidget;
    pageAnchor->setObjectName(QStringLiteral("page_Anchor"));
    auto *anchorRow = new QHBoxLayout(pageAnchor);
    auto *nameColumn = new QVBoxLayout;
    m_locationLabel = makeLabel(pageAnchor, "l_LocationName", tr("This location name:"));
    m_locationName = new CustomLineEdit(pageAnchor);
    m_locationName->setObjectName(QStringLiteral("lE_locationName"));
    m_locationName->setMinimumHeight(30);
    m_locationName->setFrame(true);
    m_locationName->setStyleSheet(fieldSheet);
    nameColumn->addWidget(m_locationLabel);
    nameColumn->addWidget(m_locationName);
    auto *targetColumn = new QVBoxLayout;
    m_targetLabel = makeLabel(pageAnchor, "l_TargetLocation", tr("Target Locations:"));
    m_targetLocations = new CustomComboBox(pageAnchor);
    m_targetLocations->setObjectName(QStringLiteral("cB_TargetLocations"));
    m_targetLocations->setFixedWidgetSize(150, 30);
    targetColumn->addWidget(m_targetLabel);
    targetColumn->addWidget(m_targetLocations);
    m_animated = new CustomCheckBox(pageAnchor);
    m_animated->setObjectName(QStringLiteral("cb_Animated"));
    m_animated->setFixedWidgetSize(98, 22);
    m_animated->setText(tr("Animated"));
    anchorRow->addLayout(nameColumn);
    anchorRow->addLayout(targetColumn);
    anchorRow->addWidget(m_animated, 0, Qt::AlignBottom);
    m_stackedWidget->addWidget(pageAnchor);
    content->addWidget(m_stackedWidget);
    content->addSpacerItem(new QSpacerItem(20, 10));

    auto *linkRow = new QHBoxLayout;
    // Equal expanding spacers on both sides keep the button in the middle at any width.
    linkRow->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_link = new CustomWidget(m_bgWidget);
    m_link->setObjectName(QStringLiteral("b_Link"));
    m_link->setFixedWidgetSize(35, 35);
    linkRow->addWidget(m_link);
    linkRow->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    content->addLayout(linkRow);
    layout->addWidget(m_bgWidget, 1);
}

// The look is applied again after each re-parenting, which resets the window flags.
void EditHyperLink::applyLook()
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setBackgroundColor(QColor(236, 240, 241));
    setBorder(true, QColor(38, 41, 47), 2);
    setMovable(true, true, true, false);
    m_header->setMoveTarget(true, this);
    m_header->setTitle(tr("Hyperlink"));
    for (int kind = 0; kind < 6; ++kind)
        m_kinds[kind].button->setIconPaths(iconFolder + QLatin1String(kindLooks[kind].icon));
    m_search->setIconPaths(iconFolder + QStringLiteral("Search.png"));
    m_link->setIconPaths(iconFolder + QStringLiteral("Accept.png"),
                         iconFolder + QStringLiteral("AcceptActive.png"));
    // Runs through rbToggled(), which clears the link field, so a re-parented panel is back at the
    // File kind with nothing typed there.
    chooseKind(File);
}

void EditHyperLink::connectForm()
{
    connect(m_link, &CustomWidget::clicked, this, &EditHyperLink::checkHyperLink);
    connect(m_search, &CustomWidget::clicked, this, &EditHyperLink::selecFileBrowser);
    // All six columns share two slots, which tell the kind from sender(). They therefore have to
    // be reached through these signals, not by a plain call.
    for (const KindColumn &column : m_kinds) {
        connect(column.box, &CustomWidget::toggled, this, &EditHyperLink::rbToggled);
        connect(column.button, &CustomWidget::clicked, this, &EditHyperLink::toggleChecked);
    }
    connect(m_header, &CustomDialogHeader::hideWidgetRequest, this, &EditHyperLink::closeWidget);
    connect(Settings::instance(), &Settings::scaleUpdateRequest, this, &EditHyperLink::updateScale);
}

// QWidget::setParent() hides the panel, and nothing here shows it again; editObjects() does that
// when it opens the form.
void EditHyperLink::reparent(QWidget *parent)
{
    setParent(parent);
    applyLook();
}

void EditHyperLink::updateScale()
{
    Settings *settings = Settings::instance();
    const double s = settings->uiScale();
    // Window, header and fonts are computed from the scale itself, so repeating the call gives the
    // same result: at 1.5 the window is 675 x 420 and the header 60 high.
    resize(int(450 * s), int(280 * s));
    m_header->setMinMaxHeight(int(40 * s));
    for (CustomLineEdit *field : {m_hyperLink, m_locationName}) {
        QFont font = field->font();
        // QFont refuses a size of 0 or less, which the cut to int could give at a very small
        // scale, hence the floor of 1.
        font.setPointSize(qMax(1, int(19 * s)));
        field->setFont(font);
    }
    for (QLabel *label : {m_description, m_locationLabel, m_targetLabel}) {
        QFont font = label->font();
        font.setPixelSize(qMax(1, int(19 * s)));
        font.setWeight(75);
        label->setFont(font);
        QPalette palette = label->palette();
        palette.setColor(QPalette::Active, QPalette::WindowText, QColor(255, 44, 85));
        palette.setColor(QPalette::Inactive, QPalette::WindowText, QColor(255, 44, 85));
        label->setPalette(palette);
    }
    // The first call scales the design sizes by the UI scale, later ones by the change of scale.
    const bool fromSettings = qobject_cast<Settings *>(sender()) != nullptr;
    // Later rescaling has to come through the Settings signal: a direct call takes the full scale
    // once more on sizes that already carry it.
    scaleFixed(fromSettings && m_scaledOnce ? settings->scaleRatio() : s);
    m_scaledOnce = true;
}

// Multiplies the sizes the widgets have now, not the design sizes, so the factor must be relative
// to the present state. Each step rounds to whole pixels.
void EditHyperLink::scaleFixed(double factor)
{
    m_targetLocations->setFixedWidgetSize(qRound(m_targetLocations->width() * factor),
                                          qRound(m_targetLocations->height() * factor));
    // The target list is left out because it was resized just above; listed here it would be
    // scaled twice.
    QList<QWidget *> widgets{m_link, m_search, m_animated};
    for (const KindColumn &column : m_kinds)
        widgets << column.box << column.button;
    for (QWidget *widget : qAsConst(widgets))
        scaleWidgetTree(widget, factor);
}
