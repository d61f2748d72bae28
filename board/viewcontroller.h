#pragma once

#include "board/toolselection.h"
#include "board/viewcontrollerbase.h"
#include "classroom/tamsel.h"
#include "document/bsmartanimation.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QRectF>

#include <functional>
#include <memory>

class BackgroundChooser;
class BDocument;
class DocumentPages;
class ObjectClipboard;
class QGraphicsItem;
class BImage;
class BPath;
class BText;
class LineEraser;
class ObjectContextMenu;
class HyperlinkOpener;
namespace BoardPanels {
class HyperlinkPanel;
class SearchPanel;
class TextEditor;
} // namespace BoardPanels
class QGraphicsPathItem;
class QGraphicsSceneDragDropEvent;
class QGraphicsSceneMouseEvent;
class QGraphicsView;
class QKeyEvent;
class QWidget;
class SelectionMenuInterface;

// The controller of the main board, one per process: the scene event filter of the shown page,
// the tool dispatch, object creation, change recording and the slots behind the board commands.
class ViewController : public ViewControllerBase
{
    Q_OBJECT
public:
    static ViewController *instanceWithParent(QWidget *parent);
    static ViewController *instance();
    ~ViewController() override;

    // ViewControllerBase
    bool checkTools(const QPointF &scenePoint) override;
    Selection *selection() override;
    void setPage(BPage *page) override;
    bool gesturesAllowed() const override { return true; }
    void removeObjects(const BObjectList &objects) override;
    void onLockPropertyChange(BObject *object, bool toLock) override;
    void arbitraryPropertiesChanged(const BPropertiesList &props) override;

    // Binding: the document whose current page is shown, and the board view.
    void setBoardDocument(BDocument *document);
    void updateViewScale(QGraphicsView *view);

    // Object creation
    BObject *addSceneItemAt(const QPointF &scenePoint);
    void addObjectToPage(BObject *object, bool skipRecording);
    void addObject(BObject *object);
    void addObjects(const BObjectList &objects);
    void addObjectUnselected(QObject *owner);
    void relockObjects(const BObjectList &objects);
    void relockPageObjects();
    QPointF visibleTopLeft() const;

    // Files dropped or inserted: a text of one or more "file:///" URLs, or one file.
    void addDroppedFiles(const QPointF &pos, const QString &text);
    BObject *addDropItem(const QPointF &pos, const QString &text);
    // Gives the Office import window the controller's parent widget again.
    void reparentToolWidgets();

    // Line eraser: one step at a point (or at the fingers' centre), and the end of a drag, which
    // records everything the drag cut as one undo step.
    void eraseAt(const QPointF &scenePoint);
    void commitLineEraser();

    // Selecting
    bool selectAt(const QPointF &scenePoint);
    BObjectList objectsAt(const QPoint &viewPosition) const;
    // The view's items at a viewport point, topmost first.
    QList<QGraphicsItem *> itemsAtViewPoint(const QPointF &point) const;
    bool findObjectRect(const BObjectList &objects, const QString &target, bool byHyperlink,
                        QRectF &rect) const;

    // Object effects
    bool startAnimation(BObject *object, BSmartAnimation::Trigger trigger, BProperties &properties);
    bool startAnimations(const BObjectList &objects, BSmartAnimation::Trigger trigger);
    void stopAnimations(const BObjectList &objects);

    // Recording
    void recordObjectChanges(const BObjectList &objects);
    // One undo step from the old and new maps (laser strokes are sent, never recorded), sent to
    // the class when the board document's page is shown.
    void recordChangeLists(const BPropertiesList &oldList, const BPropertiesList &newList, bool logCounts);
    void recordObjectRemoval(const BObjectList &objects);
    void recordPropertyLists(const QString &text, const BPropertiesList &undoList,
                             const BPropertiesList &redoList);

    // Item commands
    void moveItemsInZOrder(const BObjectList &objects, bool forward, bool toEnd);
    void flipItems(const BObjectList &objects, bool vertical, const QPointF &axis);
    void addMirroredCopies(const BObjectList &objects, const QPointF &axis, bool vertical);
    // Anchor 0 top-left, 1 top-right, 2 centre, 3 bottom-left, 4 bottom-right of the object.
    void moveViewToItem(const QString &id, bool animated, int anchor, bool positionLinksOnly);

    // Input routing helpers
    bool handleKeyPress(QKeyEvent *event);
    static bool isResourceDrop(const QString &text);
    static BPropertiesList appendPeerMessage(BPropertiesList list, const QString &text);
    void processPeerMessages(const BPropertiesList &list);
    void onPeerMessage(const QString &text);
    void infiniteClone();

    // The owner of the board document, which rebuilds its pages for a received whole document.
    void setDocumentPages(DocumentPages *pages) { _documentPages = pages; }
    ObjectClipboard *clipboard() const { return _clipboard; }

    // View placement and desktop mode (viewcontroller_placement.cpp)
    void setMenus(QWidget *modernMenu, QWidget *classicMenu);
    // The part of the view the menu leaves uncovered; with full, the whole view.
    QRectF freeViewRect(bool full = false) const;
    int modernMenuHeight() const;
    int modernMenuWidth() const;
    // Desktop mode makes tool changes show or hide the layer that catches the pen over the
    // desktop; leaving it hides the layer and stops following them.
    void setDesktopInput(bool desktop);
    BImage *desktopImage() const;

    bool isPressed() const { return _pressed; }
    bool isMoved() const { return _moved; }
    void setItemDragActive(bool active) { _itemDragActive = active; }

    // Auxiliary graphics live on the scene only while they are drawn; they are never recorded.
    static bool isAuxiliaryKind(int type);

    // The teacher panel, which edits the votes placed on pages (viewcontroller_vote.cpp).
    void setTeacherForm(QObject *form);

    // Object menus: the selection menu of the modern style, created once and wired to the item
    // slots; the style switch; the application's menu widget handed to the frame.
    void setSelectionMenu();
    void setClassicMode(bool classic);
    void setSelectionMenuWidget(QObject *widget);
    SelectionMenuInterface *selectionMenu() const;
    // The modern menu's open panel height and side panel width, insets for the menu placement.
    int menuPanelHeight() const { return m_menuPanelHeight ? m_menuPanelHeight() : 0; }
    int menuPanelWidth() const { return m_menuPanelWidth ? m_menuPanelWidth() : 0; }
    void setMenuPanelExtents(std::function<int()> height, std::function<int()> width);

public slots:
    BObject *addSceneItem(QRectF rect, ToolSelection::Tools tool, bool setCreated = false,
                          int creationTime = -1);
    BObject *addSceneItem(ToolSelection::Tools tool, QRectF rect);
    void requestObjectPropertiesChanged(BObject *object = nullptr) override;
    void requestObjectPropertiesChanged(const BObjectList &objects);
    void updatePagesList() override;
    void setEraserUpdate(BPropertiesList propertiesList);
    void removeSceneObject(BObject *object);
    void setSelection(QPainterPath area);
    void clearPage();
    void itemDelete();
    void itemCut();
    void itemCopy();
    void itemPaste();
    // Puts ToolSelection's current background on the page as one undo step.
    void setBackground();
    // The theme window is not built yet; the shortcut reaches this slot.
    void showThemeWidget();
    // The grey square shown while several fingers erase.
    void hideEraserSquare();
    void itemGroup();
    void itemUnGroup();
    void itemClone();
    void itemSelectAll();
    void itemToFront();
    void itemToTop();
    void itemToBack();
    void itemToBottom();
    void itemMirroredUp();
    void itemMirroredRight();
    void itemMirroredBottom();
    void itemMirroredLeft();
    void itemReversalHorizontal();
    void itemReversalVertical();
    void itemHyperLinkClicked(QString link, int kind);
    void moveViewToPos(QPointF position, bool isAnimated = false);
    void updateDefaultBackground(bool save);
    // Editing entry points (viewcontroller_editing.cpp)
    void textEdit();
    void textEditHide();
    void editObject();
    void itemEditHyperLink();
    void showTextSearch();
    // The property browser of the one selected object, as the menus' "Properties" entry asks.
    void showPropertyBrowser();
    // Item slots behind the object menus (viewcontroller_menus.cpp, viewcontroller_styles.cpp).
    void itemLock();
    void itemMirrored();
    void itemReversal();
    void itemSetPenWidth(int width);
    void itemSetPenColor(QColor color);
    void itemSetFillColor(QColor color);
    void itemCenter();
    void itemRadius();
    void itemInscribed();
    void itemAddToResources();
    void itemReadAloud();
    void itemRecognizeHandwriting();
    void itemSmartAnimation();
    void itemReplay();
    void itemImageOcr();
    void itemImageSlice();
    void itemCopyToDocument();
    void itemPasteFromDesktop();
    void checkOsClipboard();
    void setClipboardDisabled(bool disabled);
    void toggleInfiniteClone();
    // A file at a view position; (0, 0) means the centre of the view.
    void addFileItem(QString file, QPoint pos);
    // One new page per picture, each holding its picture.
    void importedOfficePages(const QList<QImage> &pages);
    // Records a dropped picture once its background load has ended, or takes it away again
    // when the file gave no picture.
    void onImageThreadedLoaded();

    // Votes on pages (viewcontroller_vote.cpp)
    void showVoteSettings();
    void voteEditingFinished(bool accepted);

    // The menus whose screen-share indicators follow the classroom (any object with the slots
    // showScreenShareIcon() and hideScreenShareIcon()); either may be null.
    void setClassroomMenus(QObject *modernMenu, QObject *classicMenu);
    // A screen-share announcement to the class: one update whose only map is {"message": text}.
    void sendMessage(const QString &text);
    void sendMessages(const QStringList &texts);
    bool isScreenShareRunning() const { return _screenShareRunning; }

    // Classroom sync (viewcontroller_sync.cpp)
    void onDocumentUpdate(BPropertiesList propertiesList, bool isFull);
    BPropertiesList getDocumentProperties();
    // False, and the document untouched, when the list holds no page.
    bool setDocumentProperties(BPropertiesList propertiesList);
    void onFullDocumentUpdateRequest();
    void onNewDocument(BPropertiesList oldProperties);
    // After a file replaced the document: one step that describes the whole document.
    void requestFullDocumentPropertyChanged();

    // Classroom roles and the shared screen (viewcontroller_classroom.cpp)
    void startScreenShare();
    void stopScreenShare();
    void toggleScreenShare();
    void enableScreenShare();
    void disableScreenShare();
    void screenShareStopped();
    void classCreated();
    void classClosed();
    void studentRoleChanged(Tamsel::Role role);
    void studentWatchStarted();
    void studentPresentStarted();
    void remoteScreenFrameReceived(QImage frame);
    void removeScreenShareObject();

    // The classic style's context menu (viewcontroller_classic.cpp): made the object menu, shown at
    // the cursor for the selection; and an image object made the page background.
    void setClassicMenu();
    void unsetClassicMenu();
    void classicAppContextMenu(QPoint pos);
    void showClassicContextMenu();
    void setAsBackground();
    void setImageAsBackground(QString imgId);

    // View placement and desktop mode (viewcontroller_placement.cpp)
    void onResize();
    void resizeFinished();
    void updateMenuPos(bool updateSize = false);
    void updateMediaPos();
    void updateObjectParent(BObject *object);
    void setCurrentPageTo(int pageIndex);
    void desktopToolChanged();
    void takeDesktopScreen();

signals:
    void loadDocument(QString fileName);
    void setBlockUi(bool block = true);
    void documentUpdate(BPropertiesList properties, bool isFull);
    void pasteAvailable();
    void pasteNotAvailable();
    void isItemSelected(bool selected);
    void reloadDocument();
    void pressEventTriggered();
    void objectPropertiesChangedNotify();
    void objectAboutToDeletedNotify(BObjectList objects);
    void doneProcessingIncomingMessage();
    void invalidatePropertyBrowserObject(BObject *object);
    void invalidatePropertyBrowser();
    void invalidateAndHidePropertyBrowser();
    void viewResizeFinished();
    // Whether the screen is being shared, for the menus' share buttons.
    void setScreenShare(bool running);
    // The menus' "Show Property Editor": the property browser shows itself for the selection.
    void showPropertyBrowserRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void postImporterMessage(const QString &text);
    // A menu signal whose action this board does not have yet.
    void menuActionNotAvailable();

private:
    explicit ViewController(QObject *parent);
    // Connects an object menu's signals to the item slots (viewcontroller_menus.cpp).
    void wireObjectMenu(QObject *menu);
    void importOfficeDocument(const QString &path);
    BImage *dropImage(const QPointF &pos, const QString &path);
    BText *dropText(const QPointF &pos, const QString &path);
    bool scenePress(QGraphicsSceneMouseEvent *event);
    bool sceneMove(QGraphicsSceneMouseEvent *event);
    bool sceneRelease(QGraphicsSceneMouseEvent *event);
    bool sceneDoubleClick(QGraphicsSceneMouseEvent *event);
    bool sceneDrop(QGraphicsSceneDragDropEvent *event);
    bool fillShapeAt(const QPointF &scenePoint);
    void forgetObject(BObject *object);
    BObjectList clipboardSubjects(bool releaseSelection);
    void openHyperlink(const QString &link, int kind);
    void reparentEditingPanels();
    void reverseSelection(bool vertical);
    void openLink(const QString &link, bool isWebLink);
    void turnToPageIndex(int index);
    bool sendsUpdates() const;
    void sendUpdate(const BPropertiesList &maps);
    QRectF eraserSquareAt(const QPointF &point);
    void showEraserSquare(const QRectF &square);
    void cutStroke(BPath *stroke);
    void forgetEditedVotes(const BObjectList &objects);

    QGraphicsPathItem *_originCross = nullptr;
    GuardedObject _sizedItem;
    // The object the press in progress created, until its release records it once.
    GuardedObject _createdByPress;
    double _viewScale = 1.0;
    bool _pressed = false;
    bool _cloneStarted = false;
    bool _moved = false;
    bool _itemDragActive = false;
    QPointer<QObject> _officeImporter;
    DocumentPages *_documentPages = nullptr;
    ObjectClipboard *_clipboard = nullptr;
    std::unique_ptr<LineEraser> _lineEraser;
    // Lives on the page's scene, which deletes it with the page.
    QPointer<BPath> _eraserSquare;
    HyperlinkOpener *_linkOpener = nullptr;
    // Desktop mode's near-transparent layer; the page's scene deletes it with the page.
    QPointer<BImage> m_desktopImage;
    QPointer<QWidget> m_modernMenu;
    QPointer<QWidget> m_classicMenu;
    QPointer<QObject> _modernMenu;
    QPointer<QObject> _classicMenu;
    bool _screenShareRunning = false;
    // The editing panels live in the main window; the guards notice when it deletes them.
    BoardPanels::TextEditor *_textEditUi = nullptr;
    QPointer<QWidget> _textEditWidget;
    BoardPanels::HyperlinkPanel *_hyperlinkEditor = nullptr;
    QPointer<QWidget> _hyperlinkEditorWidget;
    BoardPanels::SearchPanel *_textSearch = nullptr;
    QPointer<QWidget> _textSearchWidget;
    SelectionMenuInterface *m_selectionMenu = nullptr;
    QPointer<QWidget> m_selectionMenuWidget;
    std::function<int()> m_menuPanelHeight;
    std::function<int()> m_menuPanelWidth;
    ObjectContextMenu *_objectMenu = nullptr;
    BackgroundChooser *_backgroundChooser = nullptr;
    bool _classicMenuWired = false;
    QPointer<QObject> _teacherForm;
};
