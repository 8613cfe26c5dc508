// Windows on option threads, pressed through the real widgets.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include "runtime/ui/dialogs.hpp"
#include "runtime/ui/driver.hpp"
#include "runtime/ui/option.hpp"
#include "runtime/ui/window.hpp"
#include "runtime/values/date.hpp"

namespace {

using namespace ui;

// A small options window: a date, a quantity and a button that asks before it counts.
struct Counter {
    values::Date from;
    double quantity = 1;
    std::string kind = "Todos";
    int runs = 0;
    std::string asked;

    void operator()(Option& option) {
        Window window{option, "Contador " + std::to_string(reinterpret_cast<std::uintptr_t>(this) % 1000)};
        window.run(Column{
            Form{Entry{"?LOC:DESDE", "&Desde:", from, "@d6."},
                 Entry{"?LOC:CANTIDAD", "&Cantidad:", quantity, "@n-7.2"},
                 Drop{"?LOC:TIPO", "&Tipo:", kind, {"Manual", "Automatica", "Todos"}}},
            Buttons{Button{"?Contar", "C&ontar",
                           [&] {
                               if (message(option, Message{"¿Cuenta ahora?", "Confirme", Icon::Exclamation,
                                                           Answer::Yes | Answer::No, Answer::No}) ==
                                   Answer::Yes)
                                   ++runs;
                           }},
                    Close{"&Salir"}},
        });
    }
};

class Windows : public ::testing::Test {
  protected:
    void TearDown() override {
        // Nothing may be left open for the next test.
        EXPECT_TRUE(app.windowTitles().empty());
        app.closeEverything();
    }
    Driver app;
};

TEST_F(Windows, TwoOptionsWorkSideBySideAndCloseInEitherOrder) {
    Counter first, second;
    startOption("Primero", std::ref(first));
    app.settle();
    std::string firstTitle = app.windowTitles().at(0);
    startOption("Segundo", std::ref(second));
    app.settle();
    ASSERT_EQ(app.windowTitles().size(), 2u);

    // The second option is blocked in its question…
    app.press("Contar").expectMessage("¿Cuenta ahora?");
    // …while the first goes on working in its own window.
    std::string secondTitle = app.windowTitles().at(1);
    EXPECT_NE(firstTitle, secondTitle);
    app.answer("Sí");
    EXPECT_EQ(second.runs, 1);
    app.press("Salir");  // closes the window that has the focus: the second
    EXPECT_EQ(app.windowTitles(), std::vector<std::string>{firstTitle});
    app.press("Contar").answer("No").press("Salir");
    EXPECT_EQ(first.runs, 0);
}

TEST_F(Windows, ARefusedEntryKeepsTheFocusAndDropsTheClickThatLeftIt) {
    Counter counter;
    counter.from = values::Date::fromYmd(2026, 3, 5);
    startOption("Entrada", std::ref(counter));
    app.settle();
    EXPECT_EQ(app.text("Desde"), "5.03.2026");
    app.typeAndPress("Desde", "31.02.2026", "Contar");  // refused: the old value comes back
    EXPECT_EQ(app.text("?LOC:DESDE"), "5.03.2026");
    EXPECT_EQ(counter.from, values::Date::fromYmd(2026, 3, 5));
    EXPECT_EQ(app.messageText(), "") << "the click that left the refused entry is dropped";
    app.typeAndPress("Desde", "6.03.2026", "Contar").expectMessage("¿Cuenta ahora?").answer("No");
    EXPECT_EQ(counter.from, values::Date::fromYmd(2026, 3, 6));
    app.type("Cantidad", "abc");
    EXPECT_DOUBLE_EQ(counter.quantity, 1);
    app.type("Cantidad", "-12.5").pick("Tipo", "Manual");
    EXPECT_DOUBLE_EQ(counter.quantity, -12.5);
    EXPECT_EQ(counter.kind, "Manual");
    EXPECT_EQ(app.text("Cantidad"), "-12.50");
    app.type("Desde", "1/2/2027");
    EXPECT_EQ(counter.from, values::Date::fromYmd(2027, 2, 1));
    app.press("Salir");
}

TEST_F(Windows, AnExceptionEndsItsOptionWithAMessageNotTheProcess) {
    startOption("Falla", [](Option& option) {
        Window window{option, "Falla"};
        window.run(
            Column{Buttons{Button{"?Romper", "&Romper", [] { throw std::runtime_error{"disco lleno"}; }}}});
    });
    app.settle().press("Romper").expectMessage("disco lleno").answer("Aceptar");
    EXPECT_EQ(runningOptions(), 0);
}

TEST_F(Windows, NestedWindowsAreModalToTheirOwnOptionOnly) {
    std::atomic<int> innerClosed{0};
    startOption("Anidada", [&](Option& option) {
        Window outer{option, "Exterior"};
        outer.run(Column{Buttons{Button{"?Abrir", "&Abrir",
                                        [&] {
                                            Window inner{option, "Interior"};
                                            inner.run(Column{Buttons{Close{"&Volver"}}});
                                            ++innerClosed;
                                        }},
                                 Close{"&Salir"}}});
    });
    app.settle().press("Abrir").expectWindow("Interior");
    app.press("Volver").expectNoWindow("Interior").expectWindow("Exterior");
    EXPECT_EQ(innerClosed, 1);
    app.key("Esc").expectNoWindow("Exterior");
}

// An entry's "..." button is a control of its own: under the name the window gives it, or the
// entry's name with ":buscar", the window hides, disables and posts to it, and the user's click
// first hands over what was typed in the entry. A disabled entry takes its button with it.
TEST_F(Windows, ALookupButtonAnswersToItsOwnName) {
    std::string code, other;
    std::vector<std::string> looked, names;
    startOption("Buscar", [&](Option& option) {
        Window window{option, "Búsqueda"};
        window.onOpened([&] { names = window.controlNames(); });
        window.run(Column{
            Form{Entry{"?GLO:E_D", "&Empleado:", code}.withLookup([&] { looked.push_back("E_D " + code); },
                                                                  "?CallLookup:3"),
                 Entry{"?GLO:E_H", "&Hasta:", other}.onLookup([&] { looked.emplace_back("E_H"); })},
            Buttons{Button{"?Ocultar", "&Ocultar", [&] { window.hide("?calllookup:3"); }},
                    Button{"?Apagar", "&Apagar", [&] { window.disable("?CallLookup:3"); }},
                    Button{"?ApagarEntrada", "Apagar &entrada", [&] { window.disable("?GLO:E_H"); }},
                    Button{"?Avisar", "A&visar", [&] { window.post("?GLO:E_H:buscar"); }}, Close{"&Salir"}}});
    });
    app.settle();
    EXPECT_EQ(names,
              (std::vector<std::string>{"?GLO:E_D", "?CallLookup:3", "?GLO:E_H", "?GLO:E_H:buscar",
                                        "?Ocultar", "?Apagar", "?ApagarEntrada", "?Avisar", "?Close"}));
    app.type("?GLO:E_D", "0042").press("?CallLookup:3").press("?GLO:E_H:buscar").press("Avisar");
    EXPECT_EQ(looked, (std::vector<std::string>{"E_D 0042", "E_H", "E_H"}));

    app.press("Apagar");
    EXPECT_FALSE(app.enabled("?CallLookup:3"));
    EXPECT_TRUE(app.enabled("?GLO:E_D")) << "the entry keeps taking codes";
    app.press("Ocultar");
    EXPECT_FALSE(app.visible("?CallLookup:3"));
    EXPECT_TRUE(app.visible("?GLO:E_D"));

    looked.clear();
    app.press("Apagar entrada");
    EXPECT_FALSE(app.enabled("?GLO:E_H:buscar"));
    app.press("Avisar");
    EXPECT_TRUE(looked.empty()) << "a posted press of a disabled entry's button does nothing";
    app.press("Salir");
}

}  // namespace

namespace {

// A hundred thousand rows that exist only as they are asked for.
class NumberedRows : public ui::ListSource {
  public:
    int count() override { return total; }
    std::vector<ui::ListRow> rows(int offset, int limit) override {
        asked.push_back(offset);
        std::vector<ui::ListRow> out;
        for (int i = offset; i < std::min(total, offset + limit); ++i)
            out.push_back(ui::ListRow{{std::to_string(i)}});
        return out;
    }
    int total = 100000;
    std::vector<int> asked;
};

TEST_F(Windows, AListOverATableLoadsTheRowsItShowsAPageAtATime) {
    NumberedRows source;
    int current = 0;
    std::string picked;
    startOption("Lista", [&](Option& option) {
        Window window{option, "Lista larga"};
        window.run(Column{List{"?Lista", {{"Número", 8, Align::Right}}, source, current, 12}.onActivated(
                              [&] { picked = std::to_string(current); }),
                          Buttons{Button{"?Filtrar", "&Filtrar",
                                         [&] {
                                             source.total = 250;
                                             source.changed();
                                         }},
                                  Close{"&Salir"}}});
    });
    app.settle();
    EXPECT_EQ(source.asked, std::vector<int>{0}) << "opening loads the first page only";
    app.activate("?Lista", 99999);  // the last row: its page comes when it shows
    EXPECT_EQ(picked, "99999");
    EXPECT_NE(std::find(source.asked.begin(), source.asked.end(), 99900), source.asked.end());
    EXPECT_LT(source.asked.size(), 6u) << "only the pages on screen are asked for";
    app.press("Filtrar");
    EXPECT_EQ(app.rows("?Lista").size(), 250u) << "a changed source reloads the list";
    app.press("Salir");
}

// Once waitForAllOptions returns, an ended option has let go of all it held: what its body
// captured and what its thread kept for itself. Both are slow to go here, so that a wait that
// returned while the thread was still leaving finds them alive.
TEST_F(Windows, AnEndedOptionHasLetGoOfWhatItHeldWhenTheWaitReturns) {
    static std::atomic<int> released{0};
    released = 0;
    struct SlowToGo {
        ~SlowToGo() {
            std::this_thread::sleep_for(std::chrono::milliseconds{100});
            ++released;
        }
    };
    std::promise<void> go;
    auto held = std::make_shared<SlowToGo>();
    startOption("Suelta", [held, started = go.get_future().share()](Option&) {
        started.wait();
        thread_local SlowToGo own;
        (void)own;
    });
    held.reset();  // the option's body is the last to hold it
    go.set_value();
    waitForAllOptions();
    EXPECT_EQ(released.load(), 2) << "the body's capture and the thread's own value are gone";
}

}  // namespace
