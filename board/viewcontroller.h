#pragma once

#include "board/tamsel.h"
#include "board/viewcontrollerbase.h"
#include "document/bsmartanimation.h"
#include "document/toolselection.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QLineF>
#include <QList>
#include <QPainterPath>
#include <QPoint>
#include <QPointer>
#include <QRectF>
#include <QSet>
#include <QVector>

#include <functional>
#include <utility>

class BackgroundChooser;
class BDocument;
class DocumentPages;
class ObjectClipboard;
class QGraphicsItem;
class BImage;
class HandwritingReader;
class BPath;
class BText;
class LineEraser;
class MindMap;
class MindMapManager;
class ObjectContextMenu;
class HyperlinkOpener;
class TextSpeaker;
class ScreenShareServer;
class MandalaCanvas;
class QGraphicsObject;
namespace RichObjectHook {
class Dialogs;
} // namespace RichObjectHook
namespace BoardPanels {
class HyperlinkPanel;
class SearchPanel;
} // namespace BoardPanels
namespace MindMapHook {
class Maps;
} // namespace MindMapHook
namespace AnnoscriptHook {
class Service;
} // namespace AnnoscriptHook
class QGraphicsSceneDragDropEvent;
class QGraphicsSceneMouseEvent;
class QGraphicsView;
class SplitScreenController;
class QKeyEvent;
class QPainter;
class QTransform;
class QWidget;
class SelectionMenuInterface;
class MultiClickInput;
namespace AnimationHook {
class PageReplay;
} // namespace AnimationHook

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
    Selection *selection() override;
    bool gesturesAllowed() const override { return true; }
    void onLockPropertyChange(BObject *object, bool toLock) override;
    void arbitraryPropertiesChanged(const BPropertiesList &props) override;
    bool selectAt(const QPointF &scenePoint) override;
    void hideEraserSquare() override;

    // Binding: the document whose current page is shown.
    void setBoardDocument(BDocument *document);

    // Object creation
    void addObject(BObject *object);
    void addObjects(const BObjectList &objects);
    void addObjectUnselected(QObject *owner);
    void relockPageObjects();
    QPointF visibleTopLeft() const;

    // Files dropped or inserted: a text of one or more "file:///" URLs, or one file.
    void addDroppedFiles(const QPointF &pos, const QString &text);
    BObject *addDropItem(const QPointF &pos, const QString &text);
    // Gives the Office import window the controller's parent widget again.
    void reparentToolWidgets();

    // Item commands
    void moveItemsInZOrder(const BObjectList &objects, bool forward, bool toEnd);
    void flipItems(const BObjectList &objects, bool vertical, const QPointF &axis);
    void addMirroredCopies(const BObjectList &objects, const QPointF &axis, bool vertical);

    // Input routing helpers
    bool handleKeyPress(QKeyEvent *event);
    static bool isResourceDrop(const QString &text);
    // A remote source's item (its four-letter id, ">" and its address) dropped at the point: it is
    // downloaded under a progress box and then inserted there.
    void loadDroppedResource(const QString &text, const QPointF &at);
    // Objects just placed on the page, recorded as one step.
    void recordAddedObjects(const BObjectList &objects);
    static BPropertiesList appendPeerMessage(BPropertiesList list, const QString &text);
    void processPeerMessages(const BPropertiesList &list);
    void onPeerMessage(const QString &text);

    // The owner of the board document, which rebuilds its pages for a received whole document.
    void setDocumentPages(DocumentPages *pages) { _documentPages = pages; }
    ObjectClipboard *clipboard() const { return _clipboard; }

    // View placement and desktop mode (viewcontroller_placement.cpp)
    void setMenus(QWidget *modernMenu, QWidget *classicMenu);
    // The part of the view the menu leaves uncovered; with full, the whole view.
    QRectF freeViewRect(bool full = false) const;
    QRectF freeBoardRect() const override { return freeViewRect(); }
    int modernMenuHeight() const;
    int modernMenuWidth() const;
    // Desktop mode makes tool changes show or hide the layer that catches the pen over the
    // desktop; leaving it hides the layer and stops following them.
    void setDesktopInput(bool desktop);
    BImage *desktopImage() const;

    // Object export: the picture of an object (an image's own pixels; any other object as the
    // board shows it, at its size there, on transparent or white) written to a picture file or
    // a one-page PDF. False when nothing was written.
    bool exportObject(BObject *object, const QString &name, bool transparent);
    QImage objectPicture(BObject *object, bool transparent);
    // The name the export dialog gives: the chosen file with the selected filter's extension.
    static QString exportFileName(const QString &chosen, const QString &filter);
    // Paints an object and everything it holds through its scene transform and then transform.
    void paintObject(QPainter *painter, BObject *object, const QTransform &transform);
    void paintItem(QPainter *painter, QGraphicsItem *item, const QTransform &transform);

    // Split screen: two boards of their own over the main window, made at the first start.
    SplitScreenController *splitScreen() const { return _splitScreen; }
    void deleteSplitScreen();

    using ViewControllerBase::addSceneItem;
    void removeObjects(const BObjectList &objects) override;

    // The teacher panel, which edits the votes placed on pages (viewcontroller_vote.cpp).
    void setTeacherForm(QObject *form);
    // Builds the teacher panel when a vote is opened before the panel exists; the builder gives
    // the panel to setTeacherForm.
    void setTeacherFormBuilder(std::function<void()> builder) { _teacherFormBuilder = std::move(builder); }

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
    // A tool window made by a show slot, or null before its first request.
    QWidget *toolWindow(const QString &name) const;

    // Multi-click entries (viewcontroller_multiclick.cpp): the item, made on first use with the
    // controller as parent; null when no multi-click kind is built in.
    MultiClickInput *multiClick();
    bool isMultiClickActive() const;
    bool multiClickTouch(Qt::TouchPointState state, const QPointF &scenePoint) override;
    // The replay that classroom animation actions build; null when there is none.
    AnimationHook::PageReplay *classroomReplay() const;

    // Mind maps (viewcontroller_mindmap.cpp): their registry, made on first use; null when no
    // mind-map code is built in.
    MindMapManager *mindMapManager();
    void restoreMindMaps(const BPropertiesList &maps) override;
    void detachMindMapNode(BObject *node) override;

public slots:
    BObject *addSceneItem(ToolSelection::Tools tool, QRectF rect);
    void updatePagesList() override;
    void setEraserUpdate(BPropertiesList propertiesList);
    void startSplitScreen();
    void itemDelete();
    void itemCut();
    void itemCopy();
    void itemPaste();
    // Puts ToolSelection's current background on the page as one undo step.
    void setBackground();
    // The theme window is not built yet; the shortcut reaches this slot.
    void showThemeWidget();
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
    // Saves the first selected object; an empty name asks for one with a save dialog.
    void itemExport();
    void itemExport(QString saveName);
    void updateDefaultBackground(bool save);
    // Editing entry points (viewcontroller_editing.cpp)
    void textEdit();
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
    // Speaks a text handed over by a tool (the teaching clock's answer); the speech layer
    // above the board sets the speaker.
    void readAloud(const QString &text);
    // The selected strokes read as handwriting; the text arrives in textRecognized
    // (viewcontroller_recognition.cpp).
    void itemRecognizeHandwriting();
    // A text read from handwriting becomes a text object where the strokes began.
    void textRecognized(QString text);
    // Charts and mind maps drawn by hand (viewcontroller_annoscript.cpp): the strokes of the chart
    // tools go to the recognisers' service, bound on the first call (null when none is built in),
    // whose results reach the current page.
    AnnoscriptHook::Service *getAnnoscript();
    void doAnnoscriptDetection(QPainterPath path, int creationTime, BPath *item);
    void onAnnoscriptrecognitionFinished(BObjectList objectsToAdd, BObjectList objectsToRemove);
    void onAnnoscriptProcessAuxilaryObjects(BObjectList objectsToAdd, BObjectList objectsToRemove);
    void onAnnoscriptDescriptionTimerTimeout();
    // The chart tool panel, made at its first request.
    void showAnnoscript();
    // The note of the one selected flow-chart shape opens for typing.
    void addNoteToFlowChartShape();
    // Object effects and page replay (viewcontroller_animation.cpp). The effect form of the
    // selection; a replay of the selected objects or of the whole page with its control bar.
    void itemSmartAnimation();
    void itemReplay();
    void showPageReplay();
    // An animation action of the class: the replay built, driven and closed in step with the
    // teacher's bar, or an effect change of named objects.
    void onAnimationAction(QString action, QString value, BPropertiesList properties);
    // An effect change of the objects (ids joined with ";") to the settings of the value text, as an
    // undo step of its own; previous holds each object's settings before the change.
    void addSmartAnimationUndo(QString objects, QString values, QStringList previous = QStringList());
    void cleanupAnimation();
    void clearPageReplay();
    // Multi-click entries (viewcontroller_multiclick.cpp)
    void startMultiClickAdd(ToolSelection::Tools type, QPointF pos);
    void finishMultiClickAdd();
    void itemImageOcr();
    void itemImageSlice();
    // The slicer's polygons (scene coordinates) cut the one selected image into pieces, each a
    // new image object, the rest of the picture one more; the cut is one undo step.
    void onImageSlices(QVector<QPainterPath> slices, bool move);
    void itemCopyToDocument();
    void itemPasteFromDesktop();
    void checkOsClipboard();
    void setClipboardDisabled(bool disabled);
    void toggleInfiniteClone();
    // A file at a view position; (0, 0) means the centre of the view.
    void addFileItem(QString file, QPoint pos);
    // One new page per picture, each holding its picture.
    void importedOfficePages(const QList<QImage> &pages);
    // One new page holding the picture of the file, which is read at once (the importer removes
    // it next); its encoded bytes become the page's picture as they are.
    void importedOfficePageFile(const QString &path);
    // An import that did not finish: the pages it brought go again, as one step to undo.
    void withdrawImportedPages();
    // Records a dropped picture once its background load has ended, or takes it away again
    // when the file gave no picture.
    void onImageThreadedLoaded();

    // Mind maps (viewcontroller_mindmap.cpp)
    MindMap *createMindMap(QString id, QString pageId);
    void recordMindMapChange(MindMap *map);
    void editMindMap();
    void selectMindMap();

    // Votes on pages (viewcontroller_vote.cpp)
    void showVoteSettings();
    void voteEditingFinished(bool accepted);

    // Tables, charts and coordinate systems (viewcontroller_richobjects.cpp). The table dialog's
    // choice comes back to createTable; the chart dialog applies its record itself.
    void showTable();
    void createTable();
    void showChart();
    void chartEdit(BObject *object);
    // Type 0: a 2D system with the x and y intervals; any other type: a 3D one.
    void addCoordinateItem(int type, int scaleX, int scaleY, int scaleZ);

    // The menus whose screen-share indicators follow the classroom (any object with the slots
    // showScreenShareIcon() and hideScreenShareIcon()); either may be null.
    void setClassroomMenus(QObject *modernMenu, QObject *classicMenu);
    // A screen-share announcement to the class: one update whose only map is {"message": text}.
    void sendMessage(const QString &text);
    void sendMessages(const QStringList &texts);
    bool isScreenShareRunning() const;
    // Whether the menus' screen-share indicators are shown now: a menu built later shows the same.
    bool isScreenShareOffered() const { return _screenShareOffered; }
    // The screen-share server, made on first use; null when no media layer can share.
    ScreenShareServer *screenShareServer();
    // The media address of a start announcement, or empty unless it names an IPv4 address and
    // port, or the HTTP stream's address of a unicast IPv4 address.
    static QString sharedScreenAddress(const QString &message);
    // A received start or stop announcement opens or removes the viewer of the shared screen.
    void onScreenShareMessage(const QString &text);
    // While this board shares its screen, a whole board it sends ends with the announcement.
    void appendScreenShareAnnouncement(BPropertiesList &list);
    // A class runs: the teacher's is open, or this board's student has joined one. Peers hear the
    // board only then; a student who joins later asks for the whole document.
    bool isClassRunning() const { return _classRunning; }
    void setClassRunning(bool running) { _classRunning = running; }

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
    // The own role of this computer's student.
    void studentRoleChanged(Tamsel::Role role);
    // On the teacher's computer: the role the teacher gave one student. The teacher's share gives
    // way only while a student's board is shown to the class.
    void classStudentRoleChanged(Tamsel::Role role, const QString &studentId);
    void studentWatchStarted();
    void studentPresentStarted();
    void remoteScreenFrameReceived(QImage frame);
    void removeScreenShareObject();
    // A student in a class sees the whole of the board the teacher sends, whatever its own screen.
    void setFollowingTeacher(bool following);
    // While held, what the class sends this board waits, in the order it came, and is applied
    // once the last hold ends: the board stays the user's own while they are asked about it.
    void holdIncomingChanges();
    void releaseIncomingChanges();
    bool isHoldingIncomingChanges() const { return _incomingHolds > 0; }
    // Applies a change the class sent at once, or after the hold.
    void applyIncoming(std::function<void()> change);
    bool isFollowingTeacher() const { return _followingTeacher; }
    void showWholePeerBoard();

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

    // Tool windows over the board (viewcontroller_toolwindows.cpp): each is made at its first
    // request with the controller's parent widget and shown again on every later one.
    void showBlackScreen();
    void showShade();
    void showSpotlight();
    void showClock();
    void showScreenWrap();
    void showScreenshot();
    void showCalendar();
    // The count-down timer, and the teaching clock whose answer is read aloud.
    void showTimer();
    void showTeachingClock();
    // The process-wide on-screen keyboard, as the keyboard mode offers it.
    void showKeyboard();
    void showSTTWidget();
    // The magnifier over the whole main window, its lens on the board view.
    void showMagnifier();
    void updateMagniferSize();
    // The board-in-board notebook: made hidden once, shown on request.
    void initBoardInBoard();
    void showBoardInBoard();
    // A picture of the screen becomes a new image at the page origin, the only selected object.
    void addScreenshot(QImage image);
    // A new web browser window on every request, opened on the address when one is given; its
    // page comes back as a picture (addScreenshot) or as a link object that reopens it.
    void showWebView(QString url);
    void addWebPageObjectLink(QString url);
    // The function plotter over the whole main window; the graph it hands back lands on the page
    // 300 units wide, centred in the view.
    void showFunctionPlot();
    void createImage(QPixmap &image);
    // The math tools over the board (viewcontroller_mathwindows.cpp): the calculator types its
    // display as a text at the viewport centre, the coordinate dialog adds a coordinate system,
    // and formula recognition lays its formula pictures out from the board's top-left corner.
    void showCalculator();
    void showCoordinateWindow();
    void showFormulaRecognition();
    void addTextItem(QString text);
    void inserScreeens(QList<QImage> screens);
    // The geometry instruments (viewcontroller_instruments.cpp): each made at its first show, kept,
    // stacked under the modern menu; what they draw comes back in global screen coordinates.
    void showRuler(QPoint pos = QPoint());
    void hideRuler();
    void showTriangleSquare(QPoint pos = QPoint());
    void hideTriangleSquare();
    void showSetSquare();
    void showCompass(QPoint pos = QPoint());
    void hideCompass();
    void showProtractor(QPoint pos = QPoint());
    void hideProtractor();
    void showGeoProtractor(QPoint pos = QPoint());
    void hideGeoProtractor();
    void showProtractorToggleable(QPoint pos = QPoint());
    void hideProtractorToggleable();
    void createLine(QLineF line);
    void createArc(QRectF rect, double startAngle, double spanAngle);
    void createPie(QRectF rect, double startAngle, double spanAngle);
    void createAngle(QList<QLineF> lines, bool asSeparate = false);
    // The mandala tool (viewcontroller_mandala.cpp): made at its first start and kept; while it
    // runs the page's objects are hidden and the view is reset, and its drawing becomes one page
    // object (a stroke, or a group of them) when it ends.
    void startMandala();
    void showMandalaSettings();
    void onMandalaFinished();
    MandalaCanvas *mandala() const;
    QWidget *mandalaSettings() const;
    bool isMandalaRunning() const;

signals:
    void loadDocument(QString fileName);
    // Without an argument it unblocks: the replay bar's closing is connected to that form.
    void setBlockUi(bool block = false);
    void animationAction(QString action, QString value = QString(),
                         BPropertiesList animation = BPropertiesList());
    void documentUpdate(BPropertiesList properties, bool isFull);
    void pasteAvailable();
    void pasteNotAvailable();
    void reloadDocument();
    void pressEventTriggered();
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
    void publish(const BPropertiesList &maps, bool changesDocument) override;
    void pressStarted() override;
    bool selectsWithoutTool() const override;
    bool makesRegisteredKinds() const override { return true; }
    bool multiClickPress(const QPointF &scenePoint) override;
    bool isSizingItem() const override { return !_sizedItem.isNull(); }
    void finishSizingItem() override { _sizedItem.clear(); }
    void forgetObject(BObject *object) override;
    void showEraserSquare(const QRectF &square) override;
    void pageLeaving() override;
    void pageShown() override;
    // The page the document readied while idle gets its board picture ahead of a turn to it.
    void readyNextPagePicture();
    void viewTaken() override;
    void openHyperlink(const QString &link, int kind) override;
    bool webLinksOpenDesktop() const override { return true; }
    void openDocumentLink(const QString &link) override;
    void addRecordedStates(const BObjectList &objects, BPropertiesList &oldList,
                           BPropertiesList &newList) override;
    BPath *createChartStroke(int tool, const QPointF &start) override;

private slots:
    void postImporterMessage(const QString &text);
    void onResourceDownloaded(const QString &fileName, bool ok);
    void onResourceDownloadFailed();
    void cancelResourceDownload();
    // A menu signal whose action this board does not have yet.
    void menuActionNotAvailable();

private:
    // After a load: the step of the file's objects with its maps made later; false when not so.
    bool recordLoadLater(BDocument *document, const QList<BPage *> &pages);
    explicit ViewController(QObject *parent);
    void addMandalaDrawing(MandalaCanvas &canvas, const QTransform &seen);
    // Connects an object menu's signals to the item slots (viewcontroller_menus.cpp).
    void wireObjectMenu(QObject *menu);
    void importOfficeDocument(const QString &path);
    void disconnectResourceDownload();
    void removeDownloadProgress();
    // A page at the end of the document holding a picture of the size, encoded as the text.
    void addImportedPage(const QSize &size, const QString &pictureText);
    BImage *dropImage(const QPointF &pos, const QString &path);
    // A video or sound file, played at once; null, with a message, when it does not open.
    BObject *dropMedia(const QPointF &pos, const QString &path);
    BText *dropText(const QPointF &pos, const QString &path);
    bool sceneDoubleClick(QGraphicsSceneMouseEvent *event);
    bool sceneDrop(QGraphicsSceneDragDropEvent *event);
    BObjectList clipboardSubjects(bool releaseSelection);
    void reparentEditingPanels();
    void reverseSelection(bool vertical);
    bool sendsUpdates() const;
    void sendUpdate(const BPropertiesList &maps);
    static bool writePdf(const QImage &picture, const QString &name);
    void forgetEditedVotes(const BObjectList &objects);
    RichObjectHook::Dialogs *richObjectDialogs();
    void wireToolWindows();
    QWidget *makeToolWindow(const QString &name);
    QWidget *openToolWindow(const QString &name);
    void openTextSource(const QString &name);
    void connectInstruments();
    QWidget *instrumentParent() const;
    QWidget *instrument(QPointer<QWidget> &slot, int mathTool);
    void showInstrument(QWidget *window, const QPoint &pos);
    void reparentInstruments();
    QPointF globalToScene(const QPointF &point) const;
    MindMapHook::Maps *mindMaps();

    GuardedObject _sizedItem;
    QPointer<QObject> _officeImporter;
    // The remote item being downloaded: its source, its address, the file it arrives in, where it
    // was dropped and the box showing its progress.
    QPointer<QObject> _downloadSource;
    QString _downloadItem;
    QString _downloadPath;
    QPointF _dropPosition;
    QPointer<QWidget> _downloadBox;
    // The handwriting reader, made on first use with this controller as parent.
    HandwritingReader *_handwriting = nullptr;
    HandwritingReader *handwritingReader();
    // The pages the import under way has brought, and the page shown before it began.
    QStringList _importedPageIds;
    QString _pageBeforeImport;
    DocumentPages *_documentPages = nullptr;
    ObjectClipboard *_clipboard = nullptr;
    // The table and chart dialogs, made at their first use; a child of the controller.
    RichObjectHook::Dialogs *m_richObjectDialogs = nullptr;
    // Lives on the page's scene, which deletes it with the page.
    QPointer<BPath> _eraserSquare;
    // Desktop mode's near-transparent layer; the page's scene deletes it with the page.
    QPointer<BImage> m_desktopImage;
    QPointer<QWidget> m_modernMenu;
    QPointer<QWidget> m_classicMenu;
    SplitScreenController *_splitScreen = nullptr;
    QPointer<QObject> _modernMenu;
    QPointer<QObject> _classicMenu;
    ScreenShareServer *_screenShare = nullptr;
    bool _screenShareOffered = false;
    bool _classRunning = false;
    // The students whose board the class sees, as the teacher set them.
    QSet<QString> _presentingStudents;
    int _incomingHolds = 0;
    QList<std::function<void()>> _heldIncoming;
    bool _followingTeacher = false;
    // The editing panels live in the main window; the guards notice when it deletes them.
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
    std::function<void()> _teacherFormBuilder;
    QHash<QString, QPointer<QWidget>> m_toolWindows;
    // Made at the first text to read aloud; a child of the controller.
    TextSpeaker *m_speaker = nullptr;
    MandalaCanvas *m_mandala = nullptr;
    // Guards m_mandala: a page's scene deletes the items still in it.
    QPointer<QGraphicsObject> m_mandalaItem;
    QPointer<QWidget> m_mandalaSettings;
    QObject *m_formulaRecognition = nullptr;
    // Guarded: the window that owns them may go first.
    QPointer<QWidget> m_ruler;
    QPointer<QWidget> m_triangleSquare;
    QPointer<QWidget> m_setSquare;
    QPointer<QWidget> m_compass;
    QPointer<QWidget> m_protractor;
    QPointer<QWidget> m_geoProtractor;
    QPointer<QWidget> m_protractorToggleable;
    MindMapHook::Maps *m_mindMaps = nullptr;
    AnnoscriptHook::Service *m_annoscript = nullptr;
    // The item may go with the scene it is on; the guard tells.
    MultiClickInput *m_multiClick = nullptr;
    QPointer<QObject> m_multiClickObject;
    MultiClickInput *liveMultiClick() const;
    AnimationHook::PageReplay *m_classroomReplay = nullptr;
    // Null once the classroom replay has deleted itself.
    QPointer<QObject> m_classroomReplayObject;
    // The replay and its bar for the teacher: of these objects (all the page's when empty).
    void openReplay(const QStringList &objectIds, bool ofSelection);
    void placeReplayBar(QWidget *bar);
    void deleteClassroomReplay();
    void applyObjectEffects(const QString &value);
    BObject *findEffectObject(const QString &id) const;
    void addMultiClickLines();
    // While an entry is active the scene's mouse input goes to the multi-click item alone.
    bool routeToMultiClick(QEvent *event);
};
