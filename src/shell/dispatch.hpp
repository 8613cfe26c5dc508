#pragma once
// What happens when the user chooses a row of the menu tree: the row's procedure starts on a
// thread of its own (or, for the help generator, on the tree's thread).

#include <string>
#include <vector>

#include "common/context.hpp"
#include "shell/menu_rows.hpp"

namespace qvdt::shell {

class Dispatcher {
  public:
    Dispatcher(Context& ctx, const std::vector<MenuRow>& rows) : ctx_{ctx}, rows_{rows} {}

    // Starts the procedure of row `index`; returns the started thread's number, 0 when none.
    int dispatch(std::size_t index);
    // Starts a procedure by its exported name; tells the user when it is not installed.
    int startByName(const std::string& name, const std::string& caption);

  private:
    Context& ctx_;
    const std::vector<MenuRow>& rows_;
};

}  // namespace qvdt::shell
