/*
 * Makes themed text buttons of a fixed size and fits their captions to the width.
 */
#include "settingsui/settingsbutton.h"

#include "widgets/captionfit.h"
#include "widgets/customwidget.h"

namespace SettingsButton {

CustomWidget *make(QWidget *parent, const QString &objectName, const QString &text, int width, int height)
{
    auto *button = new CustomWidget(parent);
    button->setObjectName(objectName);
    button->setThemeObject(QStringLiteral("SettingsButton"));
    button->setFixedWidgetSize(width, height);
    // Comes before setText(), so a caption too wide at 16 pixels is not set at that size.
    fitText(button, 16, text);
    button->setText(text, Qt::AlignCenter);
    button->setBorder(true, Qt::black, 1);
    button->setGrayOnDisable(true);
    return button;
}

// Takes minimumWidth() as the button's width, so the fixed size must be set first.
void fitText(CustomWidget *button, int pixels, const QString &text)
{
    // A little air on both sides of the text.
    const int room = button->minimumWidth() - button->textMarginLeft() - button->textMarginRight() - 6;
    button->setTextPixelSize(captionPixelSize(button->textFont(), text, pixels, room));
}

void fitText(CustomWidget *button, int pixels)
{
    fitText(button, pixels, button->text());
}

} // namespace SettingsButton
