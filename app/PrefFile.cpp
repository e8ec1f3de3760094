#include "App.h"

// TODO: the preference file.
void app::LesePref()
{
    SetInitialDaten();
}

void app::SetInitialDaten()
{
}

void app::SchreibePref()
{
}
