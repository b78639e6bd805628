#include "program.h"

#include "application.h"
#include "error_box.h"
#include "form.h"
#include "system_library.h"

namespace panyura::window::program {

int runProgram(HINSTANCE instance)
{
    // Called before any DLL is loaded by name, so the system folder is the only place looked in.
    win32::searchDllsInSystemFolderOnly();
    try {
        Application application(instance);
        play::MersenneRandom random;
        TForm1 form(instance, application.handle(), random);
        application.setMainWindow(form.handle());
        application.showMainWindow(startupShowRequest());
        return application.run();
    } catch (...) {
        base::showCurrentError(nullptr);
        return 1;
    }
}

}  // namespace panyura::window::program
