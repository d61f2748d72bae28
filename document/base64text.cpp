/*
 * Decodes strict base64 through a lookup table built at compile time, turning four characters into
 * three bytes and treating a padded last group separately. The result is handed over only after
 * every character has passed.
 */
#include "document/base64text.h"

#include <array>

namespace {

constexpr std::array<signed char, 128> makeTable()
{
    std::array<signed char, 128> table{};
    for (auto &entry : table)
        entry = -1;
    // Gives A-Z the values 0 to 25 and a-z 26 to 51; the digits follow from 52.
    for (int i = 0; i < 26; ++i) {
        table[size_t('A' + i)] = static_cast<signed char>(i);
        table[size_t('a' + i)] = static_cast<signed char>(26 + i);
    }
    for (int i = 0; i < 10; ++i)
        table[size_t('0' + i)] = static_cast<signed char>(52 + i);
    table[size_t('+')] = 62;
    table[size_t('/')] = 63;
    return table;
}

constexpr std::array<signed char, 128> Table = makeTable();

// The six bits of a character, or -1 for a character that is not one of the alphabet.
int sextet(QChar c)
{
    const ushort u = c.unicode();
    return u < 128 ? Table[u] : -1;
}

} // namespace

namespace Base64Text {

bool decodePlain(const QString &text, QByteArray &bytes)
{
    const int size = text.size();
    if (size == 0 || size % 4 != 0)
        return false;
    const QChar *c = text.constData();
    // The size is at least 4 here, so looking two characters back stays inside the text.
    const int padding = c[size - 1] == QLatin1Char('=') ? (c[size - 2] == QLatin1Char('=') ? 2 : 1) : 0;
    const int groups = size / 4;
    const int whole = padding ? groups - 1 : groups;
    QByteArray out(groups * 3 - padding, Qt::Uninitialized);
    auto *o = reinterpret_cast<uchar *>(out.data());
    for (int g = 0; g < whole; ++g, c += 4, o += 3) {
        const int a = sextet(c[0]), b = sextet(c[1]), d = sextet(c[2]), e = sextet(c[3]);
        // A sextet of -1 has all bits set, so the OR is negative as soon as one is invalid. This
        // also refuses '=' anywhere but at the end.
        if ((a | b | d | e) < 0)
            return false;
        const int bits = a << 18 | b << 12 | d << 6 | e;
        o[0] = uchar(bits >> 16);
        o[1] = uchar(bits >> 8);
        o[2] = uchar(bits);
    }
    if (padding) {
        // the bits past the last whole byte are dropped, as every decoder does
        const int a = sextet(c[0]), b = sextet(c[1]);
        const int d = padding == 1 ? sextet(c[2]) : 0;
        if ((a | b | d) < 0)
            return false;
        // "QUI=" has the sextets 16, 20 and 8, which make 0x414200 and so the two bytes 0x41 and
        // 0x42.
        const int bits = a << 18 | b << 12 | d << 6;
        o[0] = uchar(bits >> 16);
        if (padding == 1)
            o[1] = uchar(bits >> 8);
    }
    bytes = std::move(out);
    return true;
}

} // namespace Base64Text
