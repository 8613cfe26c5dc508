#include <mutex>

#include "suite/siblings.hpp"
#include "suite/siblings/declaration.hpp"
#include "suite/siblings/global_assignment.hpp"
#include "suite/siblings/windows.hpp"

namespace suite {

// Every declared window under each of its names, and the few procedures that are not a table.
// A procedure installed before (a module's own, or a test's stand-in) keeps its place.
void installSiblings() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (const auto& declaration : siblings::siblings())
            for (const auto& name : declaration.names) {
                if (findSibling(name.name)) continue;
                const siblings::Sibling* d = &declaration;
                std::string exported = name.name;
                siblings::Opens opens = name.opens;
                installSibling({exported, {}, [d, exported, opens](Context& ctx) {
                                    siblings::run(ctx, *d, exported, opens);
                                }});
            }
        if (!findSibling("QVCO9:WINASIGLODTE"))
            installSibling({"QVCO9:WINASIGLODTE", {}, siblings::globalAssignment});
    });
}

}  // namespace suite
