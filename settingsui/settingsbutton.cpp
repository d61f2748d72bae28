#include "settingsui/settingsbutton.h"

#include "widgets/customwidget.h"

#include <QFontMetrics>

namespace SettingsButton {

CustomWidget *make(QWidget *parent, const QString &objectName, const QString &text, int width, int height)
{
    auto *button = new CustomWidget(parent);
    button->setObjectName(objectName);
    button->setThemeObject(QStringLiteral("SettingsButton"));
    button->setFixedWidgetSize(width, height);
    fitText(button, 16, text);
    button->setText(text, Qt::AlignCenter);
    button->setBorder(true, Qt::black, 1);
    button->setGrayOnDisable(true);
    return button;
}

void fitText(CustomWidget *button, int pixels, const QString &text)
{
    // A little air on both sides of the text.
    const int room = button->minimumWidth() - button->textMarginLeft() - button->textMarginRight() - 6;
    QFont font = button->textFont();
    pixels = qMax(1, pixels);
    font.setPixelSize(pixels);
    while (pixels > 1 && QFontMetrics(font).horizontalAdvance(text) > room) {
        --pixels;
        font.setPixelSize(pixels);
    }
    button->setTextPixelSize(pixels);
}

void fitText(CustomWidget *button, int pixels)
{
    fitText(button, pixels, button->text());
}

} // namespace SettingsButton
