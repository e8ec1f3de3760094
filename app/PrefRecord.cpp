#include "PrefRecord.h"

#include "GlobaleDaten.h"
#include "StoredText.h"

#include <QtEndian>

#include <cmath>
#include <cstring>
#include <limits>

namespace PrefRecord {

namespace {

// Appends the record's fields to a byte array.
class Writer
{
public:
    void Float(float value)
    {
        quint32 bits;
        std::memcpy(&bits, &value, sizeof bits);
        char bytes[4];
        qToBigEndian(bits, bytes);
        data.append(bytes, 4);
    }
    // A flag takes four bytes, a whole float, whatever the name says.
    void SchreibeByte(bool value) { Float(value ? 1.0f : 0.0f); }
    void Int(std::int64_t value) { Float(static_cast<float>(value)); }
    // The bytes the text was read from (or its UTF-8, for a typed text), cut to what a length
    // byte can count without splitting a character.
    void String(const QString& text)
    {
        const QByteArray bytes = StoredText::CutBytes(text, MaxStringBytes);
        data.append(char(quint8(bytes.size())));
        data.append(bytes);
    }

    QByteArray data;
};

// Takes the record's fields from a byte array; past its end every byte reads as 0.
class Reader
{
public:
    explicit Reader(const QByteArray& record) : data_(record) {}

    float Float()
    {
        char bytes[4];
        for (char& b : bytes)
            b = Byte();
        const quint32 bits = qFromBigEndian<quint32>(bytes);
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    bool Flag() { return FlagFromFloat(Float()); }
    std::int64_t Int() { return IntFromFloat(Float()); }
    QString String()
    {
        const int length = quint8(Byte());
        const int available = qBound(0, data_.size() - pos_, length);
        const QByteArray bytes = data_.mid(pos_, available);
        pos_ += length;
        // No encoding is attached: whatever the bytes are, writing gives them back unchanged.
        return StoredText::FromBytes(bytes);
    }

private:
    char Byte()
    {
        const char b = pos_ < data_.size() ? data_.at(pos_) : char(0);
        ++pos_;
        return b;
    }

    const QByteArray& data_;
    int pos_ = 0;
};

} // namespace

bool FlagFromFloat(float value)
{
    return value > 0.0f;
}

std::int64_t IntFromFloat(float value)
{
    if (std::isnan(value))
        return 0;
    // 2^63 is exactly representable as a float; anything from there on does not fit.
    constexpr float limit = 9223372036854775808.0f;
    if (value >= limit)
        return std::numeric_limits<std::int64_t>::max();
    if (value < -limit)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value); // truncates toward zero
}

QByteArray Encode()
{
    using namespace GlobaleDaten;
    Writer w;
    w.SchreibeByte(PrefTonAusgabe);
    w.SchreibeByte(PrefAutoPlay);
    w.SchreibeByte(PrefFullscreen);
    w.SchreibeByte(PrefZeigeEnde);
    w.Int(AktSpielArt);
    w.Int(AktSpielSet);
    for (int i = 1; i <= 5; ++i) {
        w.String(SetName[i]);
        w.SchreibeByte(SetRandom[i]);
        w.SchreibeByte(SetLetter[i]);
        w.SchreibeByte(SetMemory[i]);
        w.SchreibeByte(SetKeyPress[i]);
    }
    for (int i = 1; i <= 5; ++i)
        w.SchreibeByte(SetNumbers[i]);
    w.String(PrefSetsPfad);
    return w.data;
}

void Decode(const QByteArray& record, const QString& appFolder)
{
    using namespace GlobaleDaten;
    Reader r(record);
    PrefTonAusgabe = r.Flag();
    PrefAutoPlay = r.Flag();
    PrefFullscreen = r.Flag();
    PrefZeigeEnde = r.Flag();
    AktSpielArt = r.Int();
    AktSpielSet = r.Int();
    for (int i = 1; i <= 5; ++i) {
        SetName[i] = r.String();
        SetRandom[i] = r.Flag();
        SetLetter[i] = r.Flag();
        SetMemory[i] = r.Flag();
        SetKeyPress[i] = r.Flag();
    }
    for (int i = 1; i <= 5; ++i)
        SetNumbers[i] = r.Flag();
    PrefSetsPfad = r.String();
    if (PrefSetsPfad.isEmpty())
        PrefSetsPfad = appFolder;
}

} // namespace PrefRecord
