#pragma once

#include <QString>

#include <functional>

// The channel through which low layers (theme, settings) post a message for the user
// without knowing the message hub; the hub installs itself as the handler. Until one is
// installed, messages go to the log.
namespace UserMessage {
using Handler = std::function<void(const QString &text, bool modal)>;
void setHandler(Handler handler);
void post(const QString &text, bool modal = false);
} // namespace UserMessage
