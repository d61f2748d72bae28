/*
 * Builds the bank panel, fits it to the UI scale and decides when it stays open. The constructor
 * fills the form, then sets up models, scrolling, icons and texts, makes the listing task and
 * connects the signals last. updateScale redoes sizes, fonts and texts when the settings ask for
 * it, and leaves the panel unpinned and hidden. The pin button, the line edits and onFocusOut
 * share m_keepOpen: while it is true, a press elsewhere does not close the panel. The listing task
 * runs on the thread pool, and its signals are queued to the window's thread.
 */
#include "resources/bank/resourcebankdialog.h"

#include "app/settings/settings.h"
#include "menus/modern/modernmenu.h"
#include "resources/bank/customresourcefilewidget.h"
#include "resources/bank/direntries.h"
#include "resources/bank/treeitemdelegate.h"
#include "resources/collections/startercollections.h"
#include "resources/favorites/favoriteswidget.h"
#include "widgets/customlineedit.h"
#include "widgets/keyboard/keyboard.h"
#include "widgets/widgetscaling.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScroller>
#include <QScrollerProperties>
#include <QSplitter>
#include <QStackedWidget>
#include <QThreadPool>
#include <QTreeView>

namespace {
// Folders only, without "." and "..".
constexpr QDir::Filters FolderFilter = QDir::Dirs | QDir::NoDot | QDir::NoDotDot;

// QScroller counts distances in metres and speeds in metres per second, so the drag start distance
// of 0.001 is one millimetre and maximumVelocity is no pixel value.
void setKineticScrolling(QAbstractScrollArea *area, double maximumVelocity)
{
    QScroller *scroller = QScroller::scroller(area->viewport());
    QScrollerProperties properties = scroller->scrollerProperties();
    properties.setScrollMetric(QScrollerProperties::OvershootDragDistanceFactor, 0);
    properties.setScrollMetric(QScrollerProperties::DragStartDistance, 0.001);
    properties.setScrollMetric(QScrollerProperties::ScrollingCurve, 0);
    properties.setScrollMetric(QScrollerProperties::AxisLockThreshold, 0.33);
    properties.setScrollMetric(QScrollerProperties::DecelerationFactor, 0.05);
    properties.setScrollMetric(QScrollerProperties::MaximumVelocity, maximumVelocity);
    properties.setScrollMetric(QScrollerProperties::OvershootDragResistanceFactor, 0.33);
    properties.setScrollMetric(QScrollerProperties::OvershootScrollDistanceFactor, 0.33);
    properties.setScrollMetric(QScrollerProperties::SnapPositionRatio, 0.33);
    // scrollerProperties() gave a copy, so the metrics set above count for this scroller only once
    // they are handed back.
    scroller->setScrollerProperties(properties);
    QScroller::grabGesture(area, QScroller::LeftMouseButtonGesture);
}
// The modern menu builds the bank when the teacher first opens it.
const bool registeredWithModernMenu =
    (ModernMenu::setResourceBankFactory(
         [](QWidget *parent) -> CustomWidget * { return new ResourceBankDialog(parent); }),
     true);

} // namespace

// The order of steps matters. setupUi creates the widgets that all later steps use, and the search
// task must exist before connectForm connects to it. Because the form's signals are connected near
// the end, the setup before that runs no slot through them.
ResourceBankDialog::ResourceBankDialog(QWidget *parent) : CustomWidget(parent)
{
    m_form.setupUi(this);
    hide();
    updateScale();
    m_form.lineSearch->setSearchButtonVisible(true);
    setThemeObject(QStringLiteral("ResourceBank"));
    m_form.widgetHeader->setThemeObject(QStringLiteral("ResourceBankTitle"));
    m_form.widgetLinePath->setThemeObject(QStringLiteral("ResourceBankPathHeader"));
    m_form.widgetItemsCount->setThemeObject(QStringLiteral("ResourceBankItemsHeader"));
    m_form.pageDir->setThemeObject(QStringLiteral("ResourceBankPathesWidget"));
    m_form.pageResource->setThemeObject(QStringLiteral("ResourceBankPathesWidget"));
    m_form.widgetTotalItems->setThemeObject(QStringLiteral("ResourceBankSearchWidget"));
    m_form.widgetDialog->setThemeObject(QStringLiteral("ResourceBankSearchWidget"));
    m_form.widgetItems->setThemeObject(QStringLiteral("ResourceBankItemsWidget"));
    m_form.scrollAreaWidget->setThemeObject(QStringLiteral("ResourceBankItemsWidget"));
    for (CustomWidget *category : {m_form.buttonMyComputer, m_form.buttonMyResource, m_form.buttonFavorite,
                                   m_form.buttonCollections, m_form.buttonRemoteResources})
        category->setThemeObject(QStringLiteral("ResourceBankMenuButtons"));
    m_scale = 1.0;
    m_remoteMode = false;
    setFocusPolicy(Qt::StrongFocus);
    m_keepOpen = false;

    setupModels();
    setupScrolling();
    StarterCollections::createBankFolders(Settings::instance()->resourcePath());
    setupIcons();
    setupTexts(false);

    m_pool = QThreadPool::globalInstance();
    // The task has no parent and turns auto-delete off, so neither Qt's object tree nor the pool
    // frees it; the destructor does. One object can therefore be started again for each listing.
    m_searchTask = new DirEntries;
    m_favorites = Settings::instance()->favoritePaths();
    m_form.favoriteWidget->addFavorites(m_favorites);

    // Both parts of the splitter start equal: a height of 600 gives 300 and 300.
    const int half = m_form.splitter->height() / 2;
    m_form.splitter->setSizes({half, half});
    m_form.widgetDialog->hide();
    m_pageSize = 12;
    buildFileIcons();
    m_form.dirTree->setContextMenuPolicy(Qt::CustomContextMenu);
    m_form.stackedWidget->setCurrentIndex(0);
    hideRemoteSources();
    m_form.signOut->hide();
    clearContent(true, true);
    onRbUpdate();

    connectForm();
    m_form.stackedWidget->show();
    Keyboard::instance()->addToMonitor(this, false);
}

// This is the global pool, so the wait has no time limit and covers every task in it, not just the
// listing.
ResourceBankDialog::~ResourceBankDialog()
{
    // A listing still running finishes before its task goes.
    m_pool->waitForDone();
    // Deleting the task before the wait would leave run() writing names into a freed object.
    delete m_searchTask;
}

// Prepares two folder models. The tree starts on the computer's folders, which matches the
// category that setupTexts checks; the bank's model is rooted here but not yet given to the tree.
void ResourceBankDialog::setupModels()
{
    m_myComputerModel = newComputerModel();
    // An invalid index stands for the top of a model, above all its folders.
    m_myComputerPosition = QModelIndex();
    m_form.dirTree->setItemDelegate(new TreeItemDelegate(m_form.dirTree));
    m_form.dirTree->setModel(m_myComputerModel);
    // Column 0 holds the name. Columns 1 to 3 of a file system model are size, type and date,
    // which a folder tree does not need.
    for (int column = 1; column <= 3; ++column)
        m_form.dirTree->hideColumn(column);

    const QString resources = Settings::instance()->resourcePath();
    // The names are joined without a separator, so the resource path must end with a slash:
    // "/data/" gives "/data/Collections", while "/data" would give "/dataCollections".
    m_collectionsRoot = resources + QStringLiteral("Collections");
    m_bankRoot = resources + QStringLiteral("ResourceBank");
    m_bankModel = new QFileSystemModel(this);
    m_bankModel->setFilter(FolderFilter);
    m_bankPosition = m_bankModel->setRootPath(m_bankRoot);
}

// The computer's folders start at its root folder, where the drives are mounted.
QFileSystemModel *ResourceBankDialog::newComputerModel()
{
    // The bank is the model's parent and deletes it at the latest when it is destroyed itself.
    auto *model = new QFileSystemModel(this);
    model->setFilter(FolderFilter);
    model->setRootPath(QString());
    return model;
}

void ResourceBankDialog::setupScrolling()
{
    setKineticScrolling(m_form.scrollArea, 0.935);
    setKineticScrolling(m_form.dirTree, 0.1);
}

// Each picture's path is the base, the name in the table and ".png": "PageBack" becomes
// ":/icons/icons/ResourceBank/PageBack.png". A button added to the table needs a resource of
// exactly that name.
void ResourceBankDialog::setupIcons()
{
    const QString base = QStringLiteral(":/icons/icons/ResourceBank/");
    const struct
    {
        CustomWidget *widget;
        const char *icon;
    } icons[] = {{m_form.buttonMyComputer, "MenuMyComputer"},
                 {m_form.buttonMyResource, "MenuMyItems"},
                 {m_form.buttonFavorite, "MenuFavourites"},
                 {m_form.buttonRemoteResources, "MenuRemote"},
                 {m_form.buttonCollections, "MenuCollections"},
                 {m_form.sourceSMART, "Smart"},
                 {m_form.sourceDropbox, "DropBox"},
                 {m_form.sourceClassFlow, "ClassFlow"},
                 {m_form.sourceGoogleDrive, "GoogleDrive"},
                 {m_form.buttonDialogCancel, "Cancel"},
                 {m_form.buttonDialogOk, "Apply"},
                 {m_form.buttonAddItemsToResource, "Favourite"},
                 {m_form.buttonAddToFavorite, "Favourite"},
                 {m_form.buttonSelectItems, "PinIn"},
                 {m_form.buttonRefreshFavourite, "Refresh"},
                 {m_form.buttonAddDir, "AddDir"},
                 {m_form.buttonAddToDocument, "AddDir"},
                 {m_form.buttonBackPage, "PageBack"},
                 {m_form.buttonNextPage, "PageForward"}};
    for (const auto &entry : icons)
        entry.widget->setIconPaths(base + QLatin1String(entry.icon) + QStringLiteral(".png"), QString(),
                                   Qt::KeepAspectRatio);
    // The pin is the one button here with a second picture, so it stands outside the table, whose
    // entries pass an empty second path.
    m_form.buttonPin->setIconPaths(base + QStringLiteral("Pin.png"), base + QStringLiteral("PinIn.png"),
                                   Qt::KeepAspectRatio);
}

// Runs in two ways. updateScale passes true to renew the texts, because their fonts and margins
// follow the button heights. The constructor passes false once, after its updateScale call, which
// also does the one-time setup at the end.
void ResourceBankDialog::setupTexts(bool fixedLengthSources)
{
    setButtonText(m_form.buttonMyComputer, tr("My Computer"), CategoryStyle);
    setButtonText(m_form.buttonMyResource, tr("My Items"), CategoryStyle);
    setButtonText(m_form.buttonFavorite, tr("Favourites"), CategoryStyle);
    // isVisibleTo asks whether the button would show if the panel did. A plain isVisible() would
    // be false for each button while the panel is hidden.
    if (!fixedLengthSources || m_form.buttonRemoteResources->isVisibleTo(this))
        setButtonText(m_form.buttonRemoteResources, tr("Remote"), CategoryStyle);
    if (!fixedLengthSources || m_form.buttonCollections->isVisibleTo(this))
        setButtonText(m_form.buttonCollections, tr("Collections"), CategoryStyle);
    if (fixedLengthSources) {
        // Trailing spaces pad the four names to 14 characters here and to 13 in the other branch:
        // "SMART" gets 9 spaces and "Google Drive" gets 2. The texts are right-aligned, so the
        // padding moves them off the edge. The spaces belong to the translation key, so changing
        // them loses the existing translation.
        setButtonText(m_form.sourceSMART, tr("SMART         "), SourceStyle);
        setButtonText(m_form.sourceDropbox, tr("Dropbox       "), SourceStyle);
        setButtonText(m_form.sourceClassFlow, tr("ClassFlow     "), SourceStyle);
        setButtonText(m_form.sourceGoogleDrive, tr("Google Drive  "), SourceStyle);
    } else {
        setButtonText(m_form.sourceSMART, tr("SMART        "), SourceStyle);
        setButtonText(m_form.sourceClassFlow, tr("ClassFlow    "), SourceStyle);
        setButtonText(m_form.sourceDropbox, tr("Dropbox      "), SourceStyle);
        setButtonText(m_form.sourceGoogleDrive, tr("Google Drive "), SourceStyle);
    }
    setButtonText(m_form.signOut, tr("Sign out"), SignOutStyle);
    // A scale change must stop here: the lines below would check My Computer again and hide
    // buttons that the current category may be showing.
    if (fixedLengthSources)
        return;
    m_form.signOut->setBackgroundColors(QColor(236, 240, 241), QColor(236, 240, 241));
    for (CustomWidget *checkable : {m_form.buttonMyComputer, m_form.buttonMyResource, m_form.buttonFavorite,
                                    m_form.buttonCollections, m_form.buttonRemoteResources, m_form.signOut})
        checkable->setCheckable(true);
    m_form.buttonMyComputer->setChecked(true);
    // Set after setButtonText, which gives every button the same dark text colour and would
    // overwrite this one.
    m_form.buttonMyComputer->setTextColor(m_form.buttonMyComputer->backgroundColorChecked());
    m_form.buttonSelectItems->setCheckable(true);
    m_form.buttonSelectItems->hide();
    m_form.buttonAddItemsToResource->hide();
    m_form.buttonRefreshFavourite->hide();
    m_form.buttonAddDir->hide();
    m_form.buttonPin->setCheckable(true);
    m_form.buttonPin->setChecked(false);
}

// Sizes the text from the button's present height, so it has to run again after the button is
// scaled. A button 100 pixels high gets a bottom margin of 7 and a font of 14, 30 or 40 pixels,
// depending on the style. An empty text leaves the button entirely as it was.
void ResourceBankDialog::setButtonText(CustomWidget *button, const QString &text, TextStyle style)
{
    if (text.isEmpty())
        return;
    // The rows are indexed by TextStyle and must stay in the order of that enum.
    const struct
    {
        Qt::Alignment alignment;
        double factor;
    } styles[] = {{Qt::AlignHCenter | Qt::AlignBottom, 0.14},
                  {Qt::AlignRight | Qt::AlignVCenter, 0.3},
                  {Qt::AlignCenter, 0.4}};
    button->setText(text, styles[style].alignment);
    button->setTextColor(QColor(55, 63, 73));
    button->setTextMarginBottom(int(button->height() * 0.07));
    QFont font = button->textFont();
    // On QFont's scale of 0 to 99 this lies between Normal (50) and DemiBold (63).
    font.setWeight(57);
    // QFont rejects a pixel size of zero, which a button of little or no height would give.
    font.setPixelSize(qMax(1, int(button->height() * styles[style].factor)));
    button->setTextFont(font);
}

// Runs once, from the constructor. A second call would connect everything twice, and each click
// would then run its slot twice.
void ResourceBankDialog::connectForm()
{
    Settings *settings = Settings::instance();
    connect(settings, &Settings::scaleUpdateRequest, this, &ResourceBankDialog::updateScale);
    connect(settings, &Settings::updateCollectionRemoteRBVisibility, this, &ResourceBankDialog::onRbUpdate);
    for (CustomWidget *category : {m_form.buttonMyComputer, m_form.buttonMyResource, m_form.buttonFavorite,
                                   m_form.buttonCollections, m_form.buttonRemoteResources})
        connect(category, &CustomWidget::clicked, this, &ResourceBankDialog::categoryChanged);
    connect(m_form.dirTree, &QTreeView::clicked, this, &ResourceBankDialog::dirClicked);
    connect(m_form.dirTree, &QWidget::customContextMenuRequested, this, &ResourceBankDialog::showContextMenu);
    connect(m_form.buttonBackPage, &CustomWidget::clicked, this, &ResourceBankDialog::backPage);
    connect(m_form.buttonNextPage, &CustomWidget::clicked, this, &ResourceBankDialog::nextPage);
    connect(m_form.buttonAddToFavorite, &CustomWidget::clicked, this, &ResourceBankDialog::addPathToFavorite);
    connect(m_form.favoriteWidget, &FavoritesWidget::selectedItem, this,
            [this](const QString &path) { showFavorite(path); });
    connect(m_form.buttonDialogCancel, &CustomWidget::clicked, this, &ResourceBankDialog::dialogCancel);
    connect(m_form.buttonAddDir, &CustomWidget::clicked, this, &ResourceBankDialog::addResourceDir);
    connect(m_form.buttonPin, &CustomWidget::clicked, this, &ResourceBankDialog::pinClicked);
    // The signal is emitted from run() on a pool thread. Queued delivery moves the slot to the
    // window's thread, the only one where widgets may be touched.
    connect(m_searchTask, &DirEntries::filesFound, this, &ResourceBankDialog::filesFound,
            Qt::QueuedConnection);
    // The signal's argument becomes the button's enabled state. run() sends true, so each finished
    // listing enables the search button again.
    connect(m_searchTask, &DirEntries::finished, m_form.lineSearch, &CustomLineEdit::setSearchButtonEnabled,
            Qt::QueuedConnection);
    connect(m_form.buttonAddItemsToResource, &CustomWidget::clicked, this,
            &ResourceBankDialog::addItemsToResource);
    connect(m_form.buttonSelectItems, &CustomWidget::clicked, this,
            &ResourceBankDialog::selectItemsToResource);
    connect(m_form.lineDialog, &CustomLineEdit::focusChanged, this,
            &ResourceBankDialog::lineEditFocusChanged);
    connect(m_form.lineSearch, &CustomLineEdit::focusChanged, this,
            &ResourceBankDialog::lineEditFocusChanged);
    connect(m_form.lineSearch, &CustomLineEdit::searchButtonClicked, this, &ResourceBankDialog::selectSearch);
    connect(m_form.lineSearch, &QLineEdit::returnPressed, this, &ResourceBankDialog::selectSearch);
    connect(m_form.splitter, &QSplitter::splitterMoved, this, &ResourceBankDialog::splitterPosChanged);
    connect(this, &CustomWidget::focusOut, this, &ResourceBankDialog::onFocusOut);
    connect(m_form.sourceSMART, &CustomWidget::clicked, this, &ResourceBankDialog::setRemoteSourceSMART);
    connect(m_form.sourceGoogleDrive, &CustomWidget::clicked, this,
            &ResourceBankDialog::setRemoteSourceGoogleDrive);
    connect(m_form.sourceDropbox, &CustomWidget::clicked, this, &ResourceBankDialog::setRemoteSourceDropBox);
    connect(m_form.sourceClassFlow, &CustomWidget::clicked, this,
            &ResourceBankDialog::setRemoteSourceClassFlow);
    connect(m_form.signOut, &CustomWidget::clicked, this, &ResourceBankDialog::remoteResourceSignedOut);
    connect(m_form.remoteDirs, &QListWidget::itemDoubleClicked, this,
            &ResourceBankDialog::remoteDirDoubleClicked);
    connect(m_form.buttonAddToDocument, &CustomWidget::clicked, this, &ResourceBankDialog::onFileAdd);
    connect(m_form.buttonRefreshFavourite, &CustomWidget::clicked, m_form.favoriteWidget,
            &FavoritesWidget::manualListUpdate);
}

// Fills the icon cache so that a picture is loaded and scaled once, not for each tile. The keys
// are file suffixes, plus "dir", "drive" and "default". "ogg" stands twice in the list; the second
// insert just replaces the first with the same icon.
void ResourceBankDialog::buildFileIcons()
{
    Settings *settings = Settings::instance();
    const QStringList keys =
        QStringLiteral("avi mp4 mpeg mpg fla flv mkv ogm ogg ogv webm mov wmv f4v swf wav mp3 ogg wma "
                       "doc docx xls xlsx ppt pptx txt html htm pdf odf odt ods odp iwb notebook "
                       "sorvel galleryitem gallery flipchart")
            .split(QLatin1Char(' '));
    // These suffixes borrow another one's icon: "docx" looks up "doc", while "mp3" is not in the
    // map and looks up itself.
    const QMap<QString, QString> shared{{"docx", "doc"}, {"xlsx", "xls"}, {"odf", "odt"}};
    // Fits a picture into a box 75 wide without distorting it: 150 x 100 becomes 75 x 50. A
    // picture that cannot be loaded yields a null pixmap, which is still stored under its key.
    const auto fitted = [](const QString &path, int height) {
        return QPixmap(path).scaled(75, height, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    };
    m_fileIcons.clear();
    for (const QString &key : keys)
        m_fileIcons.insert(key, fitted(settings->fileFormatIcon(shared.value(key, key)), 75));
    // Only the height of the box follows the scale. At 0.5 it is 38, so a square picture comes out
    // 38 x 38; at 1.5 it is 113, but the width of 75 keeps the picture at 75 x 75.
    const int folderHeight = qRound(75 * m_scale);
    m_fileIcons.insert(QStringLiteral("dir"), fitted(QStringLiteral(":/icons/icons/dir.png"), folderHeight));
    m_fileIcons.insert(QStringLiteral("drive"),
                       fitted(QStringLiteral(":/icons/icons/drive.png"), folderHeight));
    m_fileIcons.insert(QStringLiteral("default"),
                       fitted(settings->fileFormatIcon(QStringLiteral("default")), 75));
}

// Reads the tiles from the layout itself, in display order, so there is no second list to keep in
// step. The pointers are good only as long as the page's tiles exist.
QList<CustomResourceFileWidget *> ResourceBankDialog::tiles() const
{
    QList<CustomResourceFileWidget *> found;
    for (int i = 0; i < m_form.layoutItems->count(); ++i) {
        // widget() is null for a spacer or a nested layout; the cast passes null on, and such
        // items are skipped.
        if (auto *tile = qobject_cast<CustomResourceFileWidget *>(m_form.layoutItems->itemAt(i)->widget()))
            found.append(tile);
    }
    return found;
}

// Two flags are needed because run() clears its own one before the queued filesFound is handled.
// In that gap the task looks idle although its names have not been read.
bool ResourceBankDialog::isListing() const
{
    return m_searchTask->isRunning() || m_namesPending;
}

// Uses two figures: uiScale multiplies fixed base sizes, while scaleRatio is handed to
// scaleWidgetTree for whole widget trees. At a uiScale of 1.5 the panel is 1059 pixels wide, the
// header font 75 pixels and the tree font 33.
void ResourceBankDialog::updateScale()
{
    Settings *settings = Settings::instance();
    m_scale = settings->uiScale();
    setFixedWidth(int(706 * m_scale));
    const double ratio = settings->scaleRatio();
    // The casts give the list one element type; without them the loop could not deduce it from the
    // mixed widget classes.
    for (QWidget *part :
         {static_cast<QWidget *>(m_form.widgetHeader), static_cast<QWidget *>(m_form.widgetMenu),
          static_cast<QWidget *>(m_form.widgetLinePath), static_cast<QWidget *>(m_form.pageDir),
          static_cast<QWidget *>(m_form.pageResource), static_cast<QWidget *>(m_form.pageRemoteResources),
          static_cast<QWidget *>(m_form.widgetDialog), static_cast<QWidget *>(m_form.widgetTotalItems),
          static_cast<QWidget *>(m_form.widgetItemsCount)})
        scaleWidgetTree(part, ratio);
    // Fractions are cut off, and the floor of 1 keeps a tiny scale from giving a size that QFont
    // rejects.
    const auto pixelFont = [](QWidget *widget, double pixels, bool bold = false) {
        QFont font = widget->font();
        font.setPixelSize(qMax(1, int(pixels)));
        if (bold)
            font.setWeight(75);
        widget->setFont(font);
    };
    pixelFont(m_form.labelHeader, 50 * m_scale);
    pixelFont(m_form.dirTree, 22 * m_scale);
    for (QWidget *widget :
         {static_cast<QWidget *>(m_form.labelDialogText), static_cast<QWidget *>(m_form.labelDialogError),
          static_cast<QWidget *>(m_form.lineDialog), static_cast<QWidget *>(m_form.remoteResourceTitle)})
        pixelFont(widget, 18 * m_scale);
    pixelFont(m_form.labelTotalItems, 24 * m_scale);
    pixelFont(m_form.lineSearch, 24 * m_scale);
    pixelFont(m_form.labelPage, 24 * m_scale, true);
    // Must follow the scaling above, since setButtonText derives fonts and margins from the
    // buttons' new heights.
    setupTexts(true);
    // The flag and the pin button are reset together; if they differed, the button would show a
    // state that onFocusOut does not follow.
    m_keepOpen = false;
    m_form.buttonPin->setChecked(false);
    for (CustomResourceFileWidget *tile : tiles())
        tile->rescale(m_scale);
    hide();
}

// Gives the splitter the height left under the header and menu: a panel of 1000 with 80 and 120
// taken leaves 800.
void ResourceBankDialog::resizeEvent(QResizeEvent *event)
{
    CustomWidget::resizeEvent(event);
    const int height = this->height() - m_form.widgetHeader->height() - m_form.widgetMenu->height();
    const QByteArray state = Settings::instance()->resourceDialogSplitter();
    // With no saved state the splitter keeps its present division.
    if (!state.isEmpty())
        m_form.splitter->restoreState(state);
    // Equal minimum and maximum fix the splitter's size. The height is held at zero when the panel
    // is lower than its header and menu together, as a widget's size limits may not be negative.
    m_form.splitter->setMinimumSize(width(), qMax(0, height));
    m_form.splitter->setMaximumSize(width(), qMax(0, height));
    splitterPosChanged();
}

void ResourceBankDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        m_form.retranslateUi(this);
    CustomWidget::changeEvent(event);
}

// Closes the panel for a press outside it. The tests run in order: kept open, press on the handle,
// press inside the panel. Only a point that passes all three hides it.
void ResourceBankDialog::onFocusOut(const QPoint &globalPoint)
{
    if (m_keepOpen)
        return;
    // The handle and the panel are both mapped to screen coordinates, since the point is global.
    // The pointer is tested first because the handle may not be set or may be gone.
    if (m_handle && m_handle->isVisible() &&
        QRect(m_handle->mapToGlobal(QPoint(0, 0)), m_handle->size()).contains(globalPoint))
        return;
    if (QRect(mapToGlobal(QPoint(0, 0)), size()).contains(globalPoint)) {
        setFocus(Qt::OtherFocusReason);
        return;
    }
    hideWidget();
}

// An unpinned panel closes through onFocusOut, so it takes the focus here in order to have one to
// lose.
void ResourceBankDialog::pinClicked()
{
    m_keepOpen = m_form.buttonPin->isChecked();
    if (!m_keepOpen)
        setFocus(Qt::OtherFocusReason);
}

// Serves both line edits and finds the one concerned through sender(). While a field has the
// focus, the panel is kept open even if it is not pinned.
void ResourceBankDialog::lineEditFocusChanged(bool focus)
{
    auto *field = qobject_cast<QWidget *>(sender());
    if (focus) {
        m_keepOpen = true;
        activateWindow();
        if (field)
            field->setFocus(Qt::OtherFocusReason);
        return;
    }
    Keyboard *keyboard = Keyboard::instance();
    const QPoint cursor = QCursor::pos();
    // A press on the on-screen keyboard or its icon takes the focus from the field, yet typing
    // goes on. Returning here leaves m_keepOpen true, so the panel stays.
    if (keyboard->isVisible() && keyboard->geometry().contains(cursor))
        return;
    if (keyboard->isIconVisible() && keyboard->keyboardIconGeometry().contains(cursor))
        return;
    // Typing is over, so the flag falls back to its lasting reasons: the pin is down or the folder
    // dialog is open.
    m_keepOpen = m_form.buttonPin->isChecked() || m_form.widgetDialog->isVisibleTo(this);
    // The focus went to a window the program opened (the collection search): taking it back
    // would put the board over that window.
    QWidget *active = QApplication::activeWindow();
    if (active && active != window())
        return;
    activateWindow();
    setFocus(Qt::OtherFocusReason);
}

// Works on the widget whose signal called it, so a direct call, which has no sender, changes
// nothing. It recolours the children present at that moment; widgets added later keep their own
// colour.
void ResourceBankDialog::setFontColor(const QColor &c)
{
    QObject *origin = sender();
    QWidget *root = origin == m_form.widgetItems ? m_form.widgetItems : qobject_cast<QWidget *>(origin);
    if (!root)
        return;
    for (QWidget *child : root->findChildren<QWidget *>()) {
        // palette() gives a copy, so the other colour roles are kept and the change counts only
        // after setPalette.
        QPalette palette = child->palette();
        palette.setColor(QPalette::WindowText, c);
        child->setPalette(palette);
    }
}
