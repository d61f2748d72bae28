#pragma once

#include <QList>
#include <QWidget>

class CustomWidget;
class EditMenuEntry;
class QHBoxLayout;
class QVBoxLayout;

// The selection menu's long action list: a frameless window with a header (back, delete) and
// one row per action; only the rows that fit the selected objects are shown, and "Order"
// switches the list to the four stacking-order rows. A row click is only reported.
class EditMenu : public QWidget
{
    Q_OBJECT

public:
    enum MenuEntry {
        ME_INVALID = 0,
        ME_COPY = 1,
        ME_CUT = 2,
        ME_CLONEITEM = 3,
        ME_INFINITECLONE = 4,
        ME_MIRRORED = 5,
        ME_REVERSAL = 6,
        ME_LOCK = 7,
        ME_ADDTORESOURCES = 8,
        ME_EDITHYPERLINK = 9,
        ME_REPLAY = 10,
        ME_CENTER = 11,
        ME_RADIUS = 12,
        ME_INSCRIBED = 13,
        ME_READALOUD = 14,
        ME_GROUP = 15,
        ME_UNGROUP = 16,
        ME_EXPORTIMAGE = 17,
        ME_SETASBACKGROUND = 18,
        ME_ITEM_TO_FRONT = 19,
        ME_ITEM_TO_BACK = 20,
        ME_ITEM_TO_TOP = 21,
        ME_ITEM_TO_BOTTOM = 22,
        ME_SMART_ANIMATION = 23,
        ME_COPY_TO_DOCUMENT = 24,
        ME_HANDWRITING = 25,
        ME_SHOWPROPERTYBROWSER = 26,
        ME_IMAGE_OCR = 27,
        ME_IMAGE_SLICE = 28
    };
    Q_ENUM(MenuEntry)

    explicit EditMenu(QWidget *parent = nullptr);

    void updateEntries(const QList<int> &types);
    void setOrderMode(bool on);
    bool isOrderMode() const { return m_orderMode; }
    QList<int> lastTypes() const { return m_lastTypes; }
    EditMenuEntry *addEntry(const QString &iconPath, const QString &caption, MenuEntry id);
    void alignHeader();
    // Lowers the rows when the list would be taller than the room it has (pixels).
    void fitInto(int room);

    // The row with this caption as written in the list (untranslated), or null.
    EditMenuEntry *entry(const QString &caption) const;
    QList<EditMenuEntry *> entries() const;
    CustomWidget *deleteButton() const { return m_buttonDelete; }
    CustomWidget *backButton() const { return m_buttonMore; }

signals:
    void clickedMenu(EditMenu::MenuEntry id);
    void deleteItemRequest();
    void backToSelectionMenu();

private slots:
    void itemClicked(EditMenu::MenuEntry id);
    void updateScale();

private:
    void buildForm();
    void applyStartState(int n, int type);
    void applyTypeRules(int type, int n);
    void setShown(EditMenuEntry *row, bool shown);

    QVBoxLayout *m_verticalLayout = nullptr;
    QHBoxLayout *m_headerLayout = nullptr;
    CustomWidget *m_buttonMore = nullptr;
    CustomWidget *m_buttonDelete = nullptr;
    CustomWidget *m_mainWidget = nullptr;
    QVBoxLayout *m_mainWidgetLayout = nullptr;
    QList<int> m_lastTypes;
    bool m_orderMode = false;
    EditMenuEntry *m_order = nullptr;
    EditMenuEntry *m_editHyperlink = nullptr;
    EditMenuEntry *m_lock = nullptr;
    EditMenuEntry *m_replay = nullptr;
    EditMenuEntry *m_cut = nullptr;
    EditMenuEntry *m_clone = nullptr;
    EditMenuEntry *m_flip = nullptr;
    EditMenuEntry *m_mirrored = nullptr;
    EditMenuEntry *m_export = nullptr;
    EditMenuEntry *m_setAsBackground = nullptr;
    EditMenuEntry *m_animation = nullptr;
    EditMenuEntry *m_copy = nullptr;
    EditMenuEntry *m_infiniteClone = nullptr;
    EditMenuEntry *m_copyToDocument = nullptr;
    EditMenuEntry *m_group = nullptr;
    EditMenuEntry *m_ungroup = nullptr;
    EditMenuEntry *m_addToResources = nullptr;
    EditMenuEntry *m_centre = nullptr;
    EditMenuEntry *m_radius = nullptr;
    EditMenuEntry *m_readAloud = nullptr;
    EditMenuEntry *m_inscribed = nullptr;
    EditMenuEntry *m_toBack = nullptr;
    EditMenuEntry *m_toBottom = nullptr;
    EditMenuEntry *m_toFront = nullptr;
    EditMenuEntry *m_toTop = nullptr;
    EditMenuEntry *m_handwriting = nullptr;
    EditMenuEntry *m_propertyEditor = nullptr;
    EditMenuEntry *m_imageOcr = nullptr;
    EditMenuEntry *m_imageSlice = nullptr;
};
