#pragma once

// The web engine's sandbox refuses to start for the root user, and the engine then ends the whole
// program: a page view is made only where it can start.
namespace Platform {
// False for the root user unless the sandbox is left off (QTWEBENGINE_DISABLE_SANDBOX=1, or
// "--no-sandbox" among QTWEBENGINE_CHROMIUM_FLAGS).
bool webEngineCanStart();
} // namespace Platform
