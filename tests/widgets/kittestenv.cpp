#include "kittestenv.h"

#include "app/settings.h"

#include <QDir>
#include <QTemporaryDir>
#include <QWidget>

namespace {
QTemporaryDir &documents()
{
    static QTemporaryDir dir;
    return dir;
}

void pointSettingsAtTemporaryFolder()
{
    const QString root = documents().path();
    for (const char *name : {"home", "config", "tmp", "docs"})
        QDir(root).mkpath(QString::fromLatin1(name));
    qputenv("HOME", (root + "/home").toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (root + "/config").toLocal8Bit());
    qputenv("TMPDIR", (root + "/tmp").toLocal8Bit());
    qputenv("oxalDocumentLocation", (root + "/docs").toLocal8Bit());
}
Q_CONSTRUCTOR_FUNCTION(pointSettingsAtTemporaryFolder)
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
