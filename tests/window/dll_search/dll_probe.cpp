// Loads winmm.dll one way and exits; run beside a planted DLL.
//   dll_probe full-path   LoadLibraryW with winmm's full path in the system folder
//   dll_probe library     loadSystemLibrary, as the program loads a DLL after start-up
//   dll_probe program     the program's start-up setting first, then loadSystemLibrary
// Exits with 0 when winmm.dll was loaded, 1 when not, 2 for a wrong argument.
#include "system_library.h"

#include <windows.h>

#include <string_view>

int wmain(int argc, wchar_t** argv)
{
    if (argc != 2) return 2;
    const std::wstring_view how = argv[1];
    if (how == L"full-path") {
        wchar_t path[MAX_PATH];
        const UINT length = GetSystemDirectoryW(path, MAX_PATH - 12);
        if (length == 0 || length >= MAX_PATH - 12) return 1;
        lstrcatW(path, L"\\winmm.dll");
        LoadLibraryW(path);
    } else if (how == L"library" || how == L"program") {
        if (how == L"program") panyura::win32::searchDllsInSystemFolderOnly();
        panyura::win32::loadSystemLibrary(L"winmm.dll");
    } else {
        return 2;
    }
    return GetModuleHandleW(L"winmm.dll") ? 0 : 1;
}
