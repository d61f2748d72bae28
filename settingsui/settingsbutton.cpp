#include "settingsui/settingsbutton.h"

#include "widgets/customwidget.h"

namespace SettingsButton {

CustomWidget *make(QWidget *parent, const QString &objectName, const QString &text, int width, int height)
{
    auto *button = new CustomWidget(parent);
    button->setObjectName(objectName);
    button->setThemeObject(QStringLiteral("SettingsButton"));
    button->setFixedWidgetSize(width, height);
    button->setText(text, Qt::AlignCenter);
    button->setBorder(true, Qt::black, 1);
    button->setGrayOnDisable(true);
    return button;
}

} // namespace SettingsButton
