#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

// The record of the preference file: the options, the current kind and set, the table of the
// five sets and the sets folder, as 4-byte big-endian floats and length-prefixed strings.
// Pure byte work between GlobaleDaten and a QByteArray; the file work lives in app. Set names
// and the sets path are held as StoredText, so they keep the bytes they were read from.
namespace PrefRecord {

// The longest string a field can hold: one length byte.
constexpr int MaxStringBytes = 255;
// The longest record: 130 fixed bytes plus six strings of at most 255 bytes. Nothing after it
// is ever read, so a huge file can't make the reader swallow it whole.
constexpr int MaxRecordBytes = 130 + 6 * MaxStringBytes;

// The record of what GlobaleDaten holds now.
QByteArray Encode();

// Stores every field of the record into GlobaleDaten, in file order. Bytes missing at the end
// read as zeros, so a short file gives False, 0 and empty strings for what it lacks. An empty
// stored path becomes appFolder.
void Decode(const QByteArray& record, const QString& appFolder);

// A flag is set exactly when its float is greater than 0 (NaN and negatives clear it).
bool FlagFromFloat(float value);
// A whole number from a float, truncated toward zero; NaN gives 0, and values beyond what an
// int64 holds (infinities included) are clamped to its smallest or largest value.
std::int64_t IntFromFloat(float value);

} // namespace PrefRecord
