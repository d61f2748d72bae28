/*
 * Shows stored program shortcuts as a grid of tiles and edits them through one form above it. The
 * settings hold a shortcut as one index across three lists: its name, its pixmap and a description
 * joined from path, parameters, work folder and remark. The name is the key: a tile carries it as
 * its object name, and clicking, saving and deleting look the index up by it afresh. Saving and
 * deleting change copies of the lists, hand them back, write the settings and then bring the grid
 * up to date.
 */
#include "settingsui/sessioncustomtools.h"

#include "app/platform/programfiles.h"
#include "app/services/processhelpers.h"
#include "app/settings/settings.h"
#include "menus/externalapplication.h"
#include "widgets/customlineedit.h"
#include "widgets/widgetscaling.h"

#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

const QString sessioncustomtoolsKIcons = QStringLiteral(":/icons/icons/SessionTools/CustomTools/");
constexpr int kColumns = 3;

double uiScale()
{
    return Settings::instance()->uiScale();
}

// The field order here is the one shortcutItemClicked relies on when it splits the record: 0 path,
// 1 parameters, 2 work folder, 3 remark. Empty fields keep their separators, so the positions
// never shift.
QString descriptionOf(const QString &path, const QString &parameters, const QString &folder,
                      const QString &remark)
{
    const QString separator = ExternalApplication::separator();
    return path + separator + parameters + separator + folder + separator + remark;
}

// Deletes the widgets at once, not through deleteLater, so it must not run from a signal of a
// widget inside the layout. The Save and Delete buttons that lead here sit in the editor, outside
// the list.
void emptyLayout(QLayout *layout)
{
    while (QLayoutItem *entry = layout->takeAt(0)) {
        delete entry->widget();
        if (QLayout *nested = entry->layout())
            emptyLayout(nested);
        // For a nested layout the entry is the layout itself, so it goes only after the recursion
        // has emptied it.
        delete entry;
    }
}

} // namespace

// The order matters: the build methods create the widgets that the layouts and connections then
// use, and m_content has to be set before buildEditor, which makes the editor its child.
SessionCustomTools::SessionCustomTools(QWidget *parent) : CustomWidget(parent)
{
    setObjectName(QStringLiteral("customTools"));
    setWindowTitle(QStringLiteral("Form"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildHeader();
    layout->addWidget(m_header);

    auto *area = new QScrollArea(this);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    layout->addWidget(area, 1);
    auto *content = new CustomWidget(area);
    content->setThemeObject(QStringLiteral("SessionTools"));
    m_content = content;
    auto *contentLayout = new QVBoxLayout(content);
    buildEditor();
    contentLayout->addWidget(m_editor);
    m_list = new QWidget(content);
    m_list->setObjectName(QStringLiteral("widgetCustomTools"));
    m_listGrid = new QGridLayout(m_list);
    contentLayout->addWidget(m_list);
    contentLayout->addStretch(1);
    area->setWidget(content);

    m_editor->hide();
    // Needs m_list and m_listGrid, and fills the grid from the settings as they stand now.
    loadShortcutItems();
    // Runs only when a file is to be chosen, so setFilePrompt can replace it at any time after
    // construction.
    m_filePrompt = [this] {
        return QFileDialog::getOpenFileName(this, tr("Check application"), Platform::programsFolder(),
                                            Platform::programFileFilter());
    };
    connect(m_buttonShow, &CustomWidget::clicked, this, &SessionCustomTools::buttonShowClicked);
    connect(m_buttonChooseFile, &CustomWidget::clicked, this, &SessionCustomTools::openShortcutFile);
    connect(m_buttonSave, &CustomWidget::clicked, this, &SessionCustomTools::saveShortcutItem);
    connect(m_buttonDelete, &CustomWidget::clicked, this, &SessionCustomTools::deleteShortcutItem);
    connect(Settings::instance(), &Settings::scaleUpdateRequest, this, &SessionCustomTools::updateScale);
}

void SessionCustomTools::buildHeader()
{
    const double s = uiScale();
    m_header = new CustomWidget(this);
    m_header->setObjectName(QStringLiteral("header"));
    m_header->setFixedHeight(int(50 * s));
    m_header->setBackgroundColor(QColor(30, 32, 37));
    m_header->setThemeObject(QStringLiteral("SessionToolsCustomToolHeader"));
    auto *row = new QHBoxLayout(m_header);
    row->setContentsMargins(0, 0, 0, 0);
    m_buttonShow = new CustomWidget(m_header);
    m_buttonShow->setObjectName(QStringLiteral("buttonShow"));
    m_buttonShow->setCheckable(true);
    m_buttonShow->setTextColor(QColor(254, 254, 254));
    m_buttonShow->setThemeObject(QStringLiteral("SessionToolsCustomToolButton"));
    m_buttonShow->setText(tr("Show"));
    m_buttonShow->setTextPixelSize(int(20 * s));
    row->addWidget(m_buttonShow);
}

// Takes its width at scale 1 and makes the button a child of m_editor, which must therefore exist
// already.
CustomWidget *SessionCustomTools::makeEditorButton(const QString &icon, const QString &text, int width,
                                                   int pixels)
{
    auto *button = new CustomWidget(m_editor);
    button->setFixedSize(width, 40);
    button->setIconPaths(sessioncustomtoolsKIcons + icon);
    button->setThemeObject(QStringLiteral("SessionToolsCustomToolButton"));
    button->setText(text);
    button->setTextPixelSize(int(pixels * uiScale()));
    return button;
}

void SessionCustomTools::buildEditor()
{
    m_editor = new QWidget(m_content);
    m_editor->setObjectName(QStringLiteral("widgetEdit"));
    auto *grid = new QGridLayout(m_editor);
    m_icon = new CustomWidget(m_editor);
    m_icon->setObjectName(QStringLiteral("icon"));
    m_icon->setFixedSize(48, 48);
    grid->addWidget(m_icon, 0, 1);
    m_buttonChooseFile = makeEditorButton(QStringLiteral("ChooseFileButton.png"), tr("Choose File"), 144, 20);
    m_buttonChooseFile->setObjectName(QStringLiteral("buttonChooseFile"));
    grid->addWidget(m_buttonChooseFile, 0, 3);

    const QFont labelFont(QStringLiteral("Source Sans Pro"), 12);
    const QFont editFont(QStringLiteral("Source Sans Pro"), 10);
    // Each row ties a label and an object name to the address of the member that will hold its
    // edit field, so one loop can build all five. QT_TR_NOOP only marks the text for translation;
    // tr() looks it up in the loop.
    const struct
    {
        const char *label;
        const char *name;
        CustomLineEdit **edit;
    } rows[] = {{QT_TR_NOOP("Name:"), "leName", &m_name},
                {QT_TR_NOOP("Path:"), "lePath", &m_path},
                {QT_TR_NOOP("Parameters:"), "leParameters", &m_parameters},
                {QT_TR_NOOP("Work Path:"), "leWorkPath", &m_workPath},
                {QT_TR_NOOP("Remark:"), "leRemark", &m_remark}};
    // Grid row 0 holds the icon and the file button. The five fields take rows 2 to 6, and the
    // buttons and the message follow in rows 8 and 9, so a sixth field would still fit in row 7.
    int row = 2;
    for (const auto &entry : rows) {
        auto *label = new QLabel(tr(entry.label), m_editor);
        label->setFont(labelFont);
        m_labels.append(label);
        auto *edit = new CustomLineEdit(m_editor);
        edit->setObjectName(QLatin1String(entry.name));
        edit->setFont(editFont);
        edit->setFixedHeight(30);
        *entry.edit = edit;
        grid->addWidget(label, row, 0, 1, 2);
        grid->addWidget(edit, row, 2, 1, 2);
        ++row;
    }

    auto *buttons = new QHBoxLayout();
    buttons->setSpacing(10);
    buttons->addStretch(1);
    m_buttonDelete = makeEditorButton(QStringLiteral("DeleteButton.png"), tr("Delete"), 113, 20);
    m_buttonDelete->setObjectName(QStringLiteral("buttonDelete"));
    m_buttonSave = makeEditorButton(QStringLiteral("SaveButton.png"), tr("Save"), 143, 22);
    m_buttonSave->setObjectName(QStringLiteral("buttonSave"));
    buttons->addWidget(m_buttonDelete);
    buttons->addWidget(m_buttonSave);
    grid->addLayout(buttons, 8, 0, 1, 4);
    m_error = new QLabel(m_editor);
    m_error->setObjectName(QStringLiteral("lError"));
    m_error->setAlignment(Qt::AlignCenter);
    m_error->setFont(QFont(QStringLiteral("Source Sans Pro"), 14));
    grid->addWidget(m_error, 9, 0, 1, 4);
    // The editor's sizes above are at scale 1.
    scaleWidgetTree(m_editor, uiScale());
}

// The search is recursive because the icon buttons are not direct children of the list: each sits
// in a plain QWidget tile. The tile and its label are not CustomWidgets, so only the button can
// match.
CustomWidget *SessionCustomTools::item(const QString &name) const
{
    for (CustomWidget *button : m_list->findChildren<CustomWidget *>()) {
        if (button->objectName() == name)
            return button;
    }
    return nullptr;
}

// The button's checked state is the single record of whether the editor is open;
// shortcutItemClicked reads it too, to choose between editing and starting.
void SessionCustomTools::buttonShowClicked()
{
    const bool open = m_buttonShow->isChecked();
    m_buttonShow->setText(open ? tr("Hide") : tr("Show"));
    m_editor->setVisible(open);
    // Asks for no auto-hide while the editor is open, and allows it again when it closes.
    emit autoHideRequest(!open);
    if (open)
        clearEditor();
}

void SessionCustomTools::clearEditor()
{
    for (CustomLineEdit *edit : {m_name, m_path, m_parameters, m_workPath, m_remark})
        edit->clear();
    m_icon->setIcons(QPixmap(), QPixmap());
    m_error->clear();
}

// Rebuilds the whole grid, one tile for each stored name. Where the icon or description list is
// shorter than the names, value(i) yields a null pixmap or an empty string instead of reading out
// of range.
void SessionCustomTools::loadShortcutItems()
{
    emptyLayout(m_listGrid);
    Settings *settings = Settings::instance();
    const QStringList names = settings->customToolsName();
    const QList<QPixmap> icons = settings->customToolsPixmap();
    const QStringList descriptions = settings->customToolsDescription();
    for (int i = 0; i < names.size(); ++i)
        addShortcutItem(names.at(i), icons.value(i), descriptions.value(i));
    // addShortcutItem fits the height for each tile, but with no names it never runs, and the
    // height of the old list would remain.
    fitListHeight();
}

// Adds a tile to the grid only; storing the shortcut is the caller's part. The description is not
// kept in the tile, because a click reads the current one from the settings.
void SessionCustomTools::addShortcutItem(const QString &name, const QPixmap &icon, const QString &description)
{
    Q_UNUSED(description)
    const double s = uiScale();
    auto *entry = new QWidget(m_list);
    entry->setFixedSize(int(100 * s), int(100 * s));
    auto *column = new QVBoxLayout(entry);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *button = new CustomWidget(entry);
    // The link from the tile back to its record: item() and shortcutItemClicked both find the
    // shortcut by this name.
    button->setObjectName(name);
    button->setFixedSize(int(75 * s), int(75 * s));
    button->setProperty("icon", icon);
    auto *label = new QLabel(name, entry);
    QFont font = label->font();
    font.setWeight(75);
    // QFont rejects a pixel size of 0 or less, hence the lower bound of 1.
    font.setPixelSize(qMax(1, int(18 * s)));
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setMaximumHeight(int(25 * s));
    label->setStyleSheet(QStringLiteral("color: rgb(0, 0, 0);"));
    column->addWidget(button, 0, Qt::AlignHCenter);
    column->addWidget(label, 0, Qt::AlignHCenter);
    // The count before adding is the new tile's position, filled row by row. With four tiles
    // present the fifth gets index 4, so row 1, column 1.
    const int index = m_listGrid->count();
    m_listGrid->addWidget(entry, index / kColumns, index % kColumns);
    connect(button, &CustomWidget::clicked, this, &SessionCustomTools::shortcutItemClicked);
    fitListHeight();
}

// Call it after each change in the number of tiles or in the scale; the fixed height does not
// follow the grid by itself.
void SessionCustomTools::fitListHeight()
{
    // Rounds up to whole rows: 7 tiles give (7 + 2) / 3 = 3 rows, 330 pixels high at scale 1. An
    // empty list keeps the height of one row.
    const int rows = qMax(1, (m_listGrid->count() + kColumns - 1) / kColumns);
    m_list->setFixedHeight(int(rows * 110 * uiScale()));
}

// Works only as a slot of a tile's button, since sender() tells which shortcut was meant; called
// directly it finds no sender and returns.
void SessionCustomTools::shortcutItemClicked()
{
    auto *button = qobject_cast<CustomWidget *>(sender());
    if (!button)
        return;
    Settings *settings = Settings::instance();
    // Looks the index up at click time, because deleting a shortcut moves the later ones down. A
    // name no longer stored ends the click without effect.
    const int index = settings->customToolsName().indexOf(button->objectName());
    if (index < 0)
        return;
    // Empty parts must be kept: for a record with a path, no parameters and a work folder,
    // dropping them would move the folder from position 2 to 1 and show it as the parameters.
    // Missing fields come out empty through value().
    const QStringList fields = settings->customToolsDescription().value(index).split(
        ExternalApplication::separator(), Qt::KeepEmptyParts);
    if (m_buttonShow->isChecked()) {
        m_name->setText(button->objectName());
        m_icon->setIcons(settings->customToolsPixmap().value(index), QPixmap());
        m_path->setText(fields.value(0));
        m_parameters->setText(fields.value(1));
        m_workPath->setText(fields.value(2));
        m_remark->setText(fields.value(3));
        return;
    }
    // Passes the joined record on whole; the split fields serve only the editor.
    ExternalApplication::fromRecord(settings->customToolsDescription().value(index)).start();
    emit hideWidgetRequest();
}

// Fills in the path, name and icon of the form, replacing what was there; nothing is stored until
// Save.
void SessionCustomTools::openShortcutFile()
{
    // Calling an empty std::function throws, so a cleared prompt counts as no choice. A cancelled
    // file dialog also returns an empty string and leaves the form as it was.
    const QString path = m_filePrompt ? m_filePrompt() : QString();
    if (path.isEmpty())
        return;
    m_path->setText(path);
    m_name->setText(Platform::programDisplayName(path));
    m_icon->setIcons(QFileIconProvider().icon(QFileInfo(path)).pixmap(48, 48), QPixmap());
}

// Replaces the shortcut that has the name in the form, or appends a new one. Since the name is the
// key, saving a loaded shortcut under another name adds a second and keeps the first.
void SessionCustomTools::saveShortcutItem()
{
    m_error->clear();
    const QString name = m_name->text();
    if (name.isEmpty()) {
        m_error->setText(tr("Name cannot be empty"));
        return;
    }
    if (m_path->text().isEmpty()) {
        m_error->setText(tr("Path cannot be empty"));
        return;
    }
    const QString description =
        descriptionOf(m_path->text(), m_parameters->text(), m_workPath->text(), m_remark->text());
    Settings *settings = Settings::instance();
    QStringList names = settings->customToolsName();
    QList<QPixmap> icons = settings->customToolsPixmap();
    QStringList descriptions = settings->customToolsDescription();
    // The three lists stay aligned even when the stored ones were not.
    while (icons.size() < names.size())
        icons.append(QPixmap());
    // The padding also keeps the indexed writes below in range: with three names and one
    // description, two empty strings are added, so that index 2 exists.
    while (descriptions.size() < names.size())
        descriptions.append(QString());
    const QPixmap icon = m_icon->icon();
    const int index = names.indexOf(name);
    if (index >= 0) {
        icons[index] = icon;
        descriptions[index] = description;
    } else {
        names.append(name);
        icons.append(icon);
        descriptions.append(description);
    }
    // All three lists are handed over before the one write, so the saved lists match in length and
    // order.
    settings->setCustomToolsName(names);
    settings->setCustomToolsPixmap(icons);
    settings->setCustomToolsDescription(descriptions);
    settings->writeSettings();
    // A replaced shortcut already has a tile with the old icon, so the grid is rebuilt; a new one
    // only needs a tile at the end.
    if (index >= 0)
        loadShortcutItems();
    else
        addShortcutItem(name, icon, description);
}

// Deletes by the name now in the form, not by the tile last clicked. The form stays filled
// afterwards, so Save would add the shortcut again at the end.
void SessionCustomTools::deleteShortcutItem()
{
    m_error->clear();
    Settings *settings = Settings::instance();
    QStringList names = settings->customToolsName();
    const int index = m_name->text().isEmpty() ? -1 : names.indexOf(m_name->text());
    if (index < 0)
        return;
    QList<QPixmap> icons = settings->customToolsPixmap();
    QStringList descriptions = settings->customToolsDescription();
    names.removeAt(index);
    // Stored lists may be shorter than the names, and removeAt needs a valid index.
    if (index < icons.size())
        icons.removeAt(index);
    if (index < descriptions.size())
        descriptions.removeAt(index);
    settings->setCustomToolsName(names);
    settings->setCustomToolsPixmap(icons);
    settings->setCustomToolsDescription(descriptions);
    settings->writeSettings();
    // Rebuilds the grid so that the tiles after the deleted one move up and leave no gap.
    loadShortcutItems();
}

// Adapts the existing widgets to a new scale. Sizes set from uiScale() start from their base
// value, so rounding does not add up over several changes.
void SessionCustomTools::updateScale()
{
    Settings *settings = Settings::instance();
    const double s = settings->uiScale();
    // The editor already has the sizes of the scale before, so it is multiplied by the ratio and
    // not by the full scale as in buildEditor.
    scaleWidgetTree(m_editor, settings->scaleRatio());
    m_header->setFixedHeight(int(50 * s));
    for (CustomWidget *button : {m_buttonShow, m_buttonChooseFile, m_buttonDelete, m_buttonSave})
        button->setTextPixelSize(int(20 * s));
    for (QLabel *label : qAsConst(m_labels)) {
        QFont font = label->font();
        font.setPixelSize(qMax(1, int(20 * s)));
        label->setFont(font);
    }
    for (CustomLineEdit *edit : {m_name, m_path, m_parameters, m_workPath, m_remark}) {
        QFont font = edit->font();
        font.setPixelSize(qMax(1, int(19 * s)));
        edit->setFont(font);
    }
    QFont font = m_error->font();
    font.setPixelSize(qMax(1, int(24 * s)));
    m_error->setFont(font);
    // Tiles take their sizes from the scale when they are made, so they are made anew: at 1.5 a
    // tile is 150 pixels wide and its button 112.
    loadShortcutItems();
}
