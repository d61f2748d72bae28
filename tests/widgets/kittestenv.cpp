#include "kittestenv.h"

#include "app/settings/settings.h"
#include "isolatedfolders.h"

#include <QWidget>

namespace {
// Before the settings store exists, which a test's first widget may create.
void isolateFolders()
{
    IsolatedFolders::forProgram();
}
Q_CONSTRUCTOR_FUNCTION(isolateFolders)
} // namespace

namespace KitTest {

QImage grab(QWidget *widget)
{
    // Without the window background, so that what a widget leaves unpainted stays transparent.
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image.convertToFormat(QImage::Format_ARGB32);
}

QColor pixel(QWidget *widget, int x, int y)
{
    return grab(widget).pixelColor(x, y);
}

void setUiScale(double scale)
{
    Settings::instance()->setUiScale(scale);
}

} // namespace KitTest
