#pragma once

#include "app/mainwindow/viewer/viewingtarget.h"
#include "document/bproperties.h"
#include "document/toolselection.h"
#include "import/presentation/libopcwrapper.h"

#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QList>
#include <QMainWindow>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QThread>

class ApplicationSettingsWidget;
class AutoSaver;
class BDocument;
class BDocumentManager;
class FileExchangeManager;
class BPage;
class ClassroomOutbox;
class ClassicMenu;
class DesktopClassicMenu;
class DesktopModernMenu;
class FullScreenWidget;
class PullOutWidget;
class CustomWidget;
class FileLoadProgress;
class GraphicsView;
class MessageHubForm;
class Peer;
class Student;
class Teacher;
class StudentForm;
class TeacherForm;
class ModernMenu;
class QHBoxLayout;
class QPaintDevice;
class QProgressBar;
class QPushButton;
class QShortcut;
class SaveFileDialog;
class SaveImageDialog;
class SessionToolsDialog;

// The one top-level window of the program and the owner of its core: the board view and its
// controller, the document manager with the desktop-mode and board documents, the menus and the
// autosave timer. It carries out the commands the menus relay through the settings store.
// Its parts live in mainwindow_<aspect>.cpp: menus, modes, first show, files, export, closing.
class MainWindow : public QMainWindow, public ViewingTarget
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    QWidget *boardArea() const;
    GraphicsView *boardView() const { return m_view; }
    GraphicsView *desktopView() const { return m_desktopView; }
    BDocument *boardDocument() const;
    BDocument *currentDocument() const;
    BDocumentManager *documentManager() const override { return m_documentManager; }
    AutoSaver *autoSaver() const { return m_autoSaver; }
    QString titleBase() const { return m_titleBase; }
    bool isClassic() const { return m_classic; }
    // The classic menu bar, built on first use.
    ClassicMenu *classicMenu();
    bool isDesktop() const { return m_desktop; }
    bool isRestorePending() const { return m_restorePending; }
    bool isFullScreenMode() const { return m_fullScreen; }
    DesktopClassicMenu *desktopClassicMenu() const;
    DesktopModernMenu *desktopModernMenu() const { return m_desktopModernMenu; }
    FullScreenWidget *fullScreenWidget() const { return m_fullScreenWidget; }
    // The pull-out handle of a kind (0 session tools, 1 resource bank, 2 desktop mode, 3 classroom).
    PullOutWidget *pullOutHandle(int kind) const;

public slots:
    // Application modes (mainwindow_modes.cpp)
    void changeMode(int mode);
    void setClassicMode(bool isClassic);
    void changeAppMode(bool isDesktopMode);
    void showDesktopMode();
    void showAppMode();
    void showFullscreenMode();
    // Maximized on its screen, also where no window manager maximizes it.
    void showMaximizedOnScreen();
    void disableConnections();
    void enableConnections();

    // View and pages (mainwindow_modes.cpp)
    void setViewScale(double viewScale);
    void zoomIn();
    void zoomOut();
    void resetPageTransform();
    void onSceneTransformChanged();
    void onSceneZoomFactorChanged(double newZoom);
    void previousPage();
    void nextPage();
    void addPage();
    void updatePage();
    void updatePullOutButtonsPos();
    void updatePullOutButtonsScale();
    void toggleMenuVisibility(bool visible);
    void onDocumentModifiedChanged(bool modified);
    void onAutoSaveChanged(bool autoSave);

    // First show and checks (mainwindow_firstshow.cpp)
    void checkTempFreeSpace();
    void checkRestoreFile();
    void continueCheckRestoreFile(bool result);
    void checkIfFileToOpen();
    bool openFileOnLaunch(QString file);
    void processCommandLine();
    void showSettings();
    void onClearDocumentCache();
    void onCacheDocument(bool push);
    void onFocusIn();
    void onHideApplicationRequest();
    void macLoadFileHelper();

    // The document commands (mainwindow_files.cpp), also reached through the settings store
    void newDocument();
    void continueNewDocument(QDialogButtonBox::ButtonRole result);
    void openFileDialog();
    // A file that replaces a modified board is asked about first, as a new document is.
    void openFile(QString path, bool clearDocument = true, bool appendFile = false) override;
    void continueOpenFile(QDialogButtonBox::ButtonRole result);
    void fileLoaded(bool clearDocument);
    void fileLoadError(QString error, QString title);
    // The load window follows a long load and answers its Cancel button.
    void showLoadStep(int pages, int total);
    void fileLoadCancelled();
    void saveFileDialog();
    void saveFileDialogAccepted(QString fileName = QString());
    void saveFileDialogRejected();
    // Writes the board document; an autosave leaves the title and the remembered paths alone.
    // True when the file was written.
    bool saveFile(QString fileName, QString password = QString(), bool autosave = false);
    void continueSaveOverPartial(QDialogButtonBox::ButtonRole result);
    void quickSave();

    // The classroom (mainwindow_classroom.cpp)
    Student *student();
    Teacher *teacher();
    void showTeacherForm();
    void showStudentForm();
    void studentWantsToJoin();
    void continueStudentWantsToJoin(bool result);
    void initTeacherForm();
    void wireTeacherFormOnDemand();
    void initFileExchange();
    void connectPeer(Peer *peer);
    // What the board sends the class, decided as each change is made (created on first use).
    ClassroomOutbox *classroomOutbox();
    void connectStudent(Student *student);
    void connectTeacher(Teacher *teacher);
    void onBlockPaintingUiChanged(bool block = false);
    void onStudentBlockingChanged(bool block);
    void continueOnStudentBlockingChanged(bool result);
    void onStudentInClassChanged(bool inClass, QString className);
    void onClassLeave();
    void onUndoRequest();
    void onRedoRequest();
    void saveToSorvelBeforePromoteStudent();
    // False when the document could not be saved: the promotion then stops.
    bool saveToSorvel(QString fileName);
    void saveUndoStateBeforeStudentPromoted();
    void restoreUndoStateAfterStudentPromoted();
    void clearSavedDocumentProperties();
    // The viewer remote control's viewing mode (mainwindow_viewing.cpp); a student in a class
    // cannot enter it.
    bool startViewingMode(bool setNewDocument) override;
    void stopViewingMode(bool setNewDocument = true) override;
    // The teacher's own way out of the viewing mode (its button, the Escape key).
    void leaveViewingMode();
    bool isViewing() const { return m_viewing; }

    // Export and print (mainwindow_export.cpp)
    void savePdfFileDialog(QString filePath = QString());
    void printFileDialog(bool onlyCurrent = false);
    void exportPageFileDialog();
    void savePictureFileDialog();
    void savePictures(QString directoryPath, QString suffix, QString prefix);
    void exportPageAsImage(QString path);
    void savePptxPresentation(QString fileName = QString());

    // Closing (mainwindow_closing.cpp)
    void continueLumoraCloseEvent(bool result);

    // The class kept across a crash (mainwindow_classrecord.cpp)
    void continueReopenClass(bool result);
    void finishCloseEvent(QDialogButtonBox::ButtonRole result);
    void quitApp();

public:
    // A copy of a file being opened goes to the "backup/" folder of the settings folder.
    void backupFile(const QString &file);

signals:
    void fullDocumentUpdate();
    void documentUpdate(BPropertiesList properties, bool isFull);
    void documentSaved();
    // Once a save the user asked for through the save dialog has ended: false when the dialog
    // was cancelled or the file could not be written.
    void documentSaveFinished(bool saved);
    void requestOpenFile(QString fileName);
    void doneProcessingIncomingMessage();
    void closeRequest();
    void saveToSorvelForPromotedStudent(QString fileName);

protected:
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // construction (mainwindow.cpp)
    void buildForm();
    // The settings dialog and what it shows of the folders above it (mainwindow_firstshow.cpp).
    void prepareSettings();
    void createSettingsWidget();
    void retranslateForm();
    void createCoreObjects();
    void wireCommands();
    void restoreWindowedGeometry();
    void doneProcessing(int slotNumber);

    // the menus (mainwindow_menus.cpp): building them and what the window asks of them
    void buildMenus();
    void giveMenusDocument(BDocument *document);
    void showMenuStyle(bool classic);
    bool isModernMenuVisible() const;
    int modernMenuHeight() const;
    int modernMenuPanelHeight() const;
    int classicMenuHeight() const;
    bool isClassicMenuVisible() const;
    QWidget *classicContextMenu() const;
    void relayoutMenus();
    void lockMenus(bool locked);
    void setMenusHidden(bool hidden);

    // modes (mainwindow_modes.cpp)
    void createDesktopView();
    void takeDesktopPicture();
    void fitIntoScreen();
    void showDesktopMenu();
    void ensureDesktopClassicMenu(QWidget *parent);
    void moveOneTouchTo(QWidget *parent);
    GraphicsView *activeView() const;

    // pull-out handles (mainwindow_pullouts.cpp)
    void createPullOutHandles();
    void followPanelOverHandles(CustomWidget *panel, PullOutWidget *handle);
    void adoptResourceBank(CustomWidget *bank);
    void stackPullOutHandles();
    void createClassroomHandle();
    QList<PullOutWidget *> allPullOutHandles() const;
    void pullOutReference(int &height, int &offset) const;

    // first show (mainwindow_firstshow.cpp)
    void beginFirstShow();
    void logShownOnce();
    void runFirstShowWork();
    void offerNextRestore();
    void endRestoreOffer();
    void logScreens() const;
    void showStartupMessages();

    // files (mainwindow_files.cpp)
    void clearDocument();
    void removeAllPages(BDocument *document);
    void addFirstPage(BDocument *document);
    void setTitleFor(const QString &path);
    void showLoadProgress(const QString &path);
    void releaseLoadProgress();
    // Paints the first page of a lesson as soon as it is read whole, while the rest is read.
    void paintFirstReadPage(int position);
    // The board as it was before a load that did not come through.
    void endUnfinishedLoad();
    static BPropertiesList objectMaps(BPage *page);
    static BPropertiesList documentMaps(BDocument *document);
    void keepStateBeforeLoad();
    void restoreStateBeforeLoad();
    void finishRestore();
    void openDeclined(const QString &path);
    void notePartialLoad(const QString &path);
    bool confirmSaveOverPartial(const QString &fileName, const QString &password);
    void showOwnSaveDialog();
    bool ownSaveDialogChoice(QString &fileName, QString &password);

    // classroom (mainwindow_classroom.cpp, mainwindow_promotion.cpp, mainwindow_viewing.cpp)
    QString askNativeFileName();
    void askToKeepOwnBoard();
    void stopPeerThreads();
    void storePeerNames();
    // Asked of the peers in their own threads.
    bool isStudentInClass() const;
    bool isClassOpen() const;
    void showViewingExit(bool shown);
    void placeViewingExit();
    void openClassFromCommandLine();
    void openClassAs(const QString &teacherName, const QString &className, const QString &password);
    void rememberOpenClass(const QString &className, const QString &password);
    void forgetOpenClass();
    void offerToReopenClass();
    void updateClassroomTab();
    void toggleStudentForm();

    // export (mainwindow_export.cpp)
    QProgressBar *showProgressBar(int maximum);
    // False when nothing could be drawn on the device (a PDF that cannot be written).
    bool printPages(QPaintDevice *device, QProgressBar *bar, bool onlyCurrent, int first, int last);
    SaveImageDialog *imageDialog();
    bool writePageImage(BPage *page, const QString &fileName);

    // closing (mainwindow_closing.cpp)
    bool lumoraAboutToClose();
    void continueCloseEvent();
    void saveForClosing();
    void storeGeometry();

    // What a failed load puts back.
    struct StateBeforeLoad
    {
        QString title;
        QString lastLoadPath;
        QString lastSavePath;
        QString autoSaveLastFilePath;
        QMap<QString, QString> target;
        bool modified = false;
    };

    BPropertiesList m_keptProperties;
    QHBoxLayout *m_viewLayout = nullptr;
    QAction *m_quitAction = nullptr;
    QAction *m_englishAction = nullptr;
    QAction *m_polishAction = nullptr;
    QMenu *m_fileMenu = nullptr;
    ClassicMenu *m_classicMenu = nullptr;
    ModernMenu *m_modernMenu = nullptr;
    SessionToolsDialog *m_sessionTools = nullptr;
    GraphicsView *m_view = nullptr;
    GraphicsView *m_desktopView = nullptr;
    // Over a compositor the desktop shows through the view; without one it draws over a picture.
    bool m_desktopTranslucent = false;
    QPointer<DesktopClassicMenu> m_desktopClassicMenu;
    DesktopModernMenu *m_desktopModernMenu = nullptr;
    FullScreenWidget *m_fullScreenWidget = nullptr;
    // Kinds 1 (resource bank), 0 (session tools) and 2 (desktop mode); the classroom handle apart.
    QList<PullOutWidget *> m_pullOutHandles;
    PullOutWidget *m_classroomHandle = nullptr;
    BDocumentManager *m_documentManager = nullptr;
    SaveImageDialog *m_imageDialog = nullptr;
    QString m_titleBase;
    bool m_classic = false;
    bool m_menusLocked = false;
    bool m_fullScreen = false;
    bool m_desktop = false;
    bool m_quitAfterSave = false;
    QElapsedTimer m_startTimer;
    SaveFileDialog *m_saveDialog = nullptr;
    bool m_constructing = false;
    AutoSaver *m_autoSaver = nullptr;
    QPointer<MessageHubForm> m_messageHub;
    LibopcWrapper m_presentationWriter;
    // An autosaved document from a run that did not end is being offered back or restored.
    bool m_restorePending = false;
    // The files left behind by runs that did not end, still to be offered, and the one offered.
    QStringList m_restoreQueue;
    QString m_offeredRestore;
    bool m_restoredAny = false;
    bool m_launchFileChecked = false;
    // A file to open once the question about the modified board is answered.
    QString m_pendingOpen;
    bool m_openConfirmed = false;
    // The file the board was read from only in part; a save over it asks first.
    QString m_partialSource;
    QString m_partialSaveName;
    QString m_partialSavePassword;
    bool m_partialOverwriteConfirmed = false;
    // Set while the window closes the desktop view itself.
    bool m_closingDesktopView = false;
    FileLoadProgress *m_loadProgress = nullptr;
    QMetaObject::Connection m_firstPageWatch;
    // A load under way, whether it replaces the document, and what a failure puts back.
    bool m_loading = false;
    bool m_loadClears = true;
    StateBeforeLoad m_beforeLoad;
    QString m_loadPath;
    bool m_loadingRestore = false;
    ToolSelection::Tools m_savedTool = ToolSelection::T_NONE;
    ToolSelection::ToolParams m_savedToolParams;
    bool m_hasSavedTool = false;
    bool m_firstShow = false;
    QPointer<Student> m_student;
    QPointer<Teacher> m_teacher;
    QPointer<TeacherForm> m_teacherForm;
    QPointer<StudentForm> m_studentForm;
    // The classroom tab opens the student panel on a student's computer (mainwindow_pullouts.cpp).
    bool m_studentInClass = false;
    // The student peer last blocked the painting and has not released it since.
    bool m_studentBlocked = false;
    bool m_classroomTabIsStudents = false;
    FileExchangeManager *m_fileExchange = nullptr;
    ClassroomOutbox *m_classroomOutbox = nullptr;
    // The teacher peer's id, known before its thread runs; the id a reopened class had.
    QString m_teacherId;
    QString m_teacherIdToReuse;
    QPointer<ApplicationSettingsWidget> m_settingsWidget;
    QThread m_studentThread;
    QThread m_teacherThread;
    // What waits for the document to be saved first (saveToSorvel).
    enum class SaveFirst { Promotion, Join, OwnBoard };
    SaveFirst m_saveFirstFor = SaveFirst::Promotion;
    // The teacher's document kept while a student presents, and whether it was modified.
    BPropertiesList m_savedDocument;
    bool m_savedDocumentModified = false;
    // The tool put aside while painting is blocked; -1 when none.
    int m_blockSavedTool = -1;
    // The viewing mode of the remote control, and the teacher's way out of it.
    bool m_viewing = false;
    QPushButton *m_viewingExit = nullptr;
    QShortcut *m_viewingExitKey = nullptr;
    // The document index shown (0 desktop mode, 1 board); -1 until the first changeMode.
    int m_mode = -1;
};
