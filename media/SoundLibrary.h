#pragma once

#include <SDL.h>
#include <mpg123.h>
#include <ogg/ogg.h>
#include <sndfile.h>

// The few functions of libsndfile, libmpg123, libogg and SDL2 that the program uses, loaded when
// first needed rather than linked: the program starts without the audio libraries (and the dozens
// of libraries they pull in), and a machine without them just has no sound.

// libsndfile: opens and decodes sound files (WAV, AIFF, Ogg Vorbis and Opus, FLAC, ...).
struct SoundFileLibrary
{
    decltype(&sf_open_virtual) OpenVirtual = nullptr;
    decltype(&sf_close) Close = nullptr;
    decltype(&sf_readf_float) ReadFramesFloat = nullptr;

    // Loads the library once and resolves every function; nullptr when any is missing. Loading
    // takes 2 to 7 ms, and the GUI thread does it at the first sound, which start-up plays:
    // linking the library, or loading it on another thread alongside start-up, put the first
    // frame later still (by about 10 ms), and with sound off nothing is loaded.
    static const SoundFileLibrary* Load();
};

// libmpg123: decodes MPEG audio (MP3) frame after frame until the stream ends. libsndfile uses it
// too, but stops where the length it guessed from the first frame runs out.
struct MpegLibrary
{
    decltype(&mpg123_init) Init = nullptr;
    decltype(&mpg123_new) New = nullptr;
    decltype(&mpg123_delete) Delete = nullptr;
    decltype(&mpg123_param) Param = nullptr;
    decltype(&mpg123_replace_reader_handle) ReplaceReaderHandle = nullptr;
    decltype(&mpg123_open_handle) OpenHandle = nullptr;
    decltype(&mpg123_getformat) GetFormat = nullptr;
    decltype(&mpg123_rates) Rates = nullptr;
    decltype(&mpg123_format_none) FormatNone = nullptr;
    decltype(&mpg123_format) Format = nullptr;
    decltype(&mpg123_read) Read = nullptr;

    // Loads the library once, resolves every function and sets the library up; nullptr when any
    // is missing. libsndfile has it loaded already, so this costs little.
    static const MpegLibrary* Load();
};

// libogg: the checksum of an Ogg page, for a page that a decoder is shown otherwise than the
// file holds it (SoundFile). libsndfile has it loaded already.
struct OggLibrary
{
    decltype(&ogg_page_checksum_set) ChecksumSet = nullptr;

    // Loads the library once and resolves its function; nullptr when it is missing.
    static const OggLibrary* Load();
};

// SDL2: the audio device, and the conversion of each sound to the device's format.
struct SoundLibrary
{
    decltype(&SDL_SetHint) SetHint = nullptr;
    decltype(&SDL_InitSubSystem) InitSubSystem = nullptr;
    decltype(&SDL_QuitSubSystem) QuitSubSystem = nullptr;
    decltype(&SDL_SetThreadPriority) SetThreadPriority = nullptr;

    decltype(&SDL_OpenAudioDevice) OpenAudioDevice = nullptr;
    decltype(&SDL_CloseAudioDevice) CloseAudioDevice = nullptr;
    decltype(&SDL_PauseAudioDevice) PauseAudioDevice = nullptr;
    decltype(&SDL_LockAudioDevice) LockAudioDevice = nullptr;
    decltype(&SDL_UnlockAudioDevice) UnlockAudioDevice = nullptr;

    decltype(&SDL_NewAudioStream) NewAudioStream = nullptr;
    decltype(&SDL_AudioStreamPut) AudioStreamPut = nullptr;
    decltype(&SDL_AudioStreamGet) AudioStreamGet = nullptr;
    decltype(&SDL_AudioStreamAvailable) AudioStreamAvailable = nullptr;
    decltype(&SDL_AudioStreamFlush) AudioStreamFlush = nullptr;
    decltype(&SDL_FreeAudioStream) FreeAudioStream = nullptr;

    // Frees SDL's per-thread data (its error text) of the calling thread; SDL frees it by itself
    // only for threads it made. Exported by SDL 2.0.16 and later: may be null.
    void (*TLSCleanup)() = nullptr;

    // Loads the library once and resolves every function; nullptr when any is missing.
    // Loading takes tens of milliseconds, so only the sound thread calls it.
    static const SoundLibrary* Load();
};
