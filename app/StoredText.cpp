/*
 * Converts between raw bytes and QString without losing any byte. FromBytes decodes each valid
 * UTF-8 sequence and maps every other byte to a single escape unit from U+DC80 to U+DCFF. ToBytes
 * walks the text one character at a time through CharacterBytes, which turns an escape back into
 * its byte and anything else into UTF-8. CutBytes uses the same per-character step to stop before
 * the limit. Shown reinterprets the bytes as Windows-1252 only when an escape is present.
 */
#include "StoredText.h"

namespace StoredText {

namespace {

constexpr char16_t EscapeBase = 0xDC00;

bool IsEscape(char16_t unit)
{
    // Only U+DC80 to U+DCFF count: a byte below 0x80 is always a valid one-byte sequence, so it
    // never needs an escape.
    return unit >= EscapeBase + 0x80 && unit <= EscapeBase + 0xFF;
}

// The length of the valid UTF-8 sequence starting at data[i] (well-formed, shortest form, no
// surrogates, at most U+10FFFF), or 0 when the byte there starts none.
int Utf8SequenceLength(const uchar* data, int size, int i, char32_t& codePoint)
{
    const uchar lead = data[i];
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    int length = 0;
    char32_t min = 0;
    // 0xC0 and 0xC1 are left out because they could only start an overlong two-byte form; a lead
    // byte above 0xF4 would go past U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1F;
        min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0F;
        min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07;
        min = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the data is invalid, so its lead byte gets escaped and the
    // bytes after it are tried on their own.
    if (i + length > size)
        return 0;
    for (int k = 1; k < length; ++k) {
        if ((data[i + k] & 0xC0) != 0x80)
            return 0;
        codePoint = (codePoint << 6) | (data[i + k] & 0x3F);
    }
    // Example: E0 80 80 decodes to 0, below the minimum 0x800, so it is rejected as overlong. ED
    // A0 80 gives U+D800, a surrogate, and is rejected too.
    if (codePoint < min || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    return length;
}

// Windows-1252's characters for the bytes 0x80 to 0x9F; 0 where it assigns none.
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

void AppendUtf8(QByteArray& out, char32_t c)
{
    if (c < 0x80) {
        out.append(char(c));
    } else if (c < 0x800) {
        // Example: U+00E9 gives 0xC0|3 = C3 and 0x80|0x29 = A9.
        out.append(char(0xC0 | (c >> 6)));
        out.append(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.append(char(0xE0 | (c >> 12)));
        out.append(char(0x80 | ((c >> 6) & 0x3F)));
        out.append(char(0x80 | (c & 0x3F)));
    } else {
        out.append(char(0xF0 | (c >> 18)));
        out.append(char(0x80 | ((c >> 12) & 0x3F)));
        out.append(char(0x80 | ((c >> 6) & 0x3F)));
        out.append(char(0x80 | (c & 0x3F)));
    }
}

// The bytes of the character at text[i] and how many code units it takes.
int CharacterBytes(const QString& text, int i, QByteArray& out)
{
    const char16_t unit = text.at(i).unicode();
    // This test comes before the surrogate test: escapes are low surrogates themselves, and
    // without it they would become U+FFFD.
    if (IsEscape(unit)) {
        out.append(char(unit - EscapeBase));
        return 1;
    }
    if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
        AppendUtf8(out, QChar::surrogateToUcs4(unit, text.at(i + 1).unicode()));
        return 2;
    }
    // A lone surrogate that no stored byte gave: no bytes stand for it.
    AppendUtf8(out, QChar::isSurrogate(unit) ? char32_t(0xFFFD) : char32_t(unit));
    return 1;
}

} // namespace

QString FromBytes(const QByteArray& bytes)
{
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    const int size = int(bytes.size());
    QString text;
    text.reserve(size);
    for (int i = 0; i < size;) {
        char32_t c = 0;
        const int length = Utf8SequenceLength(data, size, i, c);
        if (length == 0) {
            // Example: a lone Latin-1 byte E9 starts a three-byte form without continuation bytes,
            // so it becomes U+DCE9, and ToBytes turns that back into E9.
            text.append(QChar(char16_t(EscapeBase + data[i])));
            ++i;
            continue;
        }
        // A code point above U+FFFF needs a surrogate pair in UTF-16.
        if (c >= 0x10000) {
            text.append(QChar(QChar::highSurrogate(c)));
            text.append(QChar(QChar::lowSurrogate(c)));
        } else {
            text.append(QChar(char16_t(c)));
        }
        i += length;
    }
    return text;
}

QByteArray ToBytes(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (int i = 0; i < text.size();)
        i += CharacterBytes(text, i, out);
    return out;
}

bool HasForeignBytes(const QString& text)
{
    for (QChar c : text) {
        if (IsEscape(c.unicode()))
            return true;
    }
    return false;
}

QString Shown(const QString& text)
{
    // Text that is wholly valid UTF-8 comes back unchanged. A text with even one escape is re-read
    // byte by byte, its valid UTF-8 parts included.
    if (!HasForeignBytes(text))
        return text;
    const QByteArray bytes = ToBytes(text);
    QString shown;
    shown.reserve(bytes.size());
    for (char b : bytes) {
        const uchar byte = uchar(b);
        // Bytes below 0x80 and from 0xA0 upward equal their code points in Windows-1252, so they
        // need no table.
        if (byte >= 0x80 && byte <= 0x9F)
            shown.append(QChar(Cp1252High[byte - 0x80] ? Cp1252High[byte - 0x80] : char16_t(0xFFFD)));
        else
            shown.append(QChar(char16_t(byte)));
    }
    return shown;
}

QByteArray CutBytes(const QString& text, int maxBytes)
{
    QByteArray out;
    for (int i = 0; i < text.size();) {
        QByteArray character;
        const int units = CharacterBytes(text, i, character);
        // The check comes before appending, so a character that would cross the limit is dropped
        // whole, and so is everything after it. Example: "aé" with maxBytes 2 gives 1 + 2 = 3 > 2,
        // so the result is "a". A maxBytes of 0 or less gives no bytes.
        if (out.size() + character.size() > maxBytes)
            break;
        out.append(character);
        i += units;
    }
    return out;
}

} // namespace StoredText
