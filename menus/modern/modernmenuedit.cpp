/*
 * Ties three clipboard buttons to the board controller, which both carries out their commands and
 * reports when they are of use. Clicks go straight to the controller's slots through
 * connectCommands(), which also cuts them off while the menu is locked. Visibility runs separately
 * and goes on during a lock: paste follows its two signals at once, while copy and cut follow the
 * selection after a short delay.
 */
#include "menus/modern/modernmenuedit.h"

#include "board/viewcontroller.h"
#include "menus/modern/modernmenubutton.h"

#include <QTimer>

ModernMenuEdit::ModernMenuEdit(ModernMenuPos position, QWidget *parent) : ModernMenuPanel(position, parent)
{
    m_paste = addButton("_buttonPaste", QStringLiteral("menu_paste"), tr("Paste"));
    m_copy = addButton("_buttonCopy", QStringLiteral("menu_copy"), tr("Copy"));
    m_cut = addButton("_buttonCut", QStringLiteral("menu_cut"), tr("Cut"));
    // Nothing shows until the controller reports a clipboard or a selection.
    for (ModernMenuButton *button : qAsConst(m_buttons))
        button->hide();
    connectCommands(true);
    ViewController *controller = ViewController::instance();
    connect(controller, &ViewController::pasteAvailable, m_paste, &QWidget::show);
    connect(controller, &ViewController::pasteNotAvailable, m_paste, &QWidget::hide);
    connect(controller, &ViewController::isItemSelected, this, &ModernMenuEdit::viewItemSelectionChanged);
}

// The clipboard commands are slots of the board controller; one it does not offer yet stays
// unconnected rather than failing at run time.
void ModernMenuEdit::connectCommands(bool on)
{
    ViewController *controller = ViewController::instance();
    const QList<QPair<ModernMenuButton *, const char *>> commands = {
        {m_paste, "itemPaste()"}, {m_copy, "itemCopy()"}, {m_cut, "itemCut()"}};
    for (const auto &command : commands) {
        if (controller->metaObject()->indexOfSlot(command.second) < 0)
            continue;
        // The "1" is the prefix the SLOT() macro puts before a signature, needed here because the
        // name is only known at run time.
        const QByteArray slot = QByteArray("1") + command.second;
        if (on)
            connect(command.first, SIGNAL(buttonClicked()), controller, slot.constData(),
                    Qt::UniqueConnection);
        else
            disconnect(command.first, SIGNAL(buttonClicked()), controller, slot.constData());
    }
}

void ModernMenuEdit::viewItemSelectionChanged(bool isSelected)
{
    m_selected = isSelected;
    // Each change starts its own timer, but the handler reads m_selected when it fires. A deselect
    // and reselect within 100 ms therefore leaves the buttons shown.
    QTimer::singleShot(100, this, &ModernMenuEdit::delayedUpdateMenu);
}

void ModernMenuEdit::delayedUpdateMenu()
{
    for (ModernMenuButton *button : {m_copy, m_cut}) {
        if (m_selected)
            button->showWidget(false, false);
        else
            button->hideWidget();
    }
}

void ModernMenuEdit::lockButtons()
{
    connectCommands(false);
}

void ModernMenuEdit::unlockButtons()
{
    connectCommands(true);
}
