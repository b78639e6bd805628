/*
 * Turns the exception being handled into the error box's text by rethrowing it and sorting it by
 * type.
 */
#include "error_text.h"

#include "text.h"
#include "user_error.h"

#include <exception>
#include <new>

namespace panyura::text {

std::wstring withFullStop(std::wstring_view text)
{
    std::wstring shown(text);
    // An ending such as "!" lies below "." and stays as it is; "た" gets the stop.
    if (!shown.empty() && shown.back() > L'.') shown += L'.';
    return shown;
}

std::wstring errorBoxText()
{
    try {
        throw;
    } catch (const UserError& error) {
        return withFullStop(error.text());
    } catch (const std::bad_alloc&) {
        // Caught ahead of std::exception, its base class, which would otherwise take it.
        return outOfMemoryErrorText;
    } catch (const std::exception& error) {
        return withFullStop(fromUtf8(error.what()));
    } catch (...) {
        return withFullStop(unknownErrorText);
    }
}

}  // namespace panyura::text
