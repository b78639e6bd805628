// The program: the application object, the main window, the event loop.
#include "application.h"
#include "error_box.h"
#include "form.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    using namespace panyura::window;
    try {
        Application application(instance);
        TForm1 form(instance, application.handle());
        application.setMainWindow(form.handle());
        application.showMainWindow(startupShowRequest());
        return application.run();
    } catch (...) {
        showCurrentError(nullptr);
        return 1;
    }
}
