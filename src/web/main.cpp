// The browser version of the program: the same rules under the page's window.
#include "page.h"
#include "play.h"
#include "web_window.h"

namespace {

// The program's one random source. The page's address may name the seed
// (?seed=N), to replay a game; it then takes the place of the clock's.
class PageSeededRandom final : public panyura::play::RandomSource {
public:
    void seed(std::uint32_t value) override { engine_.seed(panyura::web::page::seedFromAddress().value_or(value)); }
    int draw(int n) override { return engine_.draw(n); }

private:
    panyura::play::MersenneRandom engine_;
};

}  // namespace

int main()
{
    static panyura::web::WebWindow window;
    static PageSeededRandom random;
    static panyura::play::PlayCycle cycle(window, random);
    cycle.FormCreate();
    window.run(cycle);
    return 0;
}
