#include "document/sharedtexts.h"

namespace {

// Longer texts are mostly unique (paths, points, pictures): hashing them would cost for nothing.
constexpr int LongestShared = 256;

thread_local SharedTexts *current = nullptr;

} // namespace

SharedTexts::SharedTexts() : _outer(current)
{
    current = this;
}

SharedTexts::~SharedTexts()
{
    current = _outer;
}

QString SharedTexts::shared(const QString &text)
{
    if (!current || text.size() > LongestShared)
        return text;
    // an equal text already held stays; its data is what the caller gets
    return *current->_texts.insert(text);
}
