#include "system_library.h"

namespace panyura::win32 {

namespace {

// Why looked up at run time: both came with one update (KB2533623), as did the
// LOAD_LIBRARY_SEARCH_* flags of LoadLibraryExW, and the exe must start where
// they are missing.
using SetDefaultDllDirectoriesCall = BOOL(WINAPI*)(DWORD);
using AddDllDirectoryCall = void*(WINAPI*)(PCWSTR);

HMODULE kernel32() noexcept { return GetModuleHandleW(L"kernel32.dll"); }

bool systemSearchFlagsKnown() noexcept
{
    static const bool known = systemFunction<AddDllDirectoryCall>(kernel32(), "AddDllDirectory") != nullptr;
    return known;
}

HMODULE loadByFullPath(const wchar_t* name) noexcept
{
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length + 1 + static_cast<UINT>(lstrlenW(name)) >= MAX_PATH) return nullptr;
    wchar_t path[MAX_PATH];
    wsprintfW(path, L"%s\\%s", folder, name);
    return LoadLibraryW(path);
}

}  // namespace

void searchDllsInSystemFolderOnly() noexcept
{
    if (auto set = systemFunction<SetDefaultDllDirectoriesCall>(kernel32(), "SetDefaultDllDirectories"))
        set(LOAD_LIBRARY_SEARCH_SYSTEM32);
}

HMODULE loadSystemLibrary(const wchar_t* name) noexcept
{
    if (systemSearchFlagsKnown()) {
        if (HMODULE library = LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)) return library;
        // ERROR_INVALID_PARAMETER means the system does not take the flag: treated as unknown.
        if (GetLastError() != ERROR_INVALID_PARAMETER) return nullptr;
    }
    // Why the full path: it at least keeps a file of that name elsewhere from
    // being loaded in its place. Its dependencies are found as the system finds them.
    return loadByFullPath(name);
}

}  // namespace panyura::win32
