// What a list shows and what the user's keys and clicks on it tell the option, through the real
// widgets.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTableView>
#include <string>

#include "runtime/ui/driver.hpp"
#include "runtime/ui/option.hpp"
#include "runtime/ui/window.hpp"

namespace {

using namespace ui;

// Rows made as they are asked for, each with an icon in its first cell, ticked on even rows.
class TickedRows : public ListSource {
  public:
    int count() override { return total; }
    std::vector<ListRow> rows(int offset, int limit) override {
        std::vector<ListRow> out;
        for (int i = offset; i < std::min(total, offset + limit); ++i)
            out.push_back(ListRow{{std::to_string(i % 2 == 0), std::to_string(i), "oculto"},
                                  -1,
                                  -1,
                                  -1,
                                  -1,
                                  {i % 2 == 0 ? 0 : 1, -1, -1}});
        return out;
    }
    int edge(bool last) override {
        ++edges;
        return ListSource::edge(last);
    }
    int total = 5000;
    int edges = 0;
};

class Lists : public ::testing::Test {
  protected:
    void TearDown() override { app.closeEverything(); }
    Driver app;
};

TEST_F(Lists, ShowIconsAndTellTheOptionOfHeadingsEdgesAndTypedLetters) {
    TickedRows source;
    int current = 0, heading = -1, followed = -1, follows = 0;
    std::string typed;
    startOption("Lista", [&](Option& option) {
        ListColumn state{"Est", 4};
        state.icons = {"Checkon.ico", "checkoff.ico"};
        state.tip = "Si está chequeado es Activo";
        ListColumn number{"Número", 8, Align::Right};
        number.group = "Entrega";
        ListColumn hidden{"Oculto", 0};
        Window window{option, "Lista con iconos"};
        window.run(Column{List{"?Lista", {state, number, hidden}, source, current, 8}
                              .onHeading([&](int column) { heading = column; })
                              .onTyped([&](const std::string& text) {
                                  typed = text;
                                  current = std::stoi(text);
                              })
                              .onSelected([&] {
                                  followed = current;
                                  ++follows;
                              }),
                          Buttons{Close{"&Salir"}}});
    });
    app.settle();
    std::vector<int> icons = app.icons("?Lista", 0);
    ASSERT_EQ(icons.size(), 5000u);
    EXPECT_EQ(std::vector<int>(icons.begin(), icons.begin() + 3), (std::vector<int>{0, 1, 0}));

    app.clickHeading("?Lista", 1);
    EXPECT_EQ(heading, 1);

    // Home and End are the option's: a list over a table may have to read its ends first.
    app.keysIn("?Lista", "Ctrl+End");
    EXPECT_EQ(source.edges, 1);
    EXPECT_EQ(app.current("?Lista"), 4999);
    EXPECT_EQ(followed, 4999) << "what follows the list follows End";

    app.lettersIn("?Lista", "42");
    EXPECT_EQ(typed, "42") << "letters typed in quick succession make one text";
    EXPECT_EQ(app.current("?Lista"), 42);
    EXPECT_EQ(followed, 42) << "the typed letters moved the highlight: what follows it follows";

    // Keys held down: the option may skip the highlights that a later one replaces, but what
    // follows the list ends on the row the user stopped at.
    follows = 0;
    app.keysIn("?Lista", "Down, Down, Down, Down");
    EXPECT_EQ(app.current("?Lista"), 46);
    EXPECT_EQ(followed, 46);
    EXPECT_LE(follows, 4);
    app.press("Salir");
}

// The highlighted row of a list as the screen paints it.
QImage highlightedRow(const std::string& name) {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* view = top->findChild<QTableView*>(QString::fromStdString(name))) {
            QRect row = view->visualRect(view->currentIndex());
            row.setWidth(view->viewport()->width());
            return view->viewport()->grab(row).toImage();
        }
    return {};
}

// Whether some pixel is of a strong red: the text of a row in red, smoothed at its edges.
bool showsRed(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            QColor c = image.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 90 && c.blue() < 90) return true;
        }
    return false;
}

// Whether the row is white behind its text, at its right end (the style may shade it a little).
bool whiteBehind(const QImage& row) {
    QColor c = row.pixelColor(row.width() - 4, row.height() / 2);
    return c.red() > 240 && c.green() > 240 && c.blue() > 240;
}

TEST_F(Lists, AHighlightedRowTakesTheColoursItAsksFor) {
    std::vector<ListRow> rows{ListRow{{"cerrado"}, 0xFF0000, -1, 0xFF0000, 0xFFFFFF}, ListRow{{"abierto"}}};
    int current = 0;
    startOption("Colores", [&](Option& option) {
        Window window{option, "Lista con colores"};
        window.run(
            Column{List{"?Lista", {ListColumn{"Control", 20}}, rows, current, 4}, Buttons{Close{"&Salir"}}});
    });
    app.select("?Lista", 0);
    QImage asked = highlightedRow("?Lista");
    ASSERT_FALSE(asked.isNull());
    EXPECT_TRUE(whiteBehind(asked)) << "the row's own highlight";
    EXPECT_TRUE(showsRed(asked)) << "its text stays red";

    app.select("?Lista", 1);
    QImage plain = highlightedRow("?Lista");
    EXPECT_FALSE(whiteBehind(plain)) << "a row that asks for nothing: the list's highlight";
    EXPECT_FALSE(showsRed(plain));
    app.press("Salir");
}

// A double click on a row is one activation: a view tells of it twice (its double click and the
// activation it makes), and an action such as flipping a mark must not run twice over.
TEST_F(Lists, ADoubleClickOnARowActivatesItOnce) {
    std::vector<ListRow> rows{ListRow{{"uno"}}, ListRow{{"dos"}}};
    int current = 0, activations = 0, forms = 0;
    startOption("Doble clic", [&](Option& option) {
        Window window{option, "Lista con formulario"};
        window.run(Column{List{"?Lista", {ListColumn{"Fila", 20}}, rows, current, 4}.onActivated([&] {
                              ++activations;
                              if (current != 1) return;
                              ++forms;
                              Window form{option, "Formulario"};
                              form.run(Column{Buttons{Close{"&Cerrar"}}});
                          }),
                          Buttons{Close{"&Salir"}}});
    });
    app.settle();
    app.doubleClickRow("?Lista", 0);
    EXPECT_EQ(activations, 1) << "an action without a window of its own";
    app.doubleClickRow("?Lista", 1);
    EXPECT_EQ(app.windowTitles(), (std::vector<std::string>{"Lista con formulario", "Formulario"}));
    app.within("Formulario").press("Cerrar");
    app.within("Lista con formulario").settle();
    EXPECT_EQ(forms, 1) << "the form opens once";
    EXPECT_EQ(app.windowTitles(), (std::vector<std::string>{"Lista con formulario"}));
    EXPECT_EQ(activations, 2);
    app.press("Salir");
}

}  // namespace
