#pragma once

#include "panels/selectionmenu/editmenu.h"
#include "widgets/customwidget.h"

class QHBoxLayout;

// One row of the edit menu: an icon and a caption; the whole row takes the click.
class EditMenuEntry : public CustomWidget
{
    Q_OBJECT

public:
    explicit EditMenuEntry(QWidget *parent = nullptr);

    void setEntry(const QString &iconPath, const QString &caption, EditMenu::MenuEntry id);
    void applyScale();
    // A row lower than its usual height, for a list that would not fit the screen; 0 undoes it.
    void setRowHeight(int height);
    EditMenu::MenuEntry entryId() const { return m_entryId; }
    QString caption() const { return m_caption; }
    CustomWidget *iconWidget() const { return m_widgetIcon; }
    CustomWidget *textWidget() const { return m_widgetText; }

signals:
    void entryClicked(EditMenu::MenuEntry id);

protected:
    void resizeEvent(QResizeEvent *event) override;

private slots:
    void onClicked();

private:
    QHBoxLayout *m_layout = nullptr;
    int m_rowHeight = 0;
    CustomWidget *m_widgetIcon = nullptr;
    CustomWidget *m_widgetText = nullptr;
    EditMenu::MenuEntry m_entryId = EditMenu::ME_INVALID;
    QString m_caption;
};
