/*
 * Loads libsndfile, libmpg123, libogg and SDL2 at run time with dlopen, trying each list of names
 * in order and keeping the first that opens, then fills that library's struct of function pointers
 * by dlsym. Each Load builds its struct once, in a function-local static, and hands it out only
 * when every required function resolved; a failed load stays failed, and later calls return
 * nullptr without trying again. No handle is closed, so the pointers handed out stay valid for the
 * program's life. Only the libmpg123 loader also calls into the library, running its init before
 * it reports success.
 */
#include "SoundLibrary.h"

#include <dlfcn.h>

#include <initializer_list>

namespace {

// The names the libraries go by: Linux's versioned sonames, then macOS's dylibs and frameworks.
const std::initializer_list<const char*> kSndfileNames = {
    "libsndfile.so.1", "libsndfile.so", "libsndfile.1.dylib", "libsndfile.dylib"};
const std::initializer_list<const char*> kMpg123Names = {
    "libmpg123.so.0", "libmpg123.so", "libmpg123.0.dylib", "libmpg123.dylib"};
const std::initializer_list<const char*> kOggNames = {
    "libogg.so.0", "libogg.so", "libogg.0.dylib", "libogg.dylib"};
const std::initializer_list<const char*> kSdlNames = {
    "libSDL2-2.0.so.0", "libSDL2.so",
    "libSDL2-2.0.0.dylib", "libSDL2.dylib", "SDL2.framework/SDL2"};

// The name a function of libmpg123 is exported under: its header renames some of them (mpg123_param
// is mpg123_param2; with a 64-bit off_t on a 32-bit system, mpg123_open_handle is
// mpg123_open_handle_64), so the name is taken from the header's macro.
#define PIMBOLO_EXPORTED_NAME(function) PIMBOLO_QUOTED(function)
// Two macros so that the argument is expanded before it is quoted: through PIMBOLO_EXPORTED_NAME,
// mpg123_param becomes the header's mpg123_param2 first, while PIMBOLO_QUOTED alone would give
// "mpg123_param".
#define PIMBOLO_QUOTED(name) #name

void* OpenFirst(std::initializer_list<const char*> names)
{
    // RTLD_NOW binds every symbol at load, so a library whose dependencies are missing fails here
    // rather than at a later call; RTLD_LOCAL keeps its symbols out of the global namespace. Names
    // after the first that loads are not tried.
    for (const char* name : names)
        if (void* handle = ::dlopen(name, RTLD_NOW | RTLD_LOCAL))
            return handle;
    return nullptr;
}

template <typename Function>
bool Resolve(void* handle, const char* name, Function& function)
{
    // Function is the decltype of the header's declaration, so the pointer takes the type the
    // program was built against.
    function = reinterpret_cast<Function>(::dlsym(handle, name));
    return function != nullptr;
}

// The libraries stay loaded: decoders and the audio device's thread may outlive any one user.

SoundFileLibrary LoadSndfile(bool& loaded)
{
    SoundFileLibrary library;
    void* sndfile = OpenFirst(kSndfileNames);
    // The && chain stops at the first missing function and leaves the rest null; loaded is then
    // false, so Load never hands out the partly filled struct.
    loaded = sndfile
             && Resolve(sndfile, "sf_open_virtual", library.OpenVirtual)
             && Resolve(sndfile, "sf_close", library.Close)
             && Resolve(sndfile, "sf_readf_float", library.ReadFramesFloat);
    return library;
}

MpegLibrary LoadMpg123(bool& loaded)
{
    MpegLibrary library;
    void* mpg123 = OpenFirst(kMpg123Names);
    // Init is last in the chain, so it runs only once every function resolved, and its failure
    // counts as a failed load.
    loaded = mpg123
             && Resolve(mpg123, PIMBOLO_EXPORTED_NAME(mpg123_init), library.Init)
             && Resolve(mpg123, PIMBOLO_EXPORTED_NAME(mpg123_new), library.New)
             && Resolve(mpg123, PIMBOLO_EXPORTED_NAME(mpg123_delete), library.Delete)
             && Resolve(mpg123, PIMBOLO_EXPORTED_NAME(mpg123_param), library.Param)
             && Resolve(mpg123, PIMBOLO_EXPORTED_NAME(mpg123_replace_reader_handle), library.ReplaceReaderHandle)
             && Resolve(mpg123, PIMBOLO_EXPORTED_NAME(mpg123_open_handle), library.OpenHandle)
             && Resolve(mpg123, PIMBOLO_EXPORTED_NAME(mpg123_getformat), library.GetFormat)
             && Resolve(mpg123, PIMBOLO_EXPORTED_NAME(mpg123_rates), library.Rates)
             && Resolve(mpg123, PIMBOLO_EXPORTED_NAME(mpg123_format_none), library.FormatNone)
             && Resolve(mpg123, PIMBOLO_EXPORTED_NAME(mpg123_format), library.Format)
             && Resolve(mpg123, PIMBOLO_EXPORTED_NAME(mpg123_read), library.Read)
             && library.Init() == MPG123_OK; // needed before 1.27, harmless since
    return library;
}

OggLibrary LoadOgg(bool& loaded)
{
    OggLibrary library;
    void* ogg = OpenFirst(kOggNames);
    loaded = ogg && Resolve(ogg, "ogg_page_checksum_set", library.ChecksumSet);
    return library;
}

SoundLibrary LoadSdl(bool& loaded)
{
    SoundLibrary library;
    void* sdl = OpenFirst(kSdlNames);
    loaded = sdl
             && Resolve(sdl, "SDL_SetHint", library.SetHint)
             && Resolve(sdl, "SDL_InitSubSystem", library.InitSubSystem)
             && Resolve(sdl, "SDL_QuitSubSystem", library.QuitSubSystem)
             && Resolve(sdl, "SDL_SetThreadPriority", library.SetThreadPriority)
             && Resolve(sdl, "SDL_OpenAudioDevice", library.OpenAudioDevice)
             && Resolve(sdl, "SDL_CloseAudioDevice", library.CloseAudioDevice)
             && Resolve(sdl, "SDL_PauseAudioDevice", library.PauseAudioDevice)
             && Resolve(sdl, "SDL_LockAudioDevice", library.LockAudioDevice)
             && Resolve(sdl, "SDL_UnlockAudioDevice", library.UnlockAudioDevice)
             && Resolve(sdl, "SDL_NewAudioStream", library.NewAudioStream)
             && Resolve(sdl, "SDL_AudioStreamPut", library.AudioStreamPut)
             && Resolve(sdl, "SDL_AudioStreamGet", library.AudioStreamGet)
             && Resolve(sdl, "SDL_AudioStreamAvailable", library.AudioStreamAvailable)
             && Resolve(sdl, "SDL_AudioStreamFlush", library.AudioStreamFlush)
             && Resolve(sdl, "SDL_FreeAudioStream", library.FreeAudioStream);
    // SDL_TLSCleanup is optional: it is resolved only after the required set, and when absent it
    // stays null without failing the load.
    if (loaded)
        Resolve(sdl, "SDL_TLSCleanup", library.TLSCleanup);
    return library;
}

} // namespace

const SoundFileLibrary* SoundFileLibrary::Load()
{
    static bool loaded = false;
    // The static is initialized once, and C++ makes that first initialization thread-safe;
    // LoadSndfile sets loaded during it, which is why loaded is declared first.
    static const SoundFileLibrary library = LoadSndfile(loaded);
    return loaded ? &library : nullptr;
}

const MpegLibrary* MpegLibrary::Load()
{
    static bool loaded = false;
    static const MpegLibrary library = LoadMpg123(loaded);
    return loaded ? &library : nullptr;
}

const OggLibrary* OggLibrary::Load()
{
    static bool loaded = false;
    static const OggLibrary library = LoadOgg(loaded);
    return loaded ? &library : nullptr;
}

const SoundLibrary* SoundLibrary::Load()
{
    static bool loaded = false;
    static const SoundLibrary library = LoadSdl(loaded);
    return loaded ? &library : nullptr;
}
