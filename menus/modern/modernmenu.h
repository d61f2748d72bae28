#pragma once

#include "menus/modern/modernmenupos.h"
#include "widgets/customwidget.h"

#include <QPointer>

#include <functional>

class BDocument;
class ModernMenuEdit;
class ModernMenuNavigation;
class ModernMenuPage;
class ModernMenuTools;
class PagesDialog;
class QGridLayout;
class ToolSelection;

// The tool bar of the modern style: one strip docked at an edge of its parent holding the
// navigation, tools, edit and page panels. It places itself and the page sorter, moves between
// the edges, locks its buttons while the UI is blocked and hands the document to its panels.
class ModernMenu : public CustomWidget
{
    Q_OBJECT

public:
    // kind: 0 the main window's menu, 1 a split-screen half's (no navigation panel).
    ModernMenu(QWidget *parent, int kind, ModernMenuPos position, ToolSelection *toolSelection);

    void updateMenu();
    void setUiLocked(bool locked);
    void lockButtons();
    void unlockButtons();
    bool isHorizontal() const;
    void watchPagesListUpdates(QObject *controller);
    void setDocument(BDocument *document);
    void setToolSelection(ToolSelection *selection);
    ModernMenuPos position() const { return m_position; }
    int openedPanelHeight() const;
    // The band above (below) a bottom (top) strip that its tallest tool pop-up takes with its
    // colour row: the edge tabs stand clear of it, so that no pop-up lies over them.
    int toolPopupBand() const;
    int kind() const { return m_kind; }

    PagesDialog *pagesDialog() const { return m_pagesDialog; }
    // The resource bank lives in a higher folder; it registers how it is made. The menu builds it
    // on the first call (null when none is registered); builtResourceBankDialog() does not build it.
    using PanelFactory = std::function<CustomWidget *(QWidget *parent)>;
    static void setResourceBankFactory(const PanelFactory &factory);
    CustomWidget *resourceBankDialog();
    CustomWidget *builtResourceBankDialog() const { return m_resourceBank; }
    // The session tools panel lives above the menus; its owner hands it in for the navigation.
    void setSessionToolsDialog(CustomWidget *dialog);
    CustomWidget *sessionToolsDialog() const { return m_sessionTools; }
    ModernMenuNavigation *navigationPanel() const { return m_navigation; }
    ModernMenuTools *toolsPanel() const { return m_tools; }
    ModernMenuEdit *editPanel() const { return m_edit; }
    ModernMenuPage *pagePanel() const { return m_page; }
    // The thickness of the strip for an edge at the current scale and caption setting.
    static int thickness(ModernMenuPos position);

public slots:
    void moveMenu();
    void moveMenuTo(ModernMenuPos position);
    void showScreenShareIcon();
    void hideScreenShareIcon();
    void updateScale();
    void updateButtonsDescription();

signals:
    // The bank was just built: whoever hands it on or follows it takes it up now.
    void resourceBankBuilt(CustomWidget *bank);
    void closeSplitScreen();
    void zoomInRequest();
    void zoomOutRequest();
    void resetPageTransform();
    void updatePullOutButtonsPosRequest();

private:
    void buildPanels();
    void buildSidePanels();
    void connectPanels();
    int naturalLength(const QMargins &margins) const;

    int m_kind;
    ModernMenuPos m_position;
    QGridLayout *m_layout = nullptr;
    ModernMenuNavigation *m_navigation = nullptr;
    ModernMenuTools *m_tools = nullptr;
    ModernMenuEdit *m_edit = nullptr;
    ModernMenuPage *m_page = nullptr;
    CustomWidget *m_sessionTools = nullptr;
    CustomWidget *m_resourceBank = nullptr;
    PagesDialog *m_pagesDialog = nullptr;
    ToolSelection *m_toolSelection = nullptr;
};
