#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

// The few functions of SDL2 and SDL2_mixer that the program uses, loaded at the first sound
// rather than linked: the program starts without the audio libraries (and the forty-odd
// libraries they pull in), and a machine without them just has no sound.
struct SoundLibrary
{
    decltype(&SDL_SetHint) SetHint = nullptr;
    decltype(&SDL_InitSubSystem) InitSubSystem = nullptr;
    decltype(&SDL_QuitSubSystem) QuitSubSystem = nullptr;
    decltype(&SDL_WasInit) WasInit = nullptr;

    decltype(&Mix_Init) Init = nullptr;
    decltype(&Mix_Quit) Quit = nullptr;
    decltype(&Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&Mix_QuerySpec) QuerySpec = nullptr;
    decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&Mix_ChannelFinished) ChannelFinished = nullptr;
    decltype(&Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
    decltype(&Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
    decltype(&Mix_Playing) Playing = nullptr;
    decltype(&Mix_HaltChannel) HaltChannel = nullptr;
    // Frees SDL's per-thread data (its error text) of the calling thread; SDL frees it by itself
    // only for threads it made. Exported by SDL 2.0.16 and later, declared from 2.30: may be null.
    void (*TLSCleanup)() = nullptr;

    // Loads the libraries once and resolves every function; nullptr when any is missing.
    // Loading takes tens of milliseconds, so only the sound thread calls it.
    static const SoundLibrary* Load();
};
