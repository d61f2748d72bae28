#pragma once

// The web engine's sandbox refuses to start for the root user, and the engine then ends the whole
// program: a page view is made only where it can start.
namespace Platform {
// False for the root user unless the sandbox is left off (QTWEBENGINE_DISABLE_SANDBOX=1, or
// "--no-sandbox" among QTWEBENGINE_CHROMIUM_FLAGS).
bool webEngineCanStart();
} // namespace Platform

// The web engine makes its shared OpenGL context while the application is built, which loads
// the whole GL stack before the first window. Called before the application, this leaves the
// context made but not created; webEngineGraphicsReady() creates it before the first page, view or
// profile of the engine. Both do nothing where the context already exists.
namespace Platform {
void deferWebEngineGraphics();
void webEngineGraphicsReady();
} // namespace Platform
