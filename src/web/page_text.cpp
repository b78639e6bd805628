#include "page_text.h"

#include "form_definition.h"
#include "text.h"

namespace panyura::web {

std::string fontFamilies()
{
    // Where the designed face is missing, the face that the Windows program's
    // own prefixes map it to under Wine, so that both builds measure alike.
    std::string families = "\"" + text::utf8(play::designedFace) + "\", \"Ume P Gothic\"";
    for (std::wstring_view face : play::substituteFaces) families += ", \"" + text::utf8(face) + "\"";
    return families + ", sans-serif";
}

}  // namespace panyura::web
