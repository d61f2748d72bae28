#pragma once

#include <QByteArray>
#include <QString>

namespace Base64Text {

// Decodes text that is plain base64, read in its characters (no Latin-1 copy of a long text is
// made first): groups of four of A-Z, a-z, 0-9, '+' and '/', the last one padded with one or two
// '='. False, with bytes as they were, for any other text, which a lenient or strict decoder then
// judges as it does.
bool decodePlain(const QString &text, QByteArray &bytes);

} // namespace Base64Text
