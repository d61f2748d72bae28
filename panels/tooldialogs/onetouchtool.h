/*
 * Declares a single shared palette window and the rim used to resize it. An item click goes out to
 * ToolSelection as a tool with its parameters, and changes made elsewhere come back through
 * toolChanged, which updates and checks the matching items. Showing and closing run through
 * animations whose finished slots complete the step, so neither is over when its call returns. A
 * few flags tell those slots and the rim handlers which sequence is in progress.
 */
#pragma once

#include "document/toolselection.h"
#include "widgets/customwidget.h"

#include <QMap>

class OneTouchToolResizer;
class QParallelAnimationGroup;

// The one-touch palette: a round translucent window of twelve tool items around five centre
// buttons (select, new page, previous, next, close). Each item carries a whole tool setting; the
// body drags the palette, the rim resizes it.
class OneTouchTool : public CustomWidget
{
    Q_OBJECT

public:
    static OneTouchTool *instance(QWidget *parent = nullptr);
    ~OneTouchTool() override;

    void setLocked(bool locked) { m_locked = locked; }
    bool isLocked() const { return m_locked; }
    // Moves the palette under another parent and keeps it a frameless window on top; it has to be
    // shown again afterwards.
    void reparent(QWidget *parent);

    int itemSize() const { return m_itemSize; }
    QList<QWidget *> items() const { return m_items; }
    // A widget that is not one of the items yields a default value here and in paramsOf, not an
    // error.
    ToolSelection::Tools toolOf(QWidget *item) const { return m_itemTools.value(item); }
    ToolSelection::ToolParams paramsOf(QWidget *item) const { return m_itemParams.value(item); }
    QWidget *checkedItem() const { return m_checkedItem; }
    QList<QPoint> itemPositions() const { return m_itemPositions; }
    CustomWidget *closeButton() const { return m_closeButton; }
    CustomWidget *selectButton() const { return m_selectButton; }
    CustomWidget *newPageButton() const { return m_newPageButton; }
    CustomWidget *backButton() const { return m_backButton; }
    CustomWidget *nextButton() const { return m_nextButton; }
    OneTouchToolResizer *resizer() const { return m_resizer; }
    QParallelAnimationGroup *showAnimation() const { return m_showAnimation; }
    QParallelAnimationGroup *hideAnimation() const { return m_hideAnimation; }

public slots:
    void showWidget(bool showLower = false);
    void hideWidget();
    void toolChanged();
    void paramsChanged();
    void toolWidgetClicked();
    void showItemAnimationFinished();
    void hideItemAnimationFinished();
    void widgetVisibleChanged(bool visible);
    void updateScale();
    void onPageNavigation();
    void onResizeRequest();
    void onResizerPressed();
    void onResizerReleased();
    void onResizeFinished();
    void onPressed();

signals:
    // New pages are requested through the palette itself, while previous and next go out as
    // signals of ToolSelection.
    void addPageRequest();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    explicit OneTouchTool(QWidget *parent);
    void setWindowLook();
    CustomWidget *makeCentreButton(const QString &picture);
    void addItem(const QString &picture, ToolSelection::Tools tool, const ToolSelection::ToolParams &params);
    void layoutItems(bool updateReference, bool resize);
    void buildAnimations();
    void setCentreButtonsVisible(bool visible);

    QMap<QWidget *, ToolSelection::Tools> m_itemTools;
    // Each item's own copy of its parameters; toolChanged overwrites the width and alpha in it but
    // keeps the hue.
    QMap<QWidget *, ToolSelection::ToolParams> m_itemParams;
    // Null when no item matches the current tool and colour.
    QWidget *m_checkedItem = nullptr;
    QList<QWidget *> m_items;
    QList<QPoint> m_itemPositions;
    CustomWidget *m_closeButton;
    CustomWidget *m_selectButton;
    CustomWidget *m_newPageButton;
    CustomWidget *m_backButton;
    CustomWidget *m_nextButton;
    OneTouchToolResizer *m_resizer;
    // In pixels, and the base of the whole layout; after changing it, run layoutItems and then
    // buildAnimations.
    int m_itemSize;
    QParallelAnimationGroup *m_showAnimation = nullptr;
    QParallelAnimationGroup *m_hideAnimation = nullptr;
    int m_closeSize = -1;
    int m_navSize = -1;
    // Works once: an item click sets it, and the next toolChanged clears it and returns, so that
    // the palette does not react to its own change and uncheck the item.
    bool m_ignoreToolChange = false;
    bool m_locked = false;
    // True between press and release on the rim. It decides whether the end of the pull-in hides
    // just the items or closes the palette.
    bool m_collapsing = false;
    // Set once a drag really takes hold, which is after the pull-in has ended; cleared by
    // onResizeFinished.
    bool m_resizing = false;
    // The palette's centre in screen coordinates at the press. It stays put during the drag, so
    // the palette grows around it.
    QPoint m_resizeCentre;
    // The diameter that belongs to m_itemSize, used to convert a dragged diameter into an item
    // size.
    int m_referenceDiameter = 0;
};

// The palette's rim: a child covering the palette, masked to a thin ring, that reports drags
// instead of moving anything.
class OneTouchToolResizer : public CustomWidget
{
    Q_OBJECT

public:
    explicit OneTouchToolResizer(QWidget *parent);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
};
