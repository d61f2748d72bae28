#pragma once

#include "menus/modern/modernmenupanel.h"

#include <QPointer>

class BDocument;
class MenuPositionCheckerWidget;
class PageNavigator;
class PagesDialog;

// The last panel of the modern menu: page back and next, the page navigator, the page sorter
// with the current page number, Add Page, and the button that moves the menu to another edge.
// A split half's menu starts with Close and Settings.
class ModernMenuPage : public ModernMenuPanel
{
    Q_OBJECT

public:
    ModernMenuPage(ModernMenuPos position, QWidget *parent, bool splitMenu);

    void setPagesDialog(PagesDialog *dialog);
    void setDocument(BDocument *document);
    void lockButtons();
    void unlockButtons();
    void showPagesIfClosed();

    PageNavigator *navigator() const { return m_navigator; }
    MenuPositionCheckerWidget *positionChecker() const { return m_checker; }
    ModernMenuButton *closeButton() const { return m_close; }
    ModernMenuButton *settingsButton() const { return m_settings; }
    ModernMenuButton *backButton() const { return m_back; }
    ModernMenuButton *nextButton() const { return m_next; }
    ModernMenuButton *locateButton() const { return m_locate; }
    ModernMenuButton *pageButton() const { return m_page; }
    ModernMenuButton *addPageButton() const { return m_addPage; }
    ModernMenuButton *moveButton() const { return m_move; }

public slots:
    void mainItemClicked();
    void dialogVisibleChanged(bool visible);
    void updateNavigatorPage();
    void currentPageChanged(int index);
    void updateScale() override;
    void showMoveMenuDialog();

signals:
    void closeSplitScreen();
    void moveMenuRequest();
    void moveMenuToRequest(ModernMenuPos position);
    // The Settings button of a split half has opened the split-screen settings form.
    void splitScreenSettingsRequest();

private:
    QWidget *menuParent() const;
    QPoint placeBeside(QWidget *button, QWidget *parent, const QSize &size) const;
    void placeNavigator();
    QList<ModernMenuButton *> pageButtons() const;

    ModernMenuButton *m_close = nullptr;
    ModernMenuButton *m_settings = nullptr;
    ModernMenuButton *m_back;
    ModernMenuButton *m_next;
    ModernMenuButton *m_locate;
    ModernMenuButton *m_page;
    ModernMenuButton *m_addPage;
    ModernMenuButton *m_move;
    PageNavigator *m_navigator;
    QPointer<PagesDialog> m_pages;
    QPointer<BDocument> m_document;
    MenuPositionCheckerWidget *m_checker = nullptr;
};
