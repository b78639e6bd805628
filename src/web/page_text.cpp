#include "page_text.h"

#include <span>

#include "form_definition.h"
#include "text.h"

namespace panyura::web {

std::string fontFamilies()
{
    const auto quoted = [](std::wstring_view face) { return "\"" + text::utf8(face) + "\", "; };
    // Where the designed face is missing, the face that the Windows program's
    // own prefixes map it to under Wine, so that both builds measure alike;
    // then the one made to the designed glyph widths. Apple's systems have
    // none of the Windows faces but Japanese faces of their own, which come
    // before the rest of the Windows list.
    std::string families = quoted(play::designedFace) + quoted(L"Ume P Gothic") + quoted(play::substituteFaces[0]) +
                           quoted(L"Hiragino Sans") + quoted(L"Hiragino Kaku Gothic ProN");
    for (std::wstring_view face : std::span(play::substituteFaces).subspan(1)) families += quoted(face);
    return families + "sans-serif";
}

}  // namespace panyura::web
