#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// The nine file types the program knows: its own preference file, five picture types and three
// sound types. A file's type is found by its extension, whatever its letter case; the name of
// that type decides whether the file is a picture ("Picture...") or a sound ("Sound...").
namespace FileTypes {

// The name of the preference file; it has the type "Preference" whatever its extension says.
constexpr const char* PreferenceFileName = "Pimbolo (Pref.)";

struct FileType
{
    QString name;
    QStringList extensions; // without the leading point, lower case
    QString typeCode;
    QString creatorCode;
};

// Creates the nine types, once; later calls do nothing.
void Initialize();

// Each type, or nullptr before Initialize() has run.
const FileType* Preference();
const FileType* PictureJPEG();
const FileType* PicturePICT();
const FileType* PictureGif();
const FileType* SoundSystem();
const FileType* PictureBMP();
const FileType* SoundMP3();
const FileType* SoundWAV();
const FileType* PicturePNG();

// All nine in creation order (empty before Initialize()).
const std::vector<FileType>& All();

// The name of the type a file of that name matches (by its extension, whatever its letter
// case), or "" for none. The name may be held as StoredText. A folder is of no type whatever
// its name: callers that list folders leave them out.
QString TypeName(const QString& fileName);

bool IsPicture(const QString& typeName);
bool IsSound(const QString& typeName);

} // namespace FileTypes
