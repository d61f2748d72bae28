#pragma once

#include "document/bproperties.h"
#include "widgets/customwidget.h"

#include <QPointer>
#include <QSet>

#include "document/bdocument.h"
class BPage;
class CustomCheckBox;
class CustomPageWidget;
class PageContainer;
class QFrame;
class QLabel;
class QScrollArea;
class QTimer;

class BoardController;

// A page change made as part of a sorter's step: while it lasts the document records no undo
// step of its own and the class hears nothing of it; the step says what changed.
class PagesDialogQuietStep
{
public:
    explicit PagesDialogQuietStep(BDocument *document);
    ~PagesDialogQuietStep();
    PagesDialogQuietStep(const PagesDialogQuietStep &) = delete;
    PagesDialogQuietStep &operator=(const PagesDialogQuietStep &) = delete;

private:
    BDocument *m_document;
    BoardController *m_board;
    bool m_wasSuppressed = false;
};

// The page sorter: one tile per page under the names of the page groups (made as it comes on
// screen). The teacher goes to a
// page, adds, duplicates, drags and removes pages; each change is an undo step on the document
// and a documentUpdate for the classroom.
class PagesDialog : public CustomWidget
{
    Q_OBJECT

public:
    explicit PagesDialog(QWidget *parent = nullptr);

    void setDocument(BDocument *document);
    BDocument *document() const { return m_document; }
    void watchPagesListUpdates(QObject *controller);

    // The tiles on screen, in page order.
    QList<CustomPageWidget *> tiles() const;
    // Scrolls the page at index into view and gives its tile.
    CustomPageWidget *showTile(int index);
    PageContainer *container() const { return m_container; }
    QScrollArea *scrollArea() const { return m_scrollArea; }
    bool isRemoveMode() const { return m_removeMode; }
    QString currentPageId() const { return m_currentPageId; }

public slots:
    void showPages();
    void nextPage();
    void prevPage();
    void addGroup(QString name);
    void changeGroupName(QString oldName, QString newName);
    void updatePageWidgets(int fromIndex = 0, int toIndex = 0);
    void clearDialog();
    void onLumoraPageUpdated();
    void initPages();
    BPage *addEmptyPage(bool suppressUndoCreation = false);

signals:
    void currentIndexChanged(int pageNumber);
    void pagesCountChanged(int count);
    void documentUpdate(BPropertiesList properties, bool isFull);

private slots:
    void updateAfterAdded(int pos);
    void updateAfterRemoved(int pos);
    void updateAfterRemoved(QString id);
    void updateAfterMoved(int from, int to);
    void duplicatePage();
    void selectedChanged();
    void selectPage(QString id);
    void remove();
    void removeAccepted();
    void removeCanceled();
    void selectAllPages();
    void itemsPosChanged(int from, int to);
    void draggedItem();
    void mouseLeftItem();
    void movedItem();
    void groupChanged(CustomPageWidget *w, QString group);
    void moveWidgetUp();
    void moveWidgetDown();
    void updateScale();
    void scrollToCurrentPage();
    void commitGroupChange();

private:
    void buildForm();
    void buildFooter();
    void connectDocument(bool on);
    void buildTiles();
    void createTile(int index);
    // Gives a tile made as it came on screen what the page and the dialog's state show.
    void dressTile(CustomPageWidget *tile, int index);
    void keepRemoveMark(CustomPageWidget *tile);
    void refreshThumbnail(CustomPageWidget *tile);
    void scrollToPage(int index);
    // The previews of pages are made when their tiles are on screen (BPage::isPreviewDue): a
    // moment after what made them due, one tile at a time, so a page turn paints its page first
    // and the board answers in between.
    void scheduleDuePreviews();
    void makeDuePreview();
    void showRemoveControls(bool on);
    void pushPageMove(const BPropertiesList &oldList);

    QPointer<BDocument> m_document;
    QPointer<QObject> m_controller;
    bool m_removeMode = false;
    bool m_moveClick = false;
    QString m_currentPageId;
    // The pages marked for removal, on screen or not.
    QSet<QString> m_removeMarks;
    double m_scale = 1.0;
    // A drag that changed a page's group is recorded with the move it may still make.
    BPropertiesList m_pendingGroupChange;
    bool m_groupChangePending = false;
    QTimer *m_dueTimer = nullptr;

    CustomWidget *m_header = nullptr;
    QLabel *m_headerLabel = nullptr;
    QScrollArea *m_scrollArea = nullptr;
    CustomWidget *m_scrollContent = nullptr;
    PageContainer *m_container = nullptr;
    CustomWidget *m_footer = nullptr;
    QFrame *m_selectFrame = nullptr;
    CustomWidget *m_cancelRemove = nullptr;
    CustomCheckBox *m_selectAll = nullptr;
    CustomWidget *m_acceptRemove = nullptr;
    CustomWidget *m_removeButton = nullptr;
};
