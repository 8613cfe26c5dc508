// The questions an option asks on screen: the message box, the popup menu and the calendar.
// Each answers the option with an Answer event for the window it was asked over.

#include <QApplication>
#include <QCalendarWidget>
#include <QCursor>
#include <QDialog>
#include <QHBoxLayout>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <map>
#include <memory>

#include "runtime/ui/gui.hpp"
#include "runtime/ui/gui_internal.hpp"

namespace ui::gui {
namespace {

using detail::q;
using detail::send;

// A message's text, with the suite's "|" as a line break.
QString lines(const std::string& text) {
    // Each bar becomes a break, so "Uno|Dos" shows as two lines and a text cannot show a bar of
    // its own.
    return q(text).replace(QLatin1Char('|'), QLatin1Char('\n'));
}

}  // namespace

// Works on copies, so the posted closure does not depend on the caller's message lasting. The box
// reports through finished, which sends one Answer event with the chosen Answer as its number.
void showMessage(Option* option, int parent, const Message& m) {
    post([=] {
        QWidget* owner = windowWidget(parent);
        auto* box = new QMessageBox{owner};
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setObjectName(QStringLiteral("message"));
        box->setWindowTitle(q(m.caption));
        box->setText(lines(m.text));
        box->setIcon(m.icon == Icon::Question      ? QMessageBox::Question
                     : m.icon == Icon::Exclamation ? QMessageBox::Warning
                     : m.icon == Icon::Information ? QMessageBox::Information
                     : m.icon == Icon::Error       ? QMessageBox::Critical
                                                   : QMessageBox::NoIcon);
        if (owner) box->setWindowModality(Qt::WindowModal);
        struct Choice {
            Answer answer;
            const char* text;
            QMessageBox::ButtonRole role;
        };
        std::vector<Choice> choices;
        // A stop dialog has its own two choices and ignores m.buttons.
        if (m.stopDialog) {
            choices = {{Answer::Abort, "&Terminar el programa", QMessageBox::DestructiveRole},
                       {Answer::Ignore, "&Continuar", QMessageBox::AcceptRole}};
        } else {
            const Choice all[] = {{Answer::Ok, "&Aceptar", QMessageBox::AcceptRole},
                                  {Answer::Yes, "&Sí", QMessageBox::YesRole},
                                  {Answer::No, "&No", QMessageBox::NoRole},
                                  {Answer::Abort, "A&nular", QMessageBox::RejectRole},
                                  {Answer::Retry, "&Reintentar", QMessageBox::AcceptRole},
                                  {Answer::Ignore, "&Ignorar", QMessageBox::AcceptRole},
                                  {Answer::Cancel, "&Cancelar", QMessageBox::RejectRole}};
            // m.buttons is a mask of Answer values: with the bits of Yes and No set, choices
            // becomes Yes, No, in the order of this table.
            for (const Choice& c : all)
                if (m.buttons & static_cast<int>(c.answer)) choices.push_back(c);
            // A mask that matches nothing still gets Aceptar, so the box has a button to close it
            // and choices.back() below is valid.
            if (choices.empty()) choices.push_back(all[0]);
        }
        // Looked up by button because several answers share a role. It is shared because the
        // finished handler reads it long after this closure has returned.
        auto answers = std::make_shared<std::map<QAbstractButton*, Answer>>();
        for (const Choice& c : choices) {
            QPushButton* b = box->addButton(QString::fromUtf8(c.text), c.role);
            (*answers)[b] = c.answer;
            // In a stop dialog Ignore comes last in choices, so it ends up as the default whatever
            // m.defaultButton says.
            if (c.answer == m.defaultButton || (m.stopDialog && c.answer == Answer::Ignore))
                box->setDefaultButton(b);
            // Escape stands for Cancel where it is offered, or for the only button there is.
            if (c.answer == Answer::Cancel || (choices.size() == 1)) box->setEscapeButton(b);
        }
        int window = parent;
        QObject::connect(box, &QMessageBox::finished, box, [=] {
            auto it = answers->find(box->clickedButton());
            // Where the clicked button is not in the map, the last choice counts: No for a box
            // with Yes and No.
            Answer a = it != answers->end() ? it->second : choices.back().answer;
            send(option, Event{Event::Answer, window, 0, {}, static_cast<int>(a)});
        });
        box->open();
    });
}

// Answers with the zero-based position of the chosen item, or -1 when the menu closes without a
// choice.
void showPopup(Option* option, int parent, std::vector<std::string> items) {
    post([option, parent, items = std::move(items)] {
        auto* menu = new QMenu{windowWidget(parent)};
        menu->setObjectName(QStringLiteral("popup"));
        menu->setAttribute(Qt::WA_DeleteOnClose);
        // Shared by the item handlers, which write it, and the delayed answer, which reads it
        // after the menu may be gone.
        auto chosen = std::make_shared<int>(-1);
        for (std::size_t i = 0; i < items.size(); ++i) {
            QAction* a = menu->addAction(q(items[i]));
            QObject::connect(a, &QAction::triggered, menu, [chosen, i] { *chosen = static_cast<int>(i); });
        }
        // The delayed call is queued on qApp, not on the menu: the menu deletes itself on closing,
        // and Qt drops calls queued for a destroyed receiver. It therefore uses only captured
        // values, never the menu.
        QObject::connect(menu, &QMenu::aboutToHide, menu, [=] {
            // The chosen action's signal arrives after aboutToHide; answer once both are in.
            QMetaObject::invokeMethod(
                qApp,
                [=] {
                    send(option, Event{Event::Answer, parent, 0, {}, *chosen});
                },
                Qt::QueuedConnection);
        });
        menu->popup(QCursor::pos());
    });
}

// A null start leaves the calendar on the date that it selects by itself.
void showCalendar(Option* option, int parent, values::Date start) {
    post([=] {
        auto* dialog = new QDialog{windowWidget(parent)};
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setObjectName(QStringLiteral("calendar"));
        dialog->setWindowTitle(QStringLiteral("Calendario"));
        auto* layout = new QVBoxLayout{dialog};
        auto* calendar = new QCalendarWidget;
        if (!start.isNull()) calendar->setSelectedDate(detail::toQDate(start));
        layout->addWidget(calendar);
        auto* buttons = new QHBoxLayout;
        auto* ok = new QPushButton{QStringLiteral("&Aceptar")};
        auto* cancel = new QPushButton{QStringLiteral("&Cancelar")};
        buttons->addStretch(1);
        buttons->addWidget(ok);
        buttons->addWidget(cancel);
        layout->addLayout(buttons);
        // Stays -1 unless pick runs, so Cancelar, Escape and closing the window all answer -1.
        auto result = std::make_shared<int>(-1);
        // The result must be stored before accept(), which emits finished at once, and that
        // handler reads it.
        auto pick = [=] {
            *result = detail::fromQDate(calendar->selectedDate()).day();
            dialog->accept();
        };
        QObject::connect(ok, &QPushButton::clicked, dialog, pick);
        // Activating a date, by double click or Enter, picks it without the Aceptar button.
        QObject::connect(calendar, &QCalendarWidget::activated, dialog, pick);
        QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
        QObject::connect(dialog, &QDialog::finished, dialog, [=] {
            send(option, Event{Event::Answer, parent, 0, {}, *result});
        });
        dialog->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
        // Returns at once; the answer leaves later from the finished handler.
        dialog->open();
    });
}

}  // namespace ui::gui
