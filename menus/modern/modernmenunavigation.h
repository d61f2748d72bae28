#pragma once

#include "menus/modern/modernmenupanel.h"

#include <QPointer>

#include <functional>
#include <utility>

class ModernDialogHome;
class OneTouchTool;

// The first panel of the main window's menu: the start menu, screen sharing, quick save and the
// one-touch tool bar; a red dot on Home while the message hub holds an unread message.
class ModernMenuNavigation : public ModernMenuPanel
{
    Q_OBJECT

public:
    ModernMenuNavigation(ModernMenuPos position, QWidget *parent);

    void setSessionToolsDialog(CustomWidget *dialog);
    void setResourceBankDialog(CustomWidget *dialog);
    // Builds the bank when it is first opened and none was handed in yet.
    void setResourceBankSource(std::function<CustomWidget *()> source)
    {
        m_resourceBankSource = std::move(source);
    }
    void placeHomeMenu();
    void updateHomeMenuGeometry();
    void lockButtons();
    void unlockButtons();

    ModernDialogHome *homeDialog() const { return m_home; }
    CustomWidget *messageDot() const { return m_messageDot; }
    ModernMenuButton *homeButton() const { return m_homeButton; }
    ModernMenuButton *screenShareButton() const { return m_shareButton; }
    ModernMenuButton *saveButton() const { return m_saveButton; }
    ModernMenuButton *oneTouchButton() const { return m_oneTouchButton; }

public slots:
    void mainItemClicked();
    void onWidgetVisibleChanged(bool visible);
    void showHomeDialog();
    void showSessionToolsDialog();
    void showResourceBankDialog();
    void showScreenShareIcon();
    void hideScreenShareIcon();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *menuParent() const;

    ModernMenuButton *m_homeButton;
    ModernMenuButton *m_shareButton;
    ModernMenuButton *m_saveButton;
    ModernMenuButton *m_oneTouchButton;
    ModernDialogHome *m_home;
    OneTouchTool *m_oneTouch;
    CustomWidget *m_messageDot;
    QPointer<CustomWidget> m_sessionTools;
    QPointer<CustomWidget> m_resourceBank;
    std::function<CustomWidget *()> m_resourceBankSource;
};
