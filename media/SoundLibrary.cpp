#include "SoundLibrary.h"

#include <dlfcn.h>

#include <initializer_list>

namespace {

// The names the libraries go by: Linux's versioned sonames, then macOS's dylibs and frameworks.
const std::initializer_list<const char*> kMixerNames = {
    "libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so",
    "libSDL2_mixer-2.0.0.dylib", "libSDL2_mixer.dylib", "SDL2_mixer.framework/SDL2_mixer"};
const std::initializer_list<const char*> kSdlNames = {
    "libSDL2-2.0.so.0", "libSDL2.so",
    "libSDL2-2.0.0.dylib", "libSDL2.dylib", "SDL2.framework/SDL2"};

void* OpenFirst(std::initializer_list<const char*> names)
{
    for (const char* name : names)
        if (void* handle = ::dlopen(name, RTLD_NOW | RTLD_LOCAL))
            return handle;
    return nullptr;
}

template <typename Function>
bool Resolve(void* handle, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(::dlsym(handle, name));
    return function != nullptr;
}

SoundLibrary LoadOnce(bool& loaded)
{
    SoundLibrary library;
    // The mixer first: it brings its own SDL, which the second look-up then finds loaded.
    void* mixer = OpenFirst(kMixerNames);
    void* sdl = mixer ? OpenFirst(kSdlNames) : nullptr;
    loaded = sdl
             && Resolve(sdl, "SDL_SetHint", library.SetHint)
             && Resolve(sdl, "SDL_InitSubSystem", library.InitSubSystem)
             && Resolve(sdl, "SDL_QuitSubSystem", library.QuitSubSystem)
             && Resolve(sdl, "SDL_WasInit", library.WasInit)
             && Resolve(mixer, "Mix_Init", library.Init)
             && Resolve(mixer, "Mix_Quit", library.Quit)
             && Resolve(mixer, "Mix_OpenAudio", library.OpenAudio)
             && Resolve(mixer, "Mix_CloseAudio", library.CloseAudio)
             && Resolve(mixer, "Mix_QuerySpec", library.QuerySpec)
             && Resolve(mixer, "Mix_AllocateChannels", library.AllocateChannels)
             && Resolve(mixer, "Mix_ChannelFinished", library.ChannelFinished)
             && Resolve(mixer, "Mix_LoadWAV_RW", library.LoadWAV_RW)
             && Resolve(mixer, "Mix_FreeChunk", library.FreeChunk)
             && Resolve(mixer, "Mix_PlayChannelTimed", library.PlayChannelTimed)
             && Resolve(mixer, "Mix_Playing", library.Playing)
             && Resolve(mixer, "Mix_HaltChannel", library.HaltChannel);
    if (loaded)
        Resolve(sdl, "SDL_TLSCleanup", library.TLSCleanup);
    // The libraries stay loaded: the mixer's own threads may outlive any one user of them.
    return library;
}

} // namespace

const SoundLibrary* SoundLibrary::Load()
{
    static bool loaded = false;
    static const SoundLibrary library = LoadOnce(loaded);
    return loaded ? &library : nullptr;
}
