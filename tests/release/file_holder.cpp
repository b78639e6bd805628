// Another program that holds files open without sharing, as an editor or a
// virus scanner might. Commands, one a line on stdin, each answered by one line:
//   hold PATH     opens PATH for reading, sharing nothing: "held" or "failed"
//   release       closes it: "released"
// End of input ends the program.
#include "text.h"
#include "win32_handles.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::string readLine()
{
    std::string line;
    char c = 0;
    DWORD got = 0;
    HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    while (ReadFile(in, &c, 1, &got, nullptr) && got == 1 && c != '\n') line += c;
    if (got == 0 && line.empty()) return "\x04";  // end of input
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

void answer(const char* text)
{
    const std::string line = std::string(text) + "\n";
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

}  // namespace

int main()
{
    panyura::win32::KernelHandle held;
    for (;;) {
        const std::string command = readLine();
        if (command == "\x04") break;
        if (command.rfind("hold ", 0) == 0) {
            held.reset();  // first: the next file may be the same one
            held.reset(CreateFileW(panyura::text::fromUtf8(command.substr(5)).c_str(), GENERIC_READ, 0, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
            answer(held ? "held" : "failed");
        } else if (command == "release") {
            held.reset();
            answer("released");
        } else {
            answer("unknown");
        }
    }
    return 0;
}
