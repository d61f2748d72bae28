// The settings dialog's sizes: its re-lay for the UI scale, the place of "OK" and "Cancel", and the
// option texts fitted to their columns.
#include "settingsui/applicationsettingswidget.h"

#include "classroom/panels/networksettings.h"
#include "settingsui/librarypage.h"
#include "settingsui/settingsbutton.h"
#include "settingsui/updatewidget.h"
#include "widgets/customcheckbox.h"
#include "widgets/customcombobox.h"
#include "widgets/customdialogheader.h"
#include "widgets/customlineedit.h"
#include "widgets/customsliderwidget.h"
#include "widgets/widgetscaling.h"

#include <QDoubleSpinBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>

void ApplicationSettingsWidget::placeButtons()
{
    const double scale = Settings::instance()->uiScale();
    m_buttons->setFixedSize(int((2 * ButtonWidth + ButtonSpacing + 2) * scale), int(ButtonHeight * scale));
    m_buttons->move(width() - m_buttons->width() - int(32 * scale),
                    height() - m_buttons->height() - int(22 * scale));
    m_buttons->raise();
}

void ApplicationSettingsWidget::resizeEvent(QResizeEvent *event)
{
    CustomWidget::resizeEvent(event);
    placeButtons();
    const int columns = qMax(1, m_optionGrid->columnCount());
    const int width = (this->width() - 2 * m_optionGrid->horizontalSpacing() - 60) / columns;
    for (const Option &option : qAsConst(m_optionBoxes))
        option.box->setMaximumWidth(qMax(0, width));
    fitOptionTexts(width);
}

// One text size for all options: the kit's own size at the UI scale, or smaller until the
// longest text fits.
void ApplicationSettingsWidget::fitOptionTexts(int boxWidth)
{
    int points = qMax(1, int(12 * Settings::instance()->uiScale()));
    const auto fits = [&](int size) {
        for (const Option &option : qAsConst(m_optionBoxes)) {
            QFont font = option.box->label()->font();
            font.setPointSize(size);
            const int needed =
                option.box->height() + 8 + QFontMetrics(font).horizontalAdvance(option.box->text());
            if (needed > boxWidth)
                return false;
        }
        return true;
    };
    while (points > 7 && !fits(points))
        --points;
    for (const Option &option : qAsConst(m_optionBoxes))
        option.box->setTextPointSize(points);
}

void ApplicationSettingsWidget::updateScale()
{
    Settings *settings = Settings::instance();
    const double s = settings->uiScale();
    const double ratio = settings->scaleRatio();
    // No larger than the free part of the screen (a panel of the desktop may take a strip); the
    // options scroll within it.
    QSize size(int(720 * s), int(770 * s));
    const QRect screen = settings->currentScreenAvailableGeometry();
    if (screen.isValid())
        size = size.boundedTo(screen.size());
    setFixedSize(size);
    for (QWidget *page : {static_cast<QWidget *>(m_updatePage), static_cast<QWidget *>(m_libraryPage),
                          static_cast<QWidget *>(m_screenSharePage)})
        page->setMaximumSize(int(685 * s), int(620 * s));
    m_header->setMinMaxHeight(int(65 * s));
    scaleWidgetTree(m_pageBar, ratio);

    // The controls take their sizes from the scale itself: a size read back from a widget not
    // laid out yet is no size to multiply.
    const int boxHeight = int(m_autoUpdate->height() * ratio);
    for (const Option &option : qAsConst(m_optionBoxes))
        option.box->setFixedHeight(qMax(1, boxHeight));
    const auto fix = [s](QWidget *widget, int w, int h) { widget->setFixedSize(int(w * s), int(h * s)); };
    for (CustomComboBox *combo :
         {m_language, m_speechRate, m_display, m_hrLanguages, m_captureType, m_resolution, m_defaultFont})
        fix(combo, 180, 22);
    fix(m_voices, 230, 22);
    fix(m_keyboard, 165, 22);
    fix(m_fontSize, 60, 22);
    for (CustomWidget *swatch : {m_textColor, m_fillColor, m_lineColor})
        fix(swatch, 25, 25);
    fix(m_thickness, 160, 28);
    // Its value label takes a fifth of the width in a font of two fifths of the height: "100%"
    // needs six heights of width.
    m_fillTransparency->setMinimumSize(int(170 * s), int(28 * s));
    for (CustomWidget *button : qAsConst(m_penButtons))
        fix(button, 75, 43);
    for (CustomWidget *pipette : qAsConst(m_pipettes))
        fix(pipette, 25, 25);
    fix(m_libreOfficeSearch, 30, 25);
    fix(m_autoSave, 30, 22);
    m_uiScale->setMinimumSize(int(200 * s), int(28 * s));
    m_quality->setMinimumHeight(int(22 * s));
    m_ffmpegOptions->setFixedHeight(int(80 * s));
    m_resetScreenShare->setMinimumSize(int(150 * s), int(30 * s));
    m_undoLevels->setMaximumWidth(int(100 * s));
    const int fieldPixels = qMax(1, int(18 * s));
    for (QWidget *field : {static_cast<QWidget *>(m_autoSaveInterval), static_cast<QWidget *>(m_undoLevels),
                           static_cast<QWidget *>(m_zoom), static_cast<QWidget *>(m_libreOffice),
                           static_cast<QWidget *>(m_fps), static_cast<QWidget *>(m_bufferSize),
                           static_cast<QWidget *>(m_vlcCache), static_cast<QWidget *>(m_ffmpegOptions)}) {
        QFont font = field->font();
        font.setPixelSize(fieldPixels);
        field->setFont(font);
    }
    const int labelPixels = qMax(1, int(18 * s));
    // The pen frame's title: 11 points (15 pixels) at scale 1.
    QFont propertiesFont = m_drawingProperties->font();
    propertiesFont.setPixelSize(qMax(1, int(15 * s)));
    m_drawingProperties->setFont(propertiesFont);
    for (const auto &label : qAsConst(m_labels)) {
        QFont font = label.first->font();
        font.setPixelSize(labelPixels);
        label.first->setFont(font);
    }
    const int buttonPixels = qMax(1, int(16 * s));
    for (CustomWidget *button : {m_ok, m_cancel})
        button->setFixedWidgetSize(int(ButtonWidth * s), int(ButtonHeight * s));
    for (CustomWidget *button : qAsConst(m_pageButtons))
        SettingsButton::fitText(button, buttonPixels);
    for (CustomWidget *button : {m_ok, m_cancel, m_resetScreenShare})
        SettingsButton::fitText(button, buttonPixels);
    m_buttons->layout()->setSpacing(int(ButtonSpacing * s));
    // The options end above the buttons, with a gap: the buttons' height, their 22 below and 8.
    m_footer->setFixedHeight(int((ButtonHeight + 22 + 8) * s) - layout()->contentsMargins().bottom());

    placeButtons();
    m_uiScale->setValue(qRound(s * 10));
    for (CustomWidget *button : qAsConst(m_penButtons))
        fitPenButtonText(button, button->text());
    if (isVisible())
        centreOnScreen();
    const QMargins margins = layout()->contentsMargins();
    m_content->setMaximumWidth(width() - margins.left() - margins.right() + 1);
    // The pages end with a little room above the band of "OK" and "Cancel" (the network page is
    // the classroom's).
    for (int i = 0; i < m_pages->count(); ++i) {
        QWidget *page = m_pages->widget(i);
        if (page == m_networkPage || !page->layout())
            continue;
        QMargins pageMargins = page->layout()->contentsMargins();
        pageMargins.setBottom(int(10 * s));
        page->layout()->setContentsMargins(pageMargins);
    }
}
