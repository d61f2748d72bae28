#include "app/platform/webengine.h"

#include <QCoreApplication>
#include <QDebug>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QSurfaceFormat>

// QtGui's own setter of the context that QOpenGLContext::globalShareContext() returns; the web
// engine's start-up routine leaves a context that is set alone.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);

namespace Platform {
namespace {
QOpenGLContext *deferredShare = nullptr;

void dropDeferredShare()
{
    if (QOpenGLContext::globalShareContext() == deferredShare)
        qt_gl_set_global_share_context(nullptr);
    delete deferredShare;
    deferredShare = nullptr;
}
} // namespace

void deferWebEngineGraphics()
{
    if (QCoreApplication::instance() || QOpenGLContext::globalShareContext())
        return;
    deferredShare = new QOpenGLContext;
    qt_gl_set_global_share_context(deferredShare);
    // Set before the application as the engine needs it; with a shared context already set,
    // the application makes none of its own.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts, true);
    qAddPostRoutine(dropDeferredShare);
}

void webEngineGraphicsReady()
{
    QOpenGLContext *share = QOpenGLContext::globalShareContext();
    if (!share || share->isValid())
        return;
    share->setFormat(QSurfaceFormat::defaultFormat());
    share->setScreen(QGuiApplication::primaryScreen());
    if (!share->create())
        qWarning() << "Web engine: the shared OpenGL context could not be created; pages draw without it.";
}

} // namespace Platform
