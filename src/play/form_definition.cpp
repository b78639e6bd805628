#include "form_definition.h"

namespace panyura::play {

const ButtonDefinition& definition(Button b)
{
    for (const ButtonDefinition& d : buttonDefinitions)
        if (d.button == b) return d;
    return buttonDefinitions.front();  // unreachable: every button has a definition
}

std::wstring withFullStop(std::wstring_view text)
{
    std::wstring shown(text);
    if (!shown.empty() && shown.back() > L'.') shown += L'.';
    return shown;
}

}  // namespace panyura::play
