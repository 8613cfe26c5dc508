/*
 * Looks up descriptions of elements and structure codes and remembers each answer, so that reports
 * can ask again for every row without another query. Keys are clipped before both the search and
 * the fetch.
 */
#include "reports/assignments/structure_descriptions.hpp"

#include "runtime/db/records.hpp"
#include "runtime/values/text.hpp"
#include "suite/tables/structure.hpp"

namespace qvdt {

// An unknown code is remembered too, as an empty record, and is not fetched again.
const suite::Cdt& StructureDescriptions::element(std::string_view code) {
    std::string key{values::clip(code)};
    auto found = elements_.find(key);
    if (found != elements_.end()) return found->second;
    suite::Cdt element = db::fetch<suite::Cdt>(ctx_.db(), {key}).value_or(suite::Cdt{});
    return elements_.emplace(std::move(key), std::move(element)).first->second;
}

// A kind without a definition counts as not per company.
bool StructureDescriptions::perCompany(std::string_view kind) {
    std::string key{values::clip(kind)};
    auto found = kinds_.find(key);
    if (found != kinds_.end()) return found->second;
    auto definition = db::fetch<suite::Dtr>(ctx_.db(), {key});
    bool flag = definition && definition->indporcia != 0;
    return kinds_.emplace(std::move(key), flag).first->second;
}

// The full description is cached and cut on return, so calls with different lengths share an
// entry. The key leaves out the company, so one object must serve a single company.
std::string StructureDescriptions::code(std::string_view kind, std::string_view code,
                                        std::size_t characters) {
    auto key = std::make_pair(std::string{values::clip(kind)}, std::string{values::clip(code)});
    auto found = codes_.find(key);
    if (found == codes_.end()) {
        std::string description;
        if (perCompany(key.first)) {
            if (auto row = db::fetch<suite::Dtx>(ctx_.db(), {key.first, key.second, ctx_.glo.ciausr}))
                description = row->descripcion;
        } else if (auto row = db::fetch<suite::Dts>(ctx_.db(), {key.first, key.second})) {
            description = row->descripcion;
        }
        found = codes_.emplace(std::move(key), std::move(description)).first;
    }
    return std::string{values::cutToCharacters(found->second, characters)};
}

}  // namespace qvdt
