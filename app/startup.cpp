/*
 * Shows an empty main window and runs the event loop, setting high-DPI scaling first because Qt
 * needs it before QApplication exists.
 */
#include "app/startup.h"

#include <QApplication>
#include <QMainWindow>

namespace Startup {

int run(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lumora Teacher"));
    QMainWindow window;
    window.resize(1024, 768);
    window.show();
    return app.exec();
}

} // namespace Startup
