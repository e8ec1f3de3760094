/*
 * Keeps the installed Platform in one pointer; SetPlatform replaces it without deleting the
 * previous one.
 */
#include "Platform.h"

#include <QtGlobal>

namespace {
Platform* g_platform = nullptr;
}

Platform& CurrentPlatform()
{
    Q_ASSERT_X(g_platform, "CurrentPlatform", "no platform installed");
    return *g_platform;
}

Platform* InstalledPlatform()
{
    return g_platform;
}

void SetPlatform(Platform* platform)
{
    g_platform = platform;
}
