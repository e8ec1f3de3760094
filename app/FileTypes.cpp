/*
 * Builds a table of nine file types once from a fixed row array and keeps it in a function-local
 * static vector. Each accessor returns the entry at its row's index, and TypeName matches a file
 * name's last extension against each type's extension list in row order. The picture and sound
 * tests look only at the prefix of a type's name.
 */
#include "FileTypes.h"

namespace FileTypes {

namespace {

std::vector<FileType>& Types()
{
    // A function-local static, built on first use, so it exists whenever any function here is
    // called.
    static std::vector<FileType> types;
    return types;
}

// Extension lists as the type table writes them: separated by ";", with or without a point.
QStringList ParseExtensions(const QString& list)
{
    // Example: ".mp3;.swa" gives ["mp3", "swa"]; "Pref" gives ["pref"].
    QStringList result;
    for (QString ext : list.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (ext.startsWith(QLatin1Char('.')))
            ext.remove(0, 1);
        result << ext.toLower();
    }
    return result;
}

const FileType* At(std::size_t index)
{
    // An index outside the table gives nullptr, which is what every accessor returns before
    // Initialize has run.
    return index < Types().size() ? &Types()[index] : nullptr;
}

} // namespace

void Initialize()
{
    // A second call returns here, so the rows are never added twice.
    if (!Types().empty())
        return;
    struct Row
    {
        const char* name;
        const char* extensions;
        const char* typeCode;
        const char* creatorCode;
    };
    static const Row rows[] = {
        {"Preference", "Pref", "Pref", "PmPo"},
        {"Picture (JPEG)", "jpg", "JPEG", "****"},
        {"Picture (PICT)", "pict", "PICT", "****"},
        {"Picture (Gif)", "gif", "GIFf", "****"},
        {"Sound (System)", "sfil", "sfil", "****"},
        {"Picture (BMP)", ".bmp", "BMP ", "****"},
        {"Sound (MP3)", ".mp3;.swa", "MPG3 ", "****"},
        {"Sound (WAV)", ".wav", "WAVE", "****"},
        {"Picture (PNG)", "png", "PNG", "****"},
    };
    // The vector is filled only here and never grows afterwards, so the pointers the accessors
    // return stay valid for the whole run.
    Types().reserve(std::size(rows));
    for (const Row& row : rows)
        Types().push_back({QString::fromLatin1(row.name), ParseExtensions(QString::fromLatin1(row.extensions)),
                           QString::fromLatin1(row.typeCode), QString::fromLatin1(row.creatorCode)});
}

// Each index is the position of its row in the array above.
const FileType* Preference() { return At(0); }
const FileType* PictureJPEG() { return At(1); }
const FileType* PicturePICT() { return At(2); }
const FileType* PictureGif() { return At(3); }
const FileType* SoundSystem() { return At(4); }
const FileType* PictureBMP() { return At(5); }
const FileType* SoundMP3() { return At(6); }
const FileType* SoundWAV() { return At(7); }
const FileType* PicturePNG() { return At(8); }

const std::vector<FileType>& All()
{
    return Types();
}

QString TypeName(const QString& fileName)
{
    // The preference file carries its type, not an extension, in its name.
    if (fileName == QLatin1String(PreferenceFileName))
        return Types().empty() ? QString() : Types().front().name;
    // Example: "a.b.JPG" gives the suffix "jpg" and so "Picture (JPEG)"; "readme" with no point,
    // or "x." with an empty suffix, gives "".
    const qsizetype point = fileName.lastIndexOf(QLatin1Char('.'));
    if (point < 0)
        return QString();
    // A byte that is no UTF-8 lowers to itself and so matches no extension.
    const QString suffix = fileName.mid(point + 1).toLower();
    if (suffix.isEmpty())
        return QString();
    // The first type in row order that lists the suffix wins.
    for (const FileType& type : Types()) {
        if (type.extensions.contains(suffix))
            return type.name;
    }
    return QString();
}

bool IsPicture(const QString& typeName)
{
    // Example: "Picture (PNG)" is true, "" is false.
    return typeName.left(7) == QLatin1String("Picture");
}

bool IsSound(const QString& typeName)
{
    return typeName.left(5) == QLatin1String("Sound");
}

} // namespace FileTypes
