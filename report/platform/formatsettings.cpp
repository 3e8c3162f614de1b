#include "formatsettings.h"

namespace {

// A function-local object, so that formatting from another translation unit's static
// initialiser already sees the defaults.
FormatSettings &processSettings()
{
    static FormatSettings settings;
    return settings;
}

} // namespace

const FormatSettings &FormatSettings::current()
{
    return processSettings();
}

void FormatSettings::setCurrent(const FormatSettings &settings)
{
    processSettings() = settings;
}
