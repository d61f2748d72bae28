/*
 * Builds the widget tree of the resource bank in code and fills in its texts. setupUi() works from
 * the outside in: the panel's column of header, rule, category buttons and scroll area, then the
 * splitter inside the scroll area with its upper and lower pane. Three small helpers create the
 * named buttons, labels and fonts. Each widget is stored in a member of the form, while Qt's
 * parent and layout ownership decides its lifetime. retranslateUi() runs at the end, because it
 * writes to labels and lines that must exist by then.
 */
#include "resources/bank/resourcebankform.h"

#include "resources/favorites/favoriteswidget.h"
#include "widgets/customlineedit.h"
#include "widgets/customwidget.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Makes a button of fixed size, so the layouts can't stretch it and spare room goes to the
// stretches and the search line. The name is read as Latin-1 and becomes the object name, by which
// findChild() and style sheet selectors can reach the widget.
CustomWidget *button(QWidget *parent, const char *name, int width, int height)
{
    auto *widget = new CustomWidget(parent);
    widget->setObjectName(QLatin1String(name));
    widget->setFixedSize(width, height);
    return widget;
}

// The size is in points, so it follows the screen's resolution. If the family is not installed, Qt
// substitutes another font without an error.
QFont sourceSans(int pointSize, bool bold = false)
{
    QFont font(QStringLiteral("Source Sans Pro"));
    font.setPointSize(pointSize);
    font.setBold(bold);
    return font;
}

// The label starts without text; retranslateUi() sets or clears it.
QLabel *label(QWidget *parent, const char *name)
{
    auto *widget = new QLabel(parent);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

// Has to run before any member is used, since they are null until then. A second call would build
// another set of widgets and point the members at it.
void ResourceBankForm::setupUi(CustomWidget *panel)
{
    panel->setObjectName(QStringLiteral("ResourceBankDialog"));
    // This is just a starting size; the layouts adapt when the panel is resized.
    panel->resize(706, 996);
    // A layout constructed with a widget is installed on it at once, so what is added later
    // becomes a child of the panel.
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->setSpacing(0);
    panelLayout->setContentsMargins(2, 2, 2, 2);

    widgetHeader = new CustomWidget(panel);
    widgetHeader->setObjectName(QStringLiteral("widgetHeader"));
    widgetHeader->setFixedHeight(80);
    auto *headerLayout = new QHBoxLayout(widgetHeader);
    labelHeader = label(widgetHeader, "labelHeader");
    labelHeader->setFont(sourceSans(30));
    labelHeader->setAlignment(Qt::AlignCenter);
    headerLayout->addWidget(labelHeader);
    panelLayout->addWidget(widgetHeader);

    line = new QFrame(panel);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setLineWidth(2);
    line->setStyleSheet(QStringLiteral("color: rgb(66, 71, 82);"));
    panelLayout->addWidget(line);

    widgetMenu = new CustomWidget(panel);
    widgetMenu->setObjectName(QStringLiteral("widgetMenu"));
    auto *menuLayout = new QGridLayout(widgetMenu);
    menuLayout->setSpacing(5);
    menuLayout->setContentsMargins(8, 8, 8, 8);
    buttonMyComputer = button(widgetMenu, "buttonMyComputer", 120, 120);
    buttonMyResource = button(widgetMenu, "buttonMyResource", 120, 120);
    buttonFavorite = button(widgetMenu, "buttonFavorite", 120, 120);
    buttonCollections = button(widgetMenu, "buttonCollections", 120, 120);
    buttonRemoteResources = button(widgetMenu, "buttonRemoteResources", 120, 120);
    // The order of the list is the order on screen: buttonMyComputer lands in column 0 and
    // buttonRemoteResources in column 4.
    int column = 0;
    for (CustomWidget *category :
         {buttonMyComputer, buttonMyResource, buttonFavorite, buttonCollections, buttonRemoteResources})
        menuLayout->addWidget(category, 0, column++);
    panelLayout->addWidget(widgetMenu);

    scrollArea = new QScrollArea(panel);
    scrollArea->setObjectName(QStringLiteral("scrollArea"));
    // Without a focus policy the area does not take the keyboard focus when it is clicked or
    // tabbed to.
    scrollArea->setFocusPolicy(Qt::NoFocus);
    scrollArea->setFrameShape(QFrame::NoFrame);
    // Both bars are switched off, so content larger than the viewport shows no bar to drag.
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The inner widget is resized along with the viewport instead of keeping its own size.
    scrollArea->setWidgetResizable(true);
    // Created without a parent on purpose: setWidget() below hands it over to the scroll area,
    // which then owns it.
    scrollAreaWidget = new CustomWidget();
    scrollAreaWidget->setObjectName(QStringLiteral("scrollAreaWidget"));
    // The splitter is a plain child of scrollAreaWidget, which gets no layout in this method, so
    // nothing set up here makes the splitter follow the size of that widget.
    splitter = new QSplitter(Qt::Vertical, scrollAreaWidget);
    splitter->setObjectName(QStringLiteral("splitter"));
    splitter->setFrameShape(QFrame::NoFrame);
    // The panes are laid out anew while the handle is dragged, not just when it is released.
    splitter->setOpaqueResize(true);
    splitter->setHandleWidth(10);
    // Dragging stops at the minimum size of a pane; without this a pane could be closed to
    // nothing.
    splitter->setChildrenCollapsible(false);
    scrollArea->setWidget(scrollAreaWidget);
    panelLayout->addWidget(scrollArea, 1);

    // Upper pane: the source row, the folder pages and the folder dialog.
    widget = new QWidget(splitter);
    // The splitter as parent already makes this a pane of it; the order of the panes is settled by
    // the addWidget() calls at the end.
    widget->setObjectName(QStringLiteral("widget"));
    auto *upper = new QGridLayout(widget);
    upper->setSpacing(0);
    upper->setContentsMargins(0, 0, 0, 0);

    widgetLinePath = new CustomWidget(widget);
    widgetLinePath->setObjectName(QStringLiteral("widgetLinePath"));
    widgetLinePath->setFixedHeight(50);
    auto *pathLayout = new QHBoxLayout(widgetLinePath);
    pathLayout->setSpacing(10);
    pathLayout->setContentsMargins(10, 0, 10, 0);
    // An item of no width at the left end of the row. The layout owns it; the pointer is kept so
    // that the width can be changed, after which the layout must be invalidated for the change to
    // show.
    linePathSpacer = new QSpacerItem(0, 0, QSizePolicy::Ignored, QSizePolicy::Minimum);
    pathLayout->addItem(linePathSpacer);
    sourceSMART = button(widgetLinePath, "sourceSMART", 72, 30);
    sourceClassFlow = button(widgetLinePath, "sourceClassFlow", 72, 30);
    sourceDropbox = button(widgetLinePath, "sourceDropbox", 72, 30);
    sourceGoogleDrive = button(widgetLinePath, "sourceGoogleDrive", 72, 30);
    // All four sources are put in the row in this order and none is hidden, so showing the fitting
    // ones is left to the caller.
    for (CustomWidget *source : {sourceSMART, sourceClassFlow, sourceDropbox, sourceGoogleDrive}) {
        source->setCursor(Qt::PointingHandCursor);
        pathLayout->addWidget(source);
    }
    remoteResourceTitle = label(widgetLinePath, "remoteResourceTitle");
    remoteResourceTitle->setStyleSheet(QStringLiteral("color: rgb(236,240,241);"));
    pathLayout->addWidget(remoteResourceTitle);
    signOut = button(widgetLinePath, "signOut", 70, 30);
    signOut->setCursor(Qt::PointingHandCursor);
    pathLayout->addWidget(signOut);
    // Takes up the spare width, which keeps the sources on the left and the tool buttons that
    // follow at the right edge.
    pathLayout->addStretch(1);
    buttonRefreshFavourite = button(widgetLinePath, "buttonRefreshFavourite", 35, 35);
    buttonAddDir = button(widgetLinePath, "buttonAddDir", 35, 35);
    buttonAddToFavorite = button(widgetLinePath, "buttonAddToFavorite", 35, 35);
    buttonPin = button(widgetLinePath, "buttonPin", 35, 35);
    for (CustomWidget *tool : {buttonRefreshFavourite, buttonAddDir, buttonAddToFavorite, buttonPin})
        pathLayout->addWidget(tool);
    upper->addWidget(widgetLinePath, 0, 0);

    // The order in which the pages are added gives their indexes: 0 for pageDir, 1 for
    // pageResource and 2 for pageRemoteResources. Code that selects a page by number depends on
    // it.
    stackedWidget = new QStackedWidget(widget);
    stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    pageDir = new CustomWidget(stackedWidget);
    pageDir->setObjectName(QStringLiteral("pageDir"));
    auto *dirLayout = new QVBoxLayout(pageDir);
    dirLayout->setContentsMargins(0, 0, 0, 0);
    dirTree = new QTreeView(pageDir);
    dirTree->setObjectName(QStringLiteral("dirTree"));
    dirTree->setFont(sourceSans(12));
    dirTree->setFocusPolicy(Qt::NoFocus);
    dirTree->setFrameShape(QFrame::NoFrame);
    dirTree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    dirTree->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A double click or the platform's edit key opens the editor in the row, provided the model
    // reports the item as editable.
    dirTree->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    // Scrolls by pixels, where a step of whole rows would make the tree jump.
    dirTree->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    dirTree->setAnimated(true);
    dirTree->header()->setVisible(false);
    dirLayout->addWidget(dirTree);
    stackedWidget->addWidget(pageDir);
    pageResource = new CustomWidget(stackedWidget);
    pageResource->setObjectName(QStringLiteral("pageResource"));
    auto *favouritesLayout = new QVBoxLayout(pageResource);
    favouritesLayout->setContentsMargins(0, 0, 0, 0);
    favoriteWidget = new FavoritesWidget(pageResource);
    favoriteWidget->setObjectName(QStringLiteral("favoriteWidget"));
    favouritesLayout->addWidget(favoriteWidget);
    stackedWidget->addWidget(pageResource);
    pageRemoteResources = new CustomWidget(stackedWidget);
    pageRemoteResources->setObjectName(QStringLiteral("pageRemoteResources"));
    auto *remoteLayout = new QVBoxLayout(pageRemoteResources);
    remoteLayout->setContentsMargins(0, 0, 0, 0);
    remoteDirs = new QListWidget(pageRemoteResources);
    remoteDirs->setObjectName(QStringLiteral("remoteDirs"));
    remoteLayout->addWidget(remoteDirs);
    stackedWidget->addWidget(pageRemoteResources);
    upper->addWidget(stackedWidget, 1, 0);

    // The folder dialog is a row of the upper pane below the pages, not a window. Its text and
    // error line span all three columns; the input and the two buttons share the row between them.
    widgetDialog = new CustomWidget(widget);
    widgetDialog->setObjectName(QStringLiteral("widgetDialog"));
    auto *dialogLayout = new QGridLayout(widgetDialog);
    labelDialogError = label(widgetDialog, "labelDialogError");
    labelDialogError->setStyleSheet(QStringLiteral("color: rgb(229, 72, 77);"));
    labelDialogText = label(widgetDialog, "labelDialogText");
    labelDialogText->setFont(sourceSans(10));
    labelDialogText->setWordWrap(true);
    lineDialog = new CustomLineEdit(widgetDialog);
    lineDialog->setObjectName(QStringLiteral("lineDialog"));
    lineDialog->setMinimumSize(180, 30);
    buttonDialogCancel = button(widgetDialog, "buttonDialogCancel", 40, 40);
    buttonDialogOk = button(widgetDialog, "buttonDialogOk", 40, 40);
    dialogLayout->addWidget(labelDialogText, 0, 0, 1, 3);
    dialogLayout->addWidget(lineDialog, 1, 0);
    dialogLayout->addWidget(buttonDialogCancel, 1, 1);
    dialogLayout->addWidget(buttonDialogOk, 1, 2);
    dialogLayout->addWidget(labelDialogError, 2, 0, 1, 3);
    upper->addWidget(widgetDialog, 2, 0);

    // Lower pane: the search strip, the page row and the tiles.
    widget_2 = new QWidget(splitter);
    widget_2->setObjectName(QStringLiteral("widget_2"));
    auto *lower = new QGridLayout(widget_2);
    lower->setSpacing(0);
    lower->setContentsMargins(0, 0, 0, 0);

    widgetTotalItems = new CustomWidget(widget_2);
    widgetTotalItems->setObjectName(QStringLiteral("widgetTotalItems"));
    widgetTotalItems->setFixedHeight(60);
    auto *searchLayout = new QHBoxLayout(widgetTotalItems);
    buttonSelectItems = button(widgetTotalItems, "buttonSelectItems", 40, 40);
    buttonAddItemsToResource = button(widgetTotalItems, "buttonAddItemsToResource", 40, 40);
    lineSearch = new CustomLineEdit(widgetTotalItems);
    lineSearch->setObjectName(QStringLiteral("lineSearch"));
    lineSearch->setFixedHeight(40);
    lineSearch->setFont(sourceSans(14));
    labelTotalItems = label(widgetTotalItems, "labelTotalItems");
    labelTotalItems->setFont(sourceSans(14));
    searchLayout->addWidget(buttonSelectItems);
    searchLayout->addWidget(buttonAddItemsToResource);
    // The stretch factor gives the search line all the spare width; its neighbours keep the size
    // they ask for.
    searchLayout->addWidget(lineSearch, 1);
    searchLayout->addWidget(labelTotalItems);
    lower->addWidget(widgetTotalItems, 0, 0);

    widgetItemsCount = new CustomWidget(widget_2);
    widgetItemsCount->setObjectName(QStringLiteral("widgetItemsCount"));
    widgetItemsCount->setFixedHeight(45);
    auto *countLayout = new QHBoxLayout(widgetItemsCount);
    // Together with the equal stretch at the end of the row this keeps the page buttons in the
    // middle.
    countLayout->addStretch(1);
    buttonBackPage = button(widgetItemsCount, "buttonBackPage", 32, 32);
    labelPage = label(widgetItemsCount, "labelPage");
    labelPage->setFont(sourceSans(14, true));
    labelPage->setStyleSheet(QStringLiteral("color: rgb(255,255,255);"));
    buttonNextPage = button(widgetItemsCount, "buttonNextPage", 32, 32);
    buttonAddToDocument = button(widgetItemsCount, "buttonAddToDocument", 32, 32);
    countLayout->addWidget(buttonBackPage);
    countLayout->addWidget(labelPage);
    countLayout->addWidget(buttonNextPage);
    countLayout->addSpacing(20);
    countLayout->addWidget(buttonAddToDocument);
    countLayout->addStretch(1);
    lower->addWidget(widgetItemsCount, 1, 0);

    widgetItems = new CustomWidget(widget_2);
    widgetItems->setObjectName(QStringLiteral("widgetItems"));
    // As the splitter's panes can't collapse, this minimum keeps a strip of tiles visible however
    // far the handle is dragged.
    widgetItems->setMinimumHeight(100);
    auto *itemsLayout = new QVBoxLayout(widgetItems);
    itemsLayout->setContentsMargins(0, 5, 0, 0);
    // Made without a parent because widgetItems already has a layout; addLayout() below takes
    // ownership. searchItems() empties this grid before a new search.
    layoutItems = new QGridLayout();
    layoutItems->setObjectName(QStringLiteral("layoutItems"));
    layoutItems->setSpacing(5);
    layoutItems->setContentsMargins(0, 0, 0, 0);
    itemsLayout->addLayout(layoutItems);
    // Pushes the tiles to the top when they don't fill the pane.
    itemsLayout->addStretch(1);
    lower->addWidget(widgetItems, 2, 0);
    // The two strips above have fixed heights of 60 and 45, so the extra height of the pane
    // belongs to the tiles.
    lower->setRowStretch(2, 1);

    // Adding a widget the splitter already holds moves it to the end. After both calls widget is
    // pane 0 and widget_2 pane 1, whatever order they were created in.
    splitter->addWidget(widget);
    splitter->addWidget(widget_2);

    // An empty frame below the scroll area, which has the panel's only stretch factor and so takes
    // the spare height.
    frameItemsCount = new QFrame(panel);
    frameItemsCount->setObjectName(QStringLiteral("frameItemsCount"));
    panelLayout->addWidget(frameItemsCount);

    // Starts on pageRemoteResources, the third page added.
    stackedWidget->setCurrentIndex(2);
    retranslateUi(panel);
}

// Sets more than translated texts: the search and dialog lines are cleared and the item count and
// page number go back to zero. Calling it again, for instance after a change of language,
// therefore wipes what the user typed and what a search has shown.
void ResourceBankForm::retranslateUi(CustomWidget *panel)
{
    // Translations are looked up by this context together with the exact source text. Changing
    // either, even inside the tags of the tooltips below, loses the translation until the
    // catalogue is updated.
    panel->setWindowTitle(QCoreApplication::translate("ResourceBankDialog", "Form"));
    labelHeader->setText(QCoreApplication::translate("ResourceBankDialog", "Resource Items"));
    remoteResourceTitle->clear();
    labelDialogError->clear();
    labelDialogText->setText(QCoreApplication::translate("ResourceBankDialog", "TextLabel"));
    lineDialog->clear();
    lineSearch->clear();
    labelTotalItems->setText(QCoreApplication::translate("ResourceBankDialog", "Items found: 0"));
    // Digits and a slash need no translation, so the text is set directly.
    labelPage->setText(QStringLiteral("0/0"));
    buttonAddToFavorite->setToolTip(QCoreApplication::translate(
        "ResourceBankDialog",
        "<html><head/><body><p>Add directory to favourite.</p><p>Only directory with files "
        "supported by application can be added.</p></body></html>"));
    buttonSelectItems->setToolTip(QCoreApplication::translate(
        "ResourceBankDialog",
        "<html><head/><body><p>Select file and click confirmation button afterwards to copy "
        "files to user library.</p></body></html>"));
    buttonAddToDocument->setToolTip(QCoreApplication::translate(
        "ResourceBankDialog", "Insert selected files to document (same as drag anddrop)"));
}
