#pragma once
// What the reports by structure code print beside a code: the element's description and sex, and
// the description of a structure code of a kind. The kind's definition says where its codes are
// kept: per company (DTX, of the user's company) or once for every company (DTS); a kind without
// a definition is read from DTS. Whatever is not on file reads blank. Each item is read once per
// run. Belongs to one report run on one thread.

#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "common/context.hpp"
#include "suite/tables/endowment.hpp"

namespace qvdt {

class StructureDescriptions {
  public:
    explicit StructureDescriptions(Context& ctx) : ctx_{ctx} {}

    // The catalogue row of an element; a blank one when the element is not on file.
    const suite::Cdt& element(std::string_view code);
    // The description of a code of a kind, cut to `characters`.
    std::string code(std::string_view kind, std::string_view code, std::size_t characters = 50);

  private:
    bool perCompany(std::string_view kind);

    Context& ctx_;
    std::map<std::string, suite::Cdt> elements_;
    std::map<std::string, bool> kinds_;
    std::map<std::pair<std::string, std::string>, std::string> codes_;
};

}  // namespace qvdt
