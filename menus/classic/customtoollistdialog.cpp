/*
 * Edits a list of external programs in a dialog with two pages, the list and a form for a new
 * entry. The list widget is the working copy: fillList loads it from three parallel lists in
 * Settings, the buttons change only the widget, and the close event writes everything back through
 * storeList and emits itemsChanged. An item carries its picture as icon, its name as text and its
 * other data as one joined record in the status tip. A new entry goes from newItem through
 * takeProgramFile to addItem, or ends in newItemCancel.
 */
#include "menus/classic/customtoollistdialog.h"

#include "app/platform/programfiles.h"
#include "app/settings/settings.h"
#include "menus/externalapplication.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>

namespace {

QLabel *boldLabel(QWidget *parent, const char *name, bool bold)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    QFont font = label->font();
    font.setPointSize(9);
    font.setBold(bold);
    label->setFont(font);
    return label;
}

QLineEdit *lineEdit(QWidget *parent, const char *name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

QPushButton *button(QWidget *parent, const char *name)
{
    auto *push = new QPushButton(parent);
    push->setObjectName(QString::fromLatin1(name));
    return push;
}

// The three lists are kept by index and a picture that does not load is dropped when the settings
// are read: an entry without a picture gets a plain one, so no name loses its place.
QPixmap storablePicture(const QIcon &icon)
{
    QPixmap picture = icon.pixmap(40, 40);
    if (picture.isNull())
        picture = QFileIconProvider().icon(QFileIconProvider::File).pixmap(40, 40);
    if (picture.isNull()) {
        picture = QPixmap(40, 40);
        picture.fill(Qt::transparent);
    }
    return picture;
}

} // namespace

// The order matters, as retranslate and fillList write into widgets that buildForm creates. The
// list is loaded here and not in showOnScreen, so showing the dialog again keeps it as it was
// left.
CustomToolListDialog::CustomToolListDialog(QWidget *parent) : QDialog(parent)
{
    buildForm();
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    retranslate();
    m_pages->setCurrentIndex(0);
    fillList();
}

void CustomToolListDialog::buildForm()
{
    setObjectName(QStringLiteral("CustomToolListDialog"));
    resize(535, 404);
    auto *grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("label"));
    grid->addWidget(m_title, 0, 0, 1, 2);

    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("stackedWidget"));
    grid->addWidget(m_pages, 1, 0, 6, 1);

    // The pages are created without a parent, and addWidget hands them to the stack. The order of
    // adding fixes the indexes used elsewhere: 0 is the list, 1 the entry form.
    auto *listPage = new QWidget;
    listPage->setObjectName(QStringLiteral("page"));
    auto *listGrid = new QGridLayout(listPage);
    listGrid->setObjectName(QStringLiteral("gridLayout_2"));
    listGrid->setContentsMargins(0, 0, 0, 0);
    m_list = new QListWidget(listPage);
    m_list->setObjectName(QStringLiteral("listWidget"));
    m_list->setIconSize(QSize(40, 40));
    listGrid->addWidget(m_list, 0, 0);
    m_pages->addWidget(listPage);

    auto *entryPage = new QWidget;
    entryPage->setObjectName(QStringLiteral("page_2"));
    auto *entryOuter = new QGridLayout(entryPage);
    entryOuter->setContentsMargins(0, 0, 0, 0);
    auto *frame3 = new QFrame(entryPage);
    frame3->setObjectName(QStringLiteral("frame_3"));
    entryOuter->addWidget(frame3, 0, 0);
    auto *entryGrid = new QGridLayout(frame3);
    entryGrid->setObjectName(QStringLiteral("gridLayout_6"));
    m_pathLabel = boldLabel(frame3, "label_2", true);
    entryGrid->addWidget(m_pathLabel, 0, 0);
    auto *pathFrame = new QFrame(frame3);
    pathFrame->setObjectName(QStringLiteral("frame"));
    auto *pathGrid = new QGridLayout(pathFrame);
    pathGrid->setObjectName(QStringLiteral("gridLayout_3"));
    pathGrid->setContentsMargins(0, 0, 0, 0);
    m_icon = new QLabel(pathFrame);
    m_icon->setObjectName(QStringLiteral("icon"));
    m_icon->setFixedSize(40, 40);
    m_path = lineEdit(pathFrame, "linePath");
    m_open = button(pathFrame, "buttonOpen");
    m_open->setMaximumWidth(30);
    pathGrid->addWidget(m_icon, 0, 0);
    pathGrid->addWidget(m_path, 0, 1);
    pathGrid->addWidget(m_open, 0, 2);
    entryGrid->addWidget(pathFrame, 1, 0);
    m_nameLabel = boldLabel(frame3, "label_3", true);
    entryGrid->addWidget(m_nameLabel, 2, 0);
    m_name = lineEdit(frame3, "lineName");
    entryGrid->addWidget(m_name, 3, 0);
    m_parameterLabel = boldLabel(frame3, "label_4", false);
    entryGrid->addWidget(m_parameterLabel, 4, 0);
    m_parameter = lineEdit(frame3, "lineParameter");
    entryGrid->addWidget(m_parameter, 5, 0);
    m_workPathLabel = boldLabel(frame3, "label_5", false);
    entryGrid->addWidget(m_workPathLabel, 6, 0);
    m_workPath = lineEdit(frame3, "lineWorkPath");
    entryGrid->addWidget(m_workPath, 7, 0);
    m_remarkLabel = boldLabel(frame3, "label_6", false);
    entryGrid->addWidget(m_remarkLabel, 8, 0);
    m_remark = lineEdit(frame3, "lineRemark");
    entryGrid->addWidget(m_remark, 9, 0);
    entryGrid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 10, 0);
    auto *okFrame = new QFrame(frame3);
    okFrame->setObjectName(QStringLiteral("frame_2"));
    auto *okGrid = new QGridLayout(okFrame);
    okGrid->setObjectName(QStringLiteral("gridLayout_4"));
    okGrid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 0);
    m_ok = button(okFrame, "buttonOK");
    m_cancel = button(okFrame, "buttonCancel");
    okGrid->addWidget(m_ok, 0, 1);
    okGrid->addWidget(m_cancel, 0, 2);
    entryGrid->addWidget(okFrame, 11, 0);
    m_pages->addWidget(entryPage);

    // The buttons sit beside the stack and not on the list page, so newItem has to hide them and
    // both ways back show them again.
    m_buttons = new QFrame(this);
    m_buttons->setObjectName(QStringLiteral("frameButtons"));
    auto *buttonGrid = new QGridLayout(m_buttons);
    buttonGrid->setObjectName(QStringLiteral("gridLayout_7"));
    m_new = button(m_buttons, "buttonNew");
    m_new->setMinimumWidth(125);
    m_remove = button(m_buttons, "buttonRemove");
    m_moveUp = button(m_buttons, "buttonMoveUp");
    m_moveDown = button(m_buttons, "buttonMoveDown");
    m_close = button(m_buttons, "buttonClose");
    int row = 0;
    for (QPushButton *push : {m_new, m_remove, m_moveUp, m_moveDown, m_close})
        buttonGrid->addWidget(push, row++, 0);
    buttonGrid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), row, 0);
    grid->addWidget(m_buttons, 1, 1, 6, 1);

    // Each call continues from the widget the last one ended on. setTabOrder needs both widgets in
    // one window, so this follows the adding of both pages to the stack.
    setTabOrder(m_path, m_open);
    setTabOrder(m_open, m_name);
    setTabOrder(m_name, m_parameter);
    setTabOrder(m_parameter, m_workPath);
    setTabOrder(m_workPath, m_remark);
    setTabOrder(m_remark, m_ok);
    setTabOrder(m_ok, m_cancel);
    setTabOrder(m_cancel, m_list);

    connect(m_new, &QPushButton::clicked, this, &CustomToolListDialog::newItem);
    connect(m_open, &QPushButton::clicked, this, &CustomToolListDialog::openFile);
    connect(m_ok, &QPushButton::clicked, this, &CustomToolListDialog::addItem);
    connect(m_cancel, &QPushButton::clicked, this, &CustomToolListDialog::newItemCancel);
    connect(m_remove, &QPushButton::clicked, this, &CustomToolListDialog::removeItem);
    connect(m_moveUp, &QPushButton::clicked, this, &CustomToolListDialog::moveUp);
    connect(m_moveDown, &QPushButton::clicked, this, &CustomToolListDialog::moveDown);
    connect(m_close, &QPushButton::clicked, this, &CustomToolListDialog::closeDialog);
}

// Runs after building and again on a language change, so fixed texts belong here rather than in
// buildForm; the user's entries are not touched.
void CustomToolListDialog::retranslate()
{
    setWindowTitle(tr("External Apps List"));
    m_title->setText(tr("External Application List"));
    m_new->setText(tr("New"));
    m_remove->setText(tr("Remove"));
    m_moveUp->setText(tr("Move up"));
    m_moveDown->setText(tr("Move down"));
    m_close->setText(tr("Close"));
    m_pathLabel->setText(tr("External application path"));
    m_open->setText(QStringLiteral("..."));
    m_nameLabel->setText(tr("External application name"));
    m_parameterLabel->setText(tr("Parameter"));
    m_workPathLabel->setText(tr("Work path"));
    m_remarkLabel->setText(tr("Remark"));
    m_ok->setText(tr("OK"));
    m_cancel->setText(tr("Cancel"));
}

void CustomToolListDialog::fillList()
{
    Settings *settings = Settings::instance();
    const QList<QPixmap> pictures = settings->customToolsPixmap();
    const QStringList names = settings->customToolsName();
    const QStringList records = settings->customToolsDescription();
    // Only indexes present in all three lists are shown: 3 pictures with 4 names and 4 records
    // give 3 items.
    const int count = qMin(pictures.size(), qMin(names.size(), records.size()));
    for (int i = 0; i < count; ++i) {
        auto *item = new QListWidgetItem(QIcon(pictures.at(i)), names.at(i), m_list);
        item->setStatusTip(records.at(i));
    }
}

void CustomToolListDialog::showOnScreen()
{
    const QRect available = Settings::instance()->currentScreenAvailableGeometry();
    // A dialog that does not lie wholly inside the screen area is centred: with an area of 1920 by
    // 1040 at 0,0, a dialog of 535 by 404 moves to 692,318. With an invalid area it stays in
    // place.
    if (available.isValid() && !available.contains(frameGeometry())) {
        QRect frame = geometry();
        frame.moveCenter(available.center());
        setGeometry(frame);
    }
    show();
    raise();
}

void CustomToolListDialog::newItem()
{
    // OK stays disabled until takeProgramFile gets a path, so the cleared form cannot be added as
    // an entry.
    m_ok->setEnabled(false);
    for (QLineEdit *edit : {m_path, m_name, m_parameter, m_workPath, m_remark})
        edit->clear();
    m_icon->clear();
    m_pages->setCurrentIndex(1);
    m_buttons->hide();
}

void CustomToolListDialog::openFile()
{
    // A cancelled file dialog returns an empty string, which takeProgramFile ignores, so the form
    // keeps its contents.
    takeProgramFile(QFileDialog::getOpenFileName(this, tr("Check application"), Platform::programsFolder(),
                                                 Platform::programFileFilter()));
}

void CustomToolListDialog::takeProgramFile(const QString &path)
{
    if (path.isEmpty())
        return;
    const QFileInfo file(path);
    m_path->setText(file.absoluteFilePath());
    m_name->setText(Platform::programDisplayName(path));
    m_icon->setPixmap(QFileIconProvider().icon(file).pixmap(40, 40));
    m_ok->setEnabled(true);
}

void CustomToolListDialog::addItem()
{
    // The label returns a null pointer when it has no picture; the item then gets an empty icon,
    // which storablePicture replaces on saving.
    const QPixmap *picture = m_icon->pixmap();
    auto *item = new QListWidgetItem(QIcon(picture ? *picture : QPixmap()), m_name->text(), m_list);
    const QString separator = ExternalApplication::separator();
    // The four fields are joined in a fixed order, and an empty one keeps its place: with only the
    // parameter -x filled in, the record is path, separator, -x, separator, separator.
    item->setStatusTip(m_path->text() + separator + m_parameter->text() + separator + m_workPath->text() +
                       separator + m_remark->text());
    m_pages->setCurrentIndex(0);
    m_buttons->show();
}

void CustomToolListDialog::newItemCancel()
{
    m_pages->setCurrentIndex(0);
    m_buttons->show();
}

void CustomToolListDialog::removeItem()
{
    // takeItem gives up the list's ownership, so the item has to be deleted here. An empty list or
    // one without a current item is left alone.
    if (QListWidgetItem *item = m_list->currentItem())
        delete m_list->takeItem(m_list->row(item));
}

void CustomToolListDialog::moveUp()
{
    moveSelected(-1);
}

void CustomToolListDialog::moveDown()
{
    moveSelected(1);
}

// Refuses a move past either end: in a list of three, row 2 with step 1 would be 3. A current row
// of -1 means there is no current item.
void CustomToolListDialog::moveSelected(int step)
{
    const int row = m_list->currentRow();
    if (row < 0 || row + step < 0 || row + step >= m_list->count())
        return;
    // Once the item is out, row + step counts in the shortened list: moving row 1 down puts it
    // back at 2, behind its former neighbour.
    QListWidgetItem *item = m_list->takeItem(row);
    m_list->insertItem(row + step, item);
    // Taking the item out made another row current; setting it again lets repeated clicks carry
    // the same item along.
    m_list->setCurrentRow(row + step);
}

void CustomToolListDialog::closeDialog()
{
    // Goes through close() so that closeEvent runs and the list is stored.
    close();
}

// One pass fills all three lists, so an index means the same program in each of them, which
// fillList relies on.
void CustomToolListDialog::storeList()
{
    QList<QPixmap> pictures;
    QStringList names;
    QStringList records;
    for (int i = 0; i < m_list->count(); ++i) {
        const QListWidgetItem *item = m_list->item(i);
        pictures.append(storablePicture(item->icon()));
        names.append(item->text());
        records.append(item->statusTip());
    }
    Settings *settings = Settings::instance();
    settings->setCustomToolsPixmap(pictures);
    settings->setCustomToolsName(names);
    settings->setCustomToolsDescription(records);
    // Saved before the signal goes out, so receivers of itemsChanged come after the new lists are
    // in Settings.
    settings->writeSettings();
    emit itemsChanged();
}

void CustomToolListDialog::closeEvent(QCloseEvent *event)
{
    // Runs on each close event, whether or not the list changed, and so emits itemsChanged each
    // time; an entry still open in the form is left out.
    storeList();
    QDialog::closeEvent(event);
}

void CustomToolListDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}
