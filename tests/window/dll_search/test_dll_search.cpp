// A DLL planted beside the program under the name of one that winmm.dll
// depends on is never loaded: winmm and its dependencies come from the system
// folder. Wine is told to prefer a native msacm32.dll for the probe, so that
// it looks for one wherever the search goes, and finds the plant where the
// search starts in the program's folder.
#include <doctest.h>

#include <windows.h>

#include <string>

namespace {

std::wstring programFolder()
{
    std::wstring path(32768, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    return path.substr(0, path.find_last_of(L"\\/") + 1);
}

const std::wstring marker = programFolder() + L"msacm32.dll.loaded";

bool planted() { return GetFileAttributesW(marker.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Wine's per-program setting that prefers a native msacm32.dll for the probe,
// while it lives.
class PreferPlant {
public:
    PreferPlant()
    {
        RegCreateKeyExW(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key_, nullptr);
        REQUIRE(key_);
        const wchar_t order[] = L"native,builtin";
        RegSetValueExW(key_, L"msacm32", 0, REG_SZ, reinterpret_cast<const BYTE*>(order), sizeof order);
    }
    ~PreferPlant()
    {
        RegDeleteValueW(key_, L"msacm32");
        RegCloseKey(key_);
    }
    PreferPlant(const PreferPlant&) = delete;
    PreferPlant& operator=(const PreferPlant&) = delete;

private:
    static constexpr const wchar_t* key = L"Software\\Wine\\AppDefaults\\dll_probe.exe\\DllOverrides";
    HKEY key_ = nullptr;
};

// Runs dll_probe; returns its exit code.
DWORD runProbe(const wchar_t* how)
{
    DeleteFileW(marker.c_str());
    std::wstring command = L"\"" + programFolder() + L"dll_probe.exe\" " + how;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    REQUIRE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process));
    WaitForSingleObject(process.hProcess, 30000);
    DWORD code = 99;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}

}  // namespace

TEST_CASE("a dependency of winmm.dll planted beside the program is never loaded")
{
    const PreferPlant preferred;
    // The plant works: a load by full path alone still finds winmm's
    // dependency beside the program first.
    {
        INFO("winmm.dll by its full path");
        CHECK(runProbe(L"full-path") == 0);
        REQUIRE(planted());
    }
    for (const wchar_t* how : {L"library", L"program"}) {
        INFO(std::string(how, how + lstrlenW(how)));
        CHECK(runProbe(how) == 0);
        CHECK_FALSE(planted());
    }
    DeleteFileW(marker.c_str());
}
