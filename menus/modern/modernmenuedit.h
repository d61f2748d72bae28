#pragma once

#include "menus/modern/modernmenupanel.h"

// Paste, Copy and Cut, shown only while they can act: Paste while the in-app clipboard holds
// objects, Copy and Cut while something is selected.
class ModernMenuEdit : public ModernMenuPanel
{
    Q_OBJECT

public:
    ModernMenuEdit(ModernMenuPos position, QWidget *parent);

    void lockButtons();
    void unlockButtons();
    bool isItemSelected() const { return m_selected; }
    ModernMenuButton *pasteButton() const { return m_paste; }
    ModernMenuButton *copyButton() const { return m_copy; }
    ModernMenuButton *cutButton() const { return m_cut; }

public slots:
    void viewItemSelectionChanged(bool isSelected);
    void delayedUpdateMenu();

private:
    void connectCommands(bool on);

    ModernMenuButton *m_paste;
    ModernMenuButton *m_copy;
    ModernMenuButton *m_cut;
    bool m_selected = false;
};
