/*
 * Holds the pointers to the widgets of the resource bank and the two methods that create them and
 * set their texts. setupUi() must come first, since retranslateUi() dereferences the members
 * without checking them. The struct deletes nothing: the widgets belong to the Qt tree under the
 * panel and go with it.
 */
#pragma once

// Forward declarations are enough for pointers and keep the widget headers out of this one; code
// that calls into a member includes the header of its class.
class CustomLineEdit;
class CustomWidget;
class FavoritesWidget;
class QFrame;
class QGridLayout;
class QLabel;
class QListWidget;
class QScrollArea;
class QSpacerItem;
class QSplitter;
class QStackedWidget;
class QTreeView;
class QWidget;

// The widgets of the resource bank, built once, named as the bank's code and its tests know them.
struct ResourceBankForm
{
    // The panel must outlive the use of the members, which dangle once it is destroyed.
    void setupUi(CustomWidget *panel);
    // Also resets the input lines and counters, so it is no harmless refresh while the bank is in
    // use.
    void retranslateUi(CustomWidget *panel);

    CustomWidget *widgetHeader = nullptr;
    QLabel *labelHeader = nullptr;
    QFrame *line = nullptr;
    CustomWidget *widgetMenu = nullptr;
    CustomWidget *buttonMyComputer = nullptr;
    CustomWidget *buttonMyResource = nullptr;
    CustomWidget *buttonFavorite = nullptr;
    CustomWidget *buttonCollections = nullptr;
    CustomWidget *buttonRemoteResources = nullptr;
    QScrollArea *scrollArea = nullptr;
    CustomWidget *scrollAreaWidget = nullptr;
    QSplitter *splitter = nullptr;
    QWidget *widget = nullptr;
    QWidget *widget_2 = nullptr;

    CustomWidget *widgetLinePath = nullptr;
    // Not a widget: it can't be shown or hidden, just resized through its layout.
    QSpacerItem *linePathSpacer = nullptr;
    CustomWidget *sourceSMART = nullptr;
    CustomWidget *sourceClassFlow = nullptr;
    CustomWidget *sourceDropbox = nullptr;
    CustomWidget *sourceGoogleDrive = nullptr;
    QLabel *remoteResourceTitle = nullptr;
    CustomWidget *signOut = nullptr;
    CustomWidget *buttonRefreshFavourite = nullptr;
    CustomWidget *buttonAddDir = nullptr;
    CustomWidget *buttonAddToFavorite = nullptr;
    CustomWidget *buttonPin = nullptr;

    // Its page indexes follow the order of the three pages below.
    QStackedWidget *stackedWidget = nullptr;
    CustomWidget *pageDir = nullptr;
    QTreeView *dirTree = nullptr;
    CustomWidget *pageResource = nullptr;
    FavoritesWidget *favoriteWidget = nullptr;
    CustomWidget *pageRemoteResources = nullptr;
    QListWidget *remoteDirs = nullptr;

    CustomWidget *widgetDialog = nullptr;
    QLabel *labelDialogError = nullptr;
    QLabel *labelDialogText = nullptr;
    CustomLineEdit *lineDialog = nullptr;
    CustomWidget *buttonDialogCancel = nullptr;
    CustomWidget *buttonDialogOk = nullptr;

    CustomWidget *widgetTotalItems = nullptr;
    CustomWidget *buttonSelectItems = nullptr;
    CustomWidget *buttonAddItemsToResource = nullptr;
    CustomLineEdit *lineSearch = nullptr;
    QLabel *labelTotalItems = nullptr;

    CustomWidget *widgetItems = nullptr;
    // The grid of tiles, nested in the layout of widgetItems.
    QGridLayout *layoutItems = nullptr;

    CustomWidget *widgetItemsCount = nullptr;
    CustomWidget *buttonBackPage = nullptr;
    QLabel *labelPage = nullptr;
    CustomWidget *buttonNextPage = nullptr;
    CustomWidget *buttonAddToDocument = nullptr;

    QFrame *frameItemsCount = nullptr;
};
