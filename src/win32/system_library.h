#pragma once
// DLLs loaded after start-up, and whatever they load in turn, come from the
// system folder only: a file of the same name beside the exe (or in the
// current folder) is never loaded instead.
#include <windows.h>

namespace panyura::win32 {

// Makes the system folder the only place the process looks for DLLs loaded by
// name from now on. Works on Windows 8 and later and on Windows 7 with
// KB2533623; elsewhere nothing changes. Called once at start-up.
void searchDllsInSystemFolderOnly() noexcept;

// Loads `name` (a file name such as L"winmm.dll") from the system folder, and
// its dependencies from there too where the system can. Windows 7 without the
// update cannot: there the DLL is loaded by its full path. Returns null when it
// cannot be loaded.
HMODULE loadSystemLibrary(const wchar_t* name) noexcept;

// Returns the function `name` of `library` as the type F; null when either is missing.
template <class F>
F systemFunction(HMODULE library, const char* name) noexcept
{
    if (!library) return nullptr;
    // Why void (*)(): it is the one function type any other converts to without a warning.
    return reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
}

}  // namespace panyura::win32
