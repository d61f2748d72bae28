// SelectionMenu: the width, line colour and fill pop-ups, the action list and what its rows emit.
#include "panels/selectionmenu/selectionmenu.h"

#include "app/settings/settings.h"
#include "panels/tooldialogs/moderndialogcolor.h"
#include "panels/tooldialogs/moderndialogfillcolor.h"
#include "panels/tooldialogs/modernpenwidthwidget.h"

#include <QDebug>
#include <QScreen>

ModernPenWidthWidget *SelectionMenu::widthPopup() const
{
    return m_widthPopup;
}

ModernDialogColor *SelectionMenu::colorPopup() const
{
    return m_colorPopup;
}

ModernDialogFillColor *SelectionMenu::fillPopup() const
{
    return m_fillPopup;
}

// Null for a button without a pop-up, and also for a style button whose pop-up has not been built
// yet; callers have to test the result.
QWidget *SelectionMenu::popupOf(CustomWidget *button) const
{
    if (button == m_buttonLineSize)
        return m_widthPopup;
    if (button == m_buttonFillBorder)
        return m_colorPopup;
    if (button == m_buttonFill)
        return m_fillPopup;
    return nullptr;
}

void SelectionMenu::clickedWidthWidget()
{
    // Built on the first click, and again if the earlier pop-up was destroyed with its parent. The
    // connections sit inside this block so that they are made once per pop-up.
    if (!m_widthPopup) {
        m_widthPopup = new ModernPenWidthWidget(parentWidget());
        m_widthPopup->setAutoHide(true);
        m_widthPopup->updateScale();
        connect(m_widthPopup, &ModernPenWidthWidget::widthChanged, this, &SelectionMenu::widgetWidthChanged);
        connect(m_widthPopup, &ModernPenWidthWidget::requestMenuPosUpdate, this,
                &SelectionMenu::requestMenuPosUpdate);
        connect(m_widthPopup, &ModernPenWidthWidget::objectBorderChanged, this,
                &SelectionMenu::objectBorderChanged);
    }
    // An unchecked button means this click is going to open the pop-up, so the stored width is
    // loaded now. It has to happen before togglePopup, which flips the checked state.
    if (!m_buttonLineSize->isChecked())
        m_widthPopup->setValueSilently(m_currentWidth);
    togglePopup(m_buttonLineSize, m_widthPopup);
}

void SelectionMenu::clickedColorWidget()
{
    if (!m_colorPopup) {
        m_colorPopup = new ModernDialogColor(parentWidget());
        m_colorPopup->setAutoHide(true);
        m_colorPopup->setScale(0.75 * Settings::instance()->uiScale());
        connect(m_colorPopup, &ModernDialogColor::colorChanged, this, &SelectionMenu::widgetPenColorChanged);
    }
    // Only an opening click loads the stored colour; a closing one leaves the pop-up as it is.
    if (!m_buttonFillBorder->isChecked())
        m_colorPopup->setCurrentColor(m_penColor);
    togglePopup(m_buttonFillBorder, m_colorPopup);
}

void SelectionMenu::clickedFillWidget()
{
    if (!m_fillPopup) {
        m_fillPopup = new ModernDialogFillColor(parentWidget());
        m_fillPopup->setAutoHide(true);
        connect(m_fillPopup, &ModernDialogFillColor::colorChanged, this,
                &SelectionMenu::widgetFillColorChanged);
        // opacityChanged is overloaded, so qOverload names the QColor version for connect.
        connect(m_fillPopup, qOverload<QColor>(&ModernDialogFillColor::opacityChanged), this,
                &SelectionMenu::widgetFillOpacityChanged);
        connect(m_fillPopup, &ModernDialogFillColor::objectFillChanged, this,
                &SelectionMenu::objectFillChanged);
    }
    if (!m_buttonFill->isChecked())
        m_fillPopup->setCurrentColor(m_fillColor);
    togglePopup(m_buttonFill, m_fillPopup);
}

// The value is loaded by the caller before the pop-up opens.
void SelectionMenu::togglePopup(CustomWidget *button, QWidget *popup)
{
    // The button's checked state, not the pop-up's visibility, decides whether this click opens or
    // closes.
    if (button->isChecked()) {
        button->setChecked(false);
        popup->hide();
        return;
    }
    button->setChecked(true);
    // Placed before it is shown, so it does not appear at its old position first.
    placePopup(popup, button);
    popup->show();
    popup->raise();
    // Leaves this button alone but unchecks the other two, hides their pop-ups and unchecks More,
    // so one style pop-up is open at a time.
    closeOtherPopups(button);
}

void SelectionMenu::closeOtherPopups(CustomWidget *button)
{
    for (CustomWidget *other : {m_buttonLineSize, m_buttonFillBorder, m_buttonFill}) {
        if (other == button)
            continue;
        other->setChecked(false);
        // The button is unchecked even when its pop-up was never built; only the hiding needs a
        // pop-up.
        if (QWidget *popup = popupOf(other))
            popup->hide();
    }
    // Callers pass a style button or nothing, so More is unchecked in both cases.
    if (button != m_buttonMore)
        m_buttonMore->setChecked(false);
}

// Lines the pop-up's top up with its button and puts it beside the column. With the column at x
// 500, 50 wide, the button at 4 and a pop-up hint of 200, the left side gives 500 + 4 - 200 - 5 =
// 299 and the right side 549 + 4 + 4 = 557.
void SelectionMenu::placePopup(QWidget *popup, CustomWidget *button)
{
    const QRect at = button->geometry();
    int x = 0;
    int y = this->y() + at.y();
    if (m_popupsOnLeft)
        x = this->x() + at.x() - popup->sizeHint().width() - 5;
    else
        x = (this->x() + width() - 1) + at.x() + 4;
    // The pop-up lives in the parent's coordinates: its own rectangle bounds it.
    const int limit = (parentWidget() ? parentWidget()->rect().bottom() : 0) - m_bottomInset;
    // In a parent 600 high with a bottom inset of 40 the limit is 599 - 40 = 559. A pop-up 300
    // high at y 400 would end at 700, so it moves up to 259.
    if (y + popup->height() > limit) {
        y = limit - popup->height();
        qDebug() << "----- surpass Y" << m_bottomInset;
    }
    popup->move(x, y);
}

void SelectionMenu::widgetWidthChanged(int width)
{
    // Stored as well as reported, so reopening the pop-up starts from the last choice even if
    // nobody calls setCurrentWidth in between.
    m_currentWidth = width;
    emit widthChanged(width);
}

void SelectionMenu::widgetPenColorChanged(QColor color)
{
    m_penColor = color;
    emit penColorChanged(m_penColor);
}

// A picked colour sends two signals, first the new value and then objectFillChanged. The opacity
// slot below sends only the value, so receivers must not expect the second signal after each
// change.
void SelectionMenu::widgetFillColorChanged(QColor color)
{
    m_fillColor = color;
    emit fillColorChanged(m_fillColor);
    emit objectFillChanged();
}

void SelectionMenu::widgetFillOpacityChanged(QColor color)
{
    m_fillColor = color;
    emit fillColorChanged(m_fillColor);
}

// ---- the action list

// Where the list opens: over the menu, in global coordinates, kept on the screen.
QPoint SelectionMenu::editMenuPosition() const
{
    Settings *settings = Settings::instance();
    QWidget *parent = parentWidget();
    // Without a parent this stays (0, 0), and the column's own position is taken as global.
    QPoint base;
    if (parent)
        base = settings->isDesktopMode() ? parent->pos() : parent->mapToGlobal(QPoint(0, 0));
    int x = base.x() + this->x();
    int y = base.y() + this->y();
    const bool windowed = settings->startWindowed();
    // Windowed mode measures against the available screen area and leaves m_bottomInset out;
    // otherwise the whole screen counts and the inset is subtracted.
    const QRect r = windowed ? settings->currentScreenAvailableGeometry() : settings->currentScreenGeometry();
    // Must run before the height is read below, as it may lower the rows. With a geometry 1080
    // high and insets of 60 and 100 the room is 920, or 1020 when windowed.
    m_editMenu->fitInto(r.height() - m_topInset - (windowed ? 0 : m_bottomInset));
    // Lines up the right edges: a column at 500, 50 wide, and a list 200 wide give x 350, and both
    // end at 549.
    if (m_popupsOnLeft)
        x = base.x() + (this->x() + width() - 1) - m_editMenu->width() + 1;
    const int h = m_editMenu->height();
    if (windowed) {
        if (y + h > r.bottom())
            y = r.bottom() - h;
    } else {
        // On a screen ending at 1079 with an inset of 100, a list 600 high at y 700 is moved up to
        // 379.
        if (y + h + m_bottomInset > r.bottom())
            y = r.bottom() - h - m_bottomInset;
    }
    // A list opened beside a menu at the screen's right edge would run off it.
    x = qMax(qMin(x, r.right() + 1 - m_editMenu->width()), r.left());
    // The top limit is applied last and so wins over the bottom one: a list that is still too tall
    // keeps its header, with back and delete, in reach.
    y = qMax(y, r.top() + m_topInset);
    return QPoint(x, y);
}

void SelectionMenu::clickedMoreWidget()
{
    closeOtherPopups();
    // The list starts with the normal rows each time. This comes before editMenuPosition, which
    // measures the list, since the mode decides which rows are shown.
    m_editMenu->setOrderMode(false);
    m_editMenu->move(editMenuPosition());
    hide();
    m_editMenu->show();
    m_editMenu->raise();
}

void SelectionMenu::onBackToSelectionMenu()
{
    m_editMenu->hide();
    // A null anchor leaves the column where it was. Clearing the anchor after use keeps a later
    // return from jumping to an outdated position.
    if (!m_anchorPoint.isNull()) {
        move(m_anchorPoint);
        m_anchorPoint = QPoint();
    }
    show();
    raise();
}

void SelectionMenu::onDeleteItemRequest()
{
    // With a direct connection the receivers run before the list is hidden. The column is not
    // shown again here.
    emit itemDelete();
    m_editMenu->hide();
}

// Turns a row's id into the matching signal. The list is not hidden here, so closing it after an
// action is left to whoever receives the signal. Each enumerator has its own case and there is no
// default, which lets a compiler warn when a new id is added without one.
void SelectionMenu::clickedEditMenu(EditMenu::MenuEntry id)
{
    qDebug() << "void __thiscall SelectionMenu::clickedEditMenu(enum EditMenu::MenuEntry)" << id;
    switch (id) {
    // The id a row carries until setEntry gives it another.
    case EditMenu::ME_INVALID:
        qDebug() << "Invalid ME";
        break;
    case EditMenu::ME_COPY:
        m_buttonMore->setChecked(false);
        emit copy();
        break;
    case EditMenu::ME_CUT:
        m_buttonMore->setChecked(false);
        emit cut();
        break;
    case EditMenu::ME_CLONEITEM:
        emit cloneItem();
        break;
    case EditMenu::ME_INFINITECLONE:
        emit infiniteClone();
        break;
    case EditMenu::ME_MIRRORED:
        m_buttonMore->setChecked(false);
        emit mirrored();
        break;
    case EditMenu::ME_REVERSAL:
        m_buttonMore->setChecked(false);
        emit reversal();
        break;
    case EditMenu::ME_LOCK:
        emit lock();
        break;
    case EditMenu::ME_ADDTORESOURCES:
        break;
    case EditMenu::ME_EDITHYPERLINK:
        m_buttonMore->setChecked(false);
        emit editHyperLink();
        break;
    case EditMenu::ME_REPLAY:
        emit replay();
        break;
    case EditMenu::ME_CENTER:
        emit center();
        break;
    case EditMenu::ME_RADIUS:
        emit radius();
        break;
    case EditMenu::ME_INSCRIBED:
        emit inscribed();
        break;
    case EditMenu::ME_READALOUD:
        emit readAloud();
        break;
    case EditMenu::ME_GROUP:
        emit group();
        break;
    case EditMenu::ME_UNGROUP:
        emit ungroup();
        break;
    case EditMenu::ME_EXPORTIMAGE:
        m_buttonMore->setChecked(false);
        emit itemExport();
        break;
    case EditMenu::ME_SETASBACKGROUND:
        emit setAsBackground();
        break;
    case EditMenu::ME_ITEM_TO_FRONT:
        emit itemToFront();
        break;
    case EditMenu::ME_ITEM_TO_BACK:
        emit itemToBack();
        break;
    case EditMenu::ME_ITEM_TO_TOP:
        emit itemToTop();
        break;
    case EditMenu::ME_ITEM_TO_BOTTOM:
        emit itemToBottom();
        break;
    case EditMenu::ME_SMART_ANIMATION:
        emit smartAnimation();
        break;
    case EditMenu::ME_COPY_TO_DOCUMENT:
        emit copyToDocument();
        break;
    case EditMenu::ME_HANDWRITING:
        emit recognizeHandwriting();
        break;
    case EditMenu::ME_SHOWPROPERTYBROWSER:
        emit showPropertyBrowser();
        break;
    case EditMenu::ME_IMAGE_OCR:
        emit imageOcr();
        break;
    case EditMenu::ME_IMAGE_SLICE:
        emit imageSlice();
        break;
    }
}
