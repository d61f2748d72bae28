#pragma once

#include "document/toolselection.h"
#include "widgets/customwidget.h"

#include <QColor>
#include <QHash>

class CustomDialogHeader;

// "One Touch Common Items": a small frameless palette that stays on top with four pen colours,
// four shapes, three highlighters, the eraser, handwriting and three page buttons. It sets the
// tools of the process-wide tool selection itself and follows the tool changed elsewhere, so that
// a second click on the button that set the current tool does nothing.
class FloatingMenu : public CustomWidget
{
    Q_OBJECT

public:
    static FloatingMenu *instance();

    CustomDialogHeader *header() const { return m_header; }
    // The button of an object name ("buttonPenRed", ...), null when there is none.
    CustomWidget *button(const QString &name) const;
    CustomWidget *currentButton() const { return m_currentButton; }
    int width(ToolSelection::Tools key) const { return m_widths.value(key); }
    QColor color(ToolSelection::Tools key) const { return m_colors.value(key); }
    QColor fillColor(ToolSelection::Tools key) const { return m_fillColors.value(key); }
    bool isLocked() const { return m_locked; }

signals:
    void prevPageRequest();
    void nextPageRequest();
    void addPageRequest();
    void toolSelected();

public slots:
    void setScale(double scale);
    void setUiLocked(bool isLocked);

private slots:
    void toolButtonClicked();
    void toolChanged();
    void paramsChanged();
    void onDefaulColorsChanged(bool strokeColorChanged, bool fillColorChanged);
    void onDefaultPenSizeChanged(int tool);

private:
    explicit FloatingMenu(QWidget *parent = nullptr);
    void buildForm();
    CustomWidget *addButton(const QString &name, const QString &icon, ToolSelection::Tools tool,
                            const QColor &color);
    void readDefaults();
    ToolSelection::ToolParams paramsFor(CustomWidget *button) const;
    QList<CustomWidget *> toolButtons() const;
    bool isPageButton(CustomWidget *button) const;

    struct Entry
    {
        ToolSelection::Tools tool = ToolSelection::T_NONE;
        QColor color;
    };

    CustomDialogHeader *m_header = nullptr;
    QList<CustomWidget *> m_buttons;
    QHash<CustomWidget *, Entry> m_entries;
    CustomWidget *m_currentButton = nullptr;
    CustomWidget *m_prevPage = nullptr;
    CustomWidget *m_nextPage = nullptr;
    CustomWidget *m_addPage = nullptr;
    CustomWidget *m_handWriting = nullptr;
    bool m_ignoreNextToolChange = false;
    int m_penWidth = 0;
    int m_highlighterWidth = 0;
    QColor m_strokeColor;
    QColor m_fillColor;
    QHash<ToolSelection::Tools, int> m_widths;
    QHash<ToolSelection::Tools, QColor> m_colors;
    QHash<ToolSelection::Tools, QColor> m_fillColors;
    bool m_locked = false;
};
