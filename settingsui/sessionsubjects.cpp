/*
 * Builds three collapsible groups of tool items from one static table and turns a click on an item
 * into a tool selection. The constructor makes the sections first, then fills their grids in table
 * order and remembers each item's table row in a hash. A click passes through its group's slot to
 * launch(), which finds the row again by group and id and hands its code to ToolSelection. The row
 * also names the signal that updateAvailability() checks at each show to enable or disable the
 * item. Group values index the sections and the handler list, so these must stay in step.
 */
#include "settingsui/sessionsubjects.h"

#include "app/settings/settings.h"
#include "document/toolselection.h"
#include "settingsui/customsessionsubmenubutton.h"
#include "settingsui/sessionpage.h"
#include "settingsui/sessionpresentationtools.h"
#include "widgets/widgetscaling.h"

#include <QDebug>
#include <QFrame>
#include <QGridLayout>
#include <QMetaMethod>
#include <QVBoxLayout>

namespace {

// One item of the page. The pair of group and id is the key that rowOf() searches by.
struct sessionsubjectsItemRow
{
    SessionSubjects::Group group;
    // Unique only within its group: Maths and Geometry both start at 0.
    int id;
    const char *icon; // below the session tools' icon folder
    const char *label;
    bool miniTool; // a ToolSelection::MiniTools code, else a MathTools one
    int tool;
    // The tool selection's signal that the code emits and the board opens the tool on.
    const char *signal;
};

// Within a group, the order here is the order in the grid. A signal must be written in Qt's
// normalized form, with parameter types only and no spaces, because it is looked up as text; a
// spelling that matches nothing leaves its item disabled. The labels are only marked for
// translation here and go through tr() when the items are built.
const sessionsubjectsItemRow sessionsubjectsItemRows[] = {
    {SessionSubjects::Maths, 0, "Subjects/FunctionGraph.png",
     QT_TRANSLATE_NOOP("SessionSubjects", "Function Graph"), false, ToolSelection::MMT_FUNCTION_GRAPH,
     "showFunctionPlot()"},
    {SessionSubjects::Maths, 1, "Subjects/XYaxis.png", QT_TRANSLATE_NOOP("SessionSubjects", "x/y Axis"),
     false, ToolSelection::MMT_COORDINATE_SYSTEM, "coordinateSystem()"},
    {SessionSubjects::Maths, 2, "Subjects/FormulaRecognition.png",
     QT_TRANSLATE_NOOP("SessionSubjects", "Formula Recognition"), false,
     ToolSelection::MMT_FORMULA_RECOGNITION, "formulaRecognition()"},
    {SessionSubjects::Maths, 3, "Subjects/Calculator.png", QT_TRANSLATE_NOOP("SessionSubjects", "Calculator"),
     false, ToolSelection::MMT_CALCULATOR, "showCalculator()"},
    {SessionSubjects::Maths, 4, "PresentationTools/TeachingClock.png",
     QT_TRANSLATE_NOOP("SessionSubjects", "Teaching Clock"), true, ToolSelection::MT_TEACHING_CLOCK,
     "showTeachingClock()"},
    {SessionSubjects::Geometry, 0, "Subjects/45SetSquare.png",
     QT_TRANSLATE_NOOP("SessionSubjects", "45 Set Square"), false, ToolSelection::MMT_SETQUARD_45,
     "showTriangleSquare(QPoint)"},
    {SessionSubjects::Geometry, 1, "Subjects/60SetSquare.png",
     QT_TRANSLATE_NOOP("SessionSubjects", "30/60 Set Square"), false, ToolSelection::MMT_SETQUARD_30,
     "showSetSquare()"},
    {SessionSubjects::Geometry, 2, "Subjects/Ruler.png", QT_TRANSLATE_NOOP("SessionSubjects", "Ruler"), false,
     ToolSelection::MMT_RULER, "showRuler(QPoint)"},
    {SessionSubjects::Geometry, 3, "Subjects/Protractor.png",
     QT_TRANSLATE_NOOP("SessionSubjects", "Protractor"), false, ToolSelection::MMT_PROTRACTOR,
     "showProtractor(QPoint)"},
    {SessionSubjects::Geometry, 4, "Subjects/Compass.png", QT_TRANSLATE_NOOP("SessionSubjects", "Compass"),
     false, ToolSelection::MMT_COMPASSES, "showCompass(QPoint)"},
    {SessionSubjects::Geometry, 5, "Subjects/protractor_180_360.png",
     QT_TRANSLATE_NOOP("SessionSubjects", "Protractor 180/360"), false,
     ToolSelection::MMT_PROTRACTOR_TOGGLEABLE, "showProtractorToggleable(QPoint)"},
    {SessionSubjects::Geography, 0, "Subjects/GeoProtractor.png",
     QT_TRANSLATE_NOOP("SessionSubjects", "Geo Protractor"), false, ToolSelection::MMT_GEOPROTRACTOR,
     "showGeoProtractor(QPoint)"},
};

// Returns a pointer into the static table, or null when no row has this key, as with the id -1
// that launch() uses for a missing sender.
const sessionsubjectsItemRow *rowOf(SessionSubjects::Group group, int id)
{
    for (const sessionsubjectsItemRow &row : sessionsubjectsItemRows) {
        if (row.group == group && row.id == id)
            return &row;
    }
    return nullptr;
}

// QObject::isSignalConnected is protected; a pointer to it, named through a class that makes it
// public, reaches it on any object.
struct SignalProbe : QObject
{
    using QObject::isSignalConnected;
};

// A tool is there once something opens it on its signal: the board connects the tools it has.
bool toolExists(const sessionsubjectsItemRow &row)
{
    ToolSelection *tools = ToolSelection::instance();
    const int index = tools->metaObject()->indexOfSignal(row.signal);
    // An unknown signal gives -1, which counts as a tool that is not there.
    if (index < 0)
        return false;
    // The using-declaration leaves the pointer's type a member of QObject, which is why it can be
    // applied to a ToolSelection that is no SignalProbe.
    return (tools->*(&SignalProbe::isSignalConnected))(tools->metaObject()->method(index));
}

} // namespace

SessionSubjects::SessionSubjects(QWidget *parent) : CustomWidget(parent)
{
    setObjectName(QStringLiteral("subjects"));
    setWindowTitle(QStringLiteral("Form"));
    CustomWidget *content = SessionPage::scrolledContent(this);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    addSection(layout, Maths, QStringLiteral("widgetMaths"), tr("Maths"));
    addSection(layout, Geometry, QStringLiteral("widgetGeometry"), tr("Geometry"));
    addSection(layout, Geography, QStringLiteral("widgetGeography"), tr("Geography"));
    // Takes the spare height, so that closed groups stay together at the top.
    layout->addStretch(1);
    // No line under the last group.
    m_sections[Geography].line->hide();
    // Null marks the group without a line. Hiding alone would not last, since opening the group
    // shows any line it has.
    m_sections[Geography].line = nullptr;

    // Indexed by Group, so the order must be that of the enum.
    const char *handlers[] = {SLOT(mathItemClicked()), SLOT(geometryItemClicked()),
                              SLOT(geographyItemClicked())};
    for (const sessionsubjectsItemRow &row : sessionsubjectsItemRows) {
        Section &section = m_sections[row.group];
        // The cast holds because addSection() gave every grid widget a QGridLayout.
        auto *grid = static_cast<QGridLayout *>(section.grid->layout());
        // The number of items the group already has serves as the new one's place, so the first
        // Geometry item gets 0 although five Maths rows come before it.
        CustomWidget *entry = SessionPresentationTools::makeItem(
            section.grid, grid, section.items.size(), row.id,
            QStringLiteral(":/icons/icons/SessionTools/") + QLatin1String(row.icon), tr(row.label));
        // A tool the board does not have yet shows light grey.
        entry->setGrayOnDisable(true, {}, 0.6);
        connect(entry, SIGNAL(clicked()), this, handlers[row.group]);
        section.items.append(entry);
        // The distance from the start of the table is the row's index: 5 for the first Geometry
        // row.
        m_rows.insert(entry, &row - sessionsubjectsItemRows);
    }
    // Only Maths is open at first; the groups open and close independently.
    for (int group = Maths; group <= Geography; ++group) {
        Section &section = m_sections[group];
        const bool open = group == Maths;
        // Grid and line are set directly as well, so the opening state does not rest on the header
        // emitting toggled.
        section.header->setOpen(open);
        section.grid->setVisible(open);
        if (section.line)
            section.line->setVisible(open);
    }
    connect(Settings::instance(), &Settings::scaleUpdateRequest, this, &SessionSubjects::updateScale);
}

// Fills the section of this group and appends its three widgets, so the order of the calls is the
// order on the page. The layout must already belong to a widget, which becomes the parent of all
// three.
void SessionSubjects::addSection(QVBoxLayout *content, Group group, const QString &objectName,
                                 const QString &title)
{
    QWidget *parent = content->parentWidget();
    Section &section = m_sections[group];
    section.header = new CustomSessionSubmenuButton(parent);
    section.header->setTitle(title);
    section.grid = new QWidget(parent);
    section.grid->setObjectName(objectName);
    // Constructed on the widget, the layout installs itself there and is fetched later through
    // layout().
    new QGridLayout(section.grid);
    section.line = SessionPage::separator(parent, QString());
    content->addWidget(section.header);
    content->addWidget(section.grid);
    content->addWidget(section.line);
    connect(section.header, &CustomWidget::toggled, this, &SessionSubjects::toggleSection);
}

// Finds the section by its header being the sender, so it works only when run by a signal; a
// direct call matches no header and changes nothing.
void SessionSubjects::toggleSection()
{
    for (Section &section : m_sections) {
        if (section.header != sender())
            continue;
        const bool open = section.header->isChecked();
        section.grid->setVisible(open);
        if (section.line)
            section.line->setVisible(open);
    }
}

QList<CustomWidget *> SessionSubjects::items(Group group) const
{
    return m_sections[group].items;
}

// Null when the group has no item with this id.
CustomWidget *SessionSubjects::item(Group group, int id) const
{
    for (CustomWidget *entry : m_sections[group].items) {
        if (entry->property("id").toInt() == id)
            return entry;
    }
    return nullptr;
}

CustomSessionSubmenuButton *SessionSubjects::header(Group group) const
{
    return m_sections[group].header;
}

QWidget *SessionSubjects::grid(Group group) const
{
    return m_sections[group].grid;
}

void SessionSubjects::mathItemClicked()
{
    launch(Maths);
}

void SessionSubjects::geometryItemClicked()
{
    launch(Geometry);
}

void SessionSubjects::geographyItemClicked()
{
    launch(Geography);
}

// Runs inside the clicked slot, where sender() is still the item. Without a sender the id becomes
// -1, no row is found and only a message is logged.
void SessionSubjects::launch(Group group)
{
    auto *entry = qobject_cast<CustomWidget *>(sender());
    const int id = entry ? entry->property("id").toInt() : -1;
    const sessionsubjectsItemRow *row = rowOf(group, id);
    ToolSelection *tools = ToolSelection::instance();
    if (!row)
        qDebug() << "SessionSubjects: no tool for the item" << id << "of group" << int(group);
    else if (row->miniTool)
        tools->selectMiniTool(row->tool);
    else
        tools->selectMathTool(row->tool);
    // Sent even when no row was found, so any click closes the panel.
    emit hideWidgetRequest();
}

// Asks afresh for each item instead of keeping a result, because tools may be connected after the
// page was built.
void SessionSubjects::updateAvailability()
{
    for (auto it = m_rows.constBegin(); it != m_rows.constEnd(); ++it)
        it.key()->setEnabled(toolExists(sessionsubjectsItemRows[it.value()]));
}

void SessionSubjects::showEvent(QShowEvent *event)
{
    // The constructor does not check availability, so this is what first sets it.
    updateAvailability();
    CustomWidget::showEvent(event);
}

void SessionSubjects::updateScale()
{
    const double ratio = Settings::instance()->scaleRatio();
    for (const Section &section : m_sections) {
        scaleWidgetTree(section.grid, ratio);
        scaleWidgetTree(section.header, ratio);
    }
    // Captions are fitted in a second pass, after the grids and headers of all groups have been
    // scaled.
    for (const Section &section : m_sections) {
        for (CustomWidget *entry : section.items)
            SessionPresentationTools::fitItemText(entry);
    }
}
