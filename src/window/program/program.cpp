#include "program.h"

#include "application.h"
#include "error_box.h"
#include "form.h"

namespace panyura::window::program {

int runProgram(HINSTANCE instance)
{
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
