#pragma once

#include "document/toolselection.h"
#include "widgets/customwidget.h"

#include <QList>
#include <QMap>

class QVBoxLayout;

// The quick-pen bar: a vertical strip of round buttons floating over the board with twelve
// ready-made pens (arrows, lines, highlighters, dotted lines), a grip that drags the strip and a
// close button. A button lights up whenever the selected tool and colour match it, however they
// were chosen.
class ModernMenuBussines : public CustomWidget
{
    Q_OBJECT

public:
    explicit ModernMenuBussines(QWidget *parent = nullptr);

    QList<CustomWidget *> penButtons() const { return m_penButtons; }
    CustomWidget *grip() const { return m_grip; }
    CustomWidget *closeButton() const { return m_closeButton; }
    CustomWidget *currentButton() const { return m_currentButton; }
    ToolSelection::Tools toolOf(CustomWidget *button) const { return m_tools.value(button); }
    ToolSelection::ToolParams paramsOf(CustomWidget *button) const { return m_params.value(button); }

public slots:
    void mainItemClicked();
    void toolChanged();
    void paramsChanged();

private:
    CustomWidget *makeButton(const QString &picture);
    void addPen(const QString &picture, ToolSelection::Tools tool, const QColor &color, int penStyle);
    void synchronise();

    QVBoxLayout *m_layout;
    CustomWidget *m_grip;
    CustomWidget *m_closeButton;
    QList<CustomWidget *> m_penButtons;
    QMap<CustomWidget *, ToolSelection::Tools> m_tools;
    QMap<CustomWidget *, ToolSelection::ToolParams> m_params;
    CustomWidget *m_currentButton = nullptr;
    bool m_ownChange = false;
};

// Gives every direct child kit widget of the panel the quick-pen button size for the UI scale,
// then fits the panel to its contents.
void scaleChildButtons(QWidget *panel);
